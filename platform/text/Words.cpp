#include "platform/text/Words.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/ures.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/utf8.h>

#include "platform/text/Text.h"

namespace platform::text {

namespace {

struct SetCloser {
    void operator()(USet* set) const { uset_close(set); }
};
using SetHandle = std::unique_ptr<USet, SetCloser>;

// How a letter stands to a page's script.
enum class Group {
    own,     // a letter of the page's script
    neutral, // of no script's own (Common, Inherited), or a full-width Latin letter in CJK text
    cjk,     // a Chinese, Japanese or Korean letter of another CJK script than the page's
    other,   // a letter of another script
};

bool is_cjk_script(UScriptCode code) {
    return code == USCRIPT_HAN || code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA || code == USCRIPT_HANGUL ||
           code == USCRIPT_BOPOMOFO;
}

// Letters that no text of the page's script holds for its words although their script is its:
// half-width katakana (Shift-JIS's single bytes 0xA1-0xDF), Hangul's lone jamo and half-width ones.
bool is_stray_form(UChar32 c) { return (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0x3131 && c <= 0x318E); }

Group group_of(UChar32 c, Script script) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode code = uscript_getScript(c, &status);
    if (code == USCRIPT_COMMON || code == USCRIPT_INHERITED) return Group::neutral;
    const bool cjk = is_cjk(script);
    if (cjk && c >= 0xFF21 && c <= 0xFF5A) return Group::neutral;
    bool own = false;
    switch (script) {
    case Script::latin: own = code == USCRIPT_LATIN; break;
    case Script::cyrillic: own = code == USCRIPT_CYRILLIC; break;
    case Script::greek: own = code == USCRIPT_GREEK; break;
    case Script::hebrew: own = code == USCRIPT_HEBREW; break;
    case Script::arabic: own = code == USCRIPT_ARABIC; break;
    case Script::thai: own = code == USCRIPT_THAI; break;
    case Script::japanese: own = code == USCRIPT_HAN || code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA; break;
    case Script::chinese:
    case Script::taiwanese: own = code == USCRIPT_HAN || code == USCRIPT_BOPOMOFO; break;
    case Script::korean: own = code == USCRIPT_HANGUL || code == USCRIPT_HAN; break;
    case Script::unknown: break;
    }
    if (own && !is_stray_form(c)) return Group::own;
    return is_cjk_script(code) ? Group::cjk : Group::other;
}

// A sign beyond ASCII that stands out between two letters: punctuation, symbols and numbers other
// than digits, but not apostrophes, the middle dot, quotation marks and dashes, which stand in
// words (d’Orsay, l·l, Anne–Marie).
bool is_sign_in_word(UChar32 c) {
    if (c == 0x201A) return true; // the low quotation mark, which no word holds
    // CJK and full-width punctuation, which stands beside letters in CJK text.
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF65)) return false;
    // Apostrophes, Hebrew's geresh and gershayim, the middle dot, quotation marks.
    if (c < 0x80 || c == 0x2019 || c == 0x2018 || c == 0x05F3 || c == 0x05F4 || c == 0x00B7 || c == 0x00AB ||
        c == 0x00BB || c == 0x201E)
        return false;
    switch (u_charType(c)) {
    case U_CONNECTOR_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
    case U_OTHER_NUMBER:
    case U_LETTER_NUMBER: return true;
    default: return false;
    }
}

// Signs that stand after a word (Zelmark®, m², 20°, Wait…) and before one (¿Qué, ¡Hola).
bool stands_after_word(UChar32 c) {
    switch (c) {
    case 0x00AE:
    case 0x2122:
    case 0x00A9:
    case 0x00B0:
    case 0x00B2:
    case 0x00B3:
    case 0x00B9:
    case 0x2026:
    case 0x2030:
    case 0x2032:
    case 0x2033:
    case 0x2020: return true;
    default: return false;
    }
}
bool stands_before_word(UChar32 c) { return c == 0x00BF || c == 0x00A1; }

// A sign, quotation mark or dash beyond ASCII, as TextMarks counts signs in a row.
bool is_sign_or_quote(UChar32 c) {
    if (is_sign_between_letters(static_cast<char32_t>(c))) return true;
    const int8_t type = u_charType(c);
    return type == U_INITIAL_PUNCTUATION || type == U_FINAL_PUNCTUATION || type == U_DASH_PUNCTUATION || c == 0x00AB ||
           c == 0x00BB || c == 0x201A || c == 0x201E;
}

bool is_mark(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK || c == 0x200C ||
           c == 0x200D; // the joiners of Arabic and Persian words
}

// The exemplar characters ICU holds for a language: closed over case, with the characters of
// the sequences it lists ({ch}, {а́}) and the parts of every character's canonical decomposition
// (a mark that iconv leaves after its letter).
SetHandle exemplars(ULocaleData* data, ULocaleDataExemplarSetType type) {
    UErrorCode status = U_ZERO_ERROR;
    SetHandle set(ulocdata_getExemplarSet(data, nullptr, USET_CASE_INSENSITIVE, type, &status));
    if (U_FAILURE(status) || !set) return SetHandle(uset_openEmpty());
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    SetHandle more(uset_openEmpty());
    UChar32 start = 0, end = 0;
    UChar text[64];
    for (int32_t i = 0, n = uset_getItemCount(set.get()); i < n; ++i) {
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(set.get(), i, &start, &end, text, 64, &status);
        if (U_FAILURE(status)) continue;
        icu::UnicodeString items;
        if (length == 0) {
            for (UChar32 c = start; c <= end; ++c) items.append(c);
        } else {
            items.setTo(text, length);
        }
        if (nfd) items.append(nfd->normalize(items, status));
        for (int32_t k = 0; k < items.length(); k = items.moveIndex32(k, 1)) uset_add(more.get(), items.char32At(k));
    }
    uset_addAll(set.get(), more.get());
    return set;
}

// Whether ICU holds data of a language of its own (or of its parent language: "de" for "de_Latn"),
// not only its root's.
bool holds_data(const std::string& icu) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, icu.c_str(), &status);
    if (bundle) ures_close(bundle);
    return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

// The Han characters of the national standard a Chinese, Japanese or Korean page extends: its
// pairs of bytes read in the page.
void add_national_han(USet* set, Script script) {
    const char* page = nullptr;
    unsigned lead_from = 0xA1, lead_to = 0xFE;
    bool big5 = false;
    switch (script) {
    case Script::japanese: page = "EUC-JP"; break;
    case Script::chinese: page = "GB2312"; break;
    case Script::korean: page = "EUC-KR"; break;
    case Script::taiwanese:
        page = "BIG5";
        lead_from = 0xA4;
        lead_to = 0xF9;
        big5 = true;
        break;
    default: return;
    }
    std::string bytes;
    for (unsigned lead = lead_from; lead <= lead_to; ++lead) {
        for (unsigned trail = big5 ? 0x40 : 0xA1; trail <= 0xFE; ++trail) {
            if (big5 && trail > 0x7E && trail < 0xA1) continue;
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
            bytes += '\n';
        }
    }
    std::string text;
    code_page_to_utf8_part(page, bytes, true, text);
    UErrorCode status = U_ZERO_ERROR;
    for (int32_t i = 0, n = static_cast<int32_t>(text.size()); i < n;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, n, c);
        if (c > 0 && uscript_getScript(c, &status) == USCRIPT_HAN) uset_add(set, c);
    }
}

} // namespace

struct Letters {
    Script script = Script::unknown;
    // Of a language: its main exemplar characters and all it takes as its letters (nullptr for a
    // script's letters).
    const USet* main = nullptr;
    const USet* all = nullptr;
    // Of a Chinese, Japanese or Korean language: the exemplar characters alone, which a CJK letter
    // beside a Latin one is to be.
    const USet* exemplars = nullptr;
    bool latin = false; // written in Latin letters: its ASCII letters count as main ones
    // Of a language: its punctuation (Spanish's ¿ and ¡ before words).
    const USet* punctuation = nullptr;
};

namespace {

// The sets of one language, kept for the process.
struct LanguageSets {
    SetHandle main, exemplars, national, punctuation;
    Letters by_exemplars, by_national;
};

} // namespace

const Letters* language_letters(const std::string& icu, Script script, HanLetters han) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<LanguageSets>> languages;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = languages.find(icu);
    if (found == languages.end()) {
        std::unique_ptr<LanguageSets> sets;
        UErrorCode status = U_ZERO_ERROR;
        ULocaleData* data = ulocdata_open(icu.c_str(), &status);
        SetHandle main = data ? exemplars(data, ULOCDATA_ES_STANDARD) : nullptr;
        // A language ICU has no data of its own for falls back to the root's letters.
        if (U_SUCCESS(status) && main && holds_data(icu)) {
            sets = std::make_unique<LanguageSets>();
            sets->main = std::move(main);
            sets->exemplars = exemplars(data, ULOCDATA_ES_AUXILIARY);
            uset_addAll(sets->exemplars.get(), sets->main.get());
            sets->national.reset(uset_clone(sets->exemplars.get()));
            add_national_han(sets->national.get(), script);
            status = U_ZERO_ERROR;
            sets->punctuation.reset(ulocdata_getExemplarSet(data, nullptr, 0, ULOCDATA_ES_PUNCTUATION, &status));
            if (U_FAILURE(status) || !sets->punctuation) sets->punctuation.reset(uset_openEmpty());
            for (USet* set : {sets->main.get(), sets->exemplars.get(), sets->national.get(), sets->punctuation.get()})
                uset_freeze(set);
            const bool cjk = is_cjk(script);
            sets->by_exemplars = {script,
                                  sets->main.get(),
                                  sets->exemplars.get(),
                                  cjk ? sets->exemplars.get() : nullptr,
                                  script == Script::latin,
                                  sets->punctuation.get()};
            sets->by_national = sets->by_exemplars;
            sets->by_national.all = sets->national.get();
        }
        if (data) ulocdata_close(data);
        found = languages.emplace(icu, std::move(sets)).first;
    }
    if (!found->second) return nullptr;
    return han == HanLetters::national ? &found->second->by_national : &found->second->by_exemplars;
}

const Letters& script_letters(Script script) {
    static const Letters kScripts[] = {
        {Script::unknown},  {Script::latin, nullptr, nullptr, nullptr, true},
        {Script::cyrillic}, {Script::greek},
        {Script::hebrew},   {Script::arabic},
        {Script::thai},     {Script::japanese},
        {Script::chinese},  {Script::taiwanese},
        {Script::korean},
    };
    return kScripts[static_cast<std::size_t>(script)];
}

std::optional<std::size_t> foreign_letters(std::string_view utf8, const Letters& letters, std::size_t enough,
                                           std::size_t* auxiliary) {
    const bool cjk = is_cjk(letters.script);
    std::size_t foreign = 0;
    if (auxiliary) *auxiliary = 0;
    // The word being read.
    struct Word {
        bool beyond = false, has_cjk = false, lower = false, case_change = false, other = false, final_sigma = false;
        std::size_t ascii = 0, own = 0, main = 0, aux = 0, foreign = 0;
    } word;
    // Whether the word read is one; its foreign letters added.
    auto end_word = [&] {
        const Word w = word;
        word = Word{};
        if (!w.beyond || (cjk && !w.has_cjk)) return true;
        if (w.other || w.case_change || w.final_sigma) return false;
        if (!cjk && letters.script != Script::latin && w.own < w.ascii) return false;
        if (!letters.all) return true;
        foreign += w.foreign;
        if (!cjk && w.aux > w.main + (letters.latin ? w.ascii : 0)) foreign += w.aux;
        else if (auxiliary) *auxiliary += w.aux;
        return true;
    };
    // What the last character was, for the signs against letters.
    enum class Kind { other, letter, cjk_letter, sign };
    Kind last = Kind::other;
    UChar32 last_c = 0;
    // The last letter was a CJK letter that is no exemplar character.
    bool rare_cjk = false;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    for (int32_t i = 0, n = static_cast<int32_t>(utf8.size()); i < n;) {
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        if (c < 0) c = 0xFFFD;
        const int8_t type = u_charType(c);
        const bool letter = type >= U_UPPERCASE_LETTER && type <= U_OTHER_LETTER;
        Kind now = Kind::other;
        if (letter || is_mark(c)) {
            const Group group = c < 0x80 ? Group::own : group_of(c, letters.script);
            bool cjk_letter = false;
            if (c >= 0x80) {
                word.beyond = true;
                if (group == Group::other || group == Group::cjk) word.other = true;
                cjk_letter = cjk && group == Group::own;
                if (cjk && (group == Group::own || group == Group::cjk)) word.has_cjk = true;
                if (letters.all && group != Group::other) {
                    if (!letter) word.foreign += uset_contains(letters.all, c) ? 0 : 1;
                    else if (letters.main && uset_contains(letters.main, c)) ++word.main;
                    else if (uset_contains(letters.all, c)) ++word.aux;
                    else ++word.foreign;
                }
            }
            if (letter) {
                if (c < 0x80) ++word.ascii;
                else if (group == Group::own) ++word.own;
                if (type == U_LOWERCASE_LETTER) word.lower = true;
                else if ((type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER) && c >= 0x80 && word.lower)
                    word.case_change = true;
                // Greek writes ς only at a word's end: one inside a word is another page's letter
                // (Cyrillic т read in Windows-1253).
                if (last_c == 0x03C2) word.final_sigma = true;
                // A CJK letter beside a Latin one is an exemplar character (iPhoneケース), not
                // bytes of another page read as one (Gr騁el).
                const bool rare = cjk_letter && letters.exemplars && !uset_contains(letters.exemplars, c);
                if ((rare && last == Kind::letter && last_c < 0x80) || (rare_cjk && c < 0x80 && last_c >= 0x80))
                    ++word.foreign;
                rare_cjk = rare;
                // In CJK text every letter beyond ASCII stands among CJK ones (ー, Ω).
                now = cjk && c >= 0x80 ? Kind::cjk_letter : Kind::letter;
                // A sign before a letter of an alphabet (CJK text has no blanks between words).
                if (now == Kind::letter && last == Kind::sign &&
                    !(stands_before_word(last_c) &&
                      (!letters.punctuation || uset_contains(letters.punctuation, last_c))))
                    return std::nullopt;
            } else {
                now = last == Kind::cjk_letter ? Kind::cjk_letter : Kind::letter;
            }
        } else {
            rare_cjk = false;
            if (!end_word() || foreign > enough) return std::nullopt;
            // Two signs beyond ASCII in a row, as TextMarks counts them (quotation marks and dashes
            // stand beside each other).
            if (c >= 0x80 && last_c >= 0x80 && is_sign_or_quote(c) && is_sign_or_quote(last_c) &&
                (is_sign_between_letters(c) || is_sign_between_letters(last_c)))
                return std::nullopt;
            if (is_sign_in_word(c)) {
                // A sign after a letter of an alphabet.
                if (last == Kind::letter && !stands_after_word(c)) return std::nullopt;
                now = Kind::sign;
            }
        }
        last = now;
        last_c = c;
    }
    if (!end_word() || foreign > enough) return std::nullopt;
    return foreign;
}

} // namespace platform::text
