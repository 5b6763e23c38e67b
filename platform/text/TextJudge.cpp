#include "platform/text/TextJudge.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <unicode/utf8.h>

#include "platform/text/CodePages.h"
#include "platform/text/Text.h"
#include "platform/text/Words.h"

namespace platform::text {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Whether text of `characters` characters reads as text with `suspects` of them control characters
// or characters no text holds: no more than a few, or one character in 32.
bool reads_as_text(std::size_t suspects, std::size_t characters) { return suspects <= 4 + characters / 32; }

// The most bytes beyond ASCII in a row that text in a single-byte code page holds: a light-grey
// picture is one run of them.
constexpr std::size_t kLongestRun = 1024;
// The most times one character beyond ASCII stands in a row in text: a picture repeats one.
constexpr std::size_t kLongestRepeat = 64;
// Up to how many characters of two bytes a text of Chinese, Japanese or Korean words is so short
// that the charset detector's choice among their code pages is no more than a guess.
constexpr std::size_t kFewCjkWords = 256;

// Which bytes beyond ASCII a text holds (0x80 first).
using HighBytes = std::bitset<128>;

HighBytes high_bytes(std::string_view bytes) {
    HighBytes present;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) present.set(static_cast<unsigned char>(c) - 0x80);
    return present;
}

bool holds_c1(const HighBytes& present) {
    for (std::size_t b = 0; b < 0x20; ++b)
        if (present[b]) return true;
    return false;
}

// The code page a text is read in: iconv's name of it; where the bytes leave the choice of the
// Western family open, the bytes that it is refused for with `open_choice` until a byte 0x80-0x9F
// chooses Windows-1252.
struct Choice {
    const CodePage* page = nullptr;
    const char* iconv = nullptr;
    HighBytes open_bytes;
    const char* open_choice = nullptr;
};

Choice choice_of(const CodePage* page) {
    Choice choice;
    choice.page = page;
    choice.iconv = page ? page->iconv : nullptr;
    return choice;
}

// The code page iconv reads a text by that the detector names `detected` for, as its bytes beyond
// ASCII (`present`) choose: an ISO-8859 part whose letters lie where its Windows page has them is
// read in that page where the text holds bytes 0x80-0x9F; no page, with the reason in `why`, when
// the name is of none read or the bytes leave the choice open.
Choice code_page_for(std::string_view detected, const HighBytes& present, const char*& why) {
    why = kNoCodePage;
    const CodePage* found = code_page_named(detected);
    if (!found || detected.empty()) return {};
    const bool c1 = holds_c1(present);
    if (found->number != 1252) return choice_of(c1 && found->with_c1 ? code_page_named(found->with_c1) : found);
    // Windows-1252 has characters at 0x80-0x9F. Without them, ISO-8859-1, ISO-8859-15 and
    // Windows-1252 read the same but at eight bytes (the currency sign or the euro, and signs or
    // letters such as ½ or œ): where the text holds one, ISO-8859-15 when the detector names it (it
    // names it for no text of the others), else the choice is open.
    Choice choice = choice_of(windows_code_page(1252));
    if (c1) return choice;
    if (!found->windows) {
        if (iequals(found->iconv, "ISO-8859-15")) return choice_of(found);
    }
    for (const unsigned b : {0xA4u, 0xA6u, 0xA8u, 0xB4u, 0xB8u, 0xBCu, 0xBDu, 0xBEu}) {
        if (present[b - 0x80]) {
            why = kLatin1Or15;
            return {};
        }
        choice.open_bytes.set(b - 0x80);
    }
    choice.open_choice = kLatin1Or15;
    return choice;
}

// Whether the bytes beyond ASCII of `bytes` come in pairs of 0xA1-0xFE, as characters of GB2312 and
// KS X 1001 are stored (GB18030 and EUC-KR): the few Chinese or Korean words of a file, which a
// detector may take for letters of a single-byte code page. Text of a single-byte code page pairs so
// only by chance (a few words of even length). A run the end of `bytes` cuts off pairs, unless
// `whole`.
bool pairs_as_chinese_or_korean(std::string_view bytes, bool whole) {
    std::size_t run = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            if (run % 2 != 0) return false;
            run = 0;
        } else if (b < 0xA1 || b == 0xFF) {
            return false;
        } else {
            ++run;
        }
    }
    return !whole || run % 2 == 0;
}

// The most bytes beyond ASCII in a row.
std::size_t longest_run(std::string_view bytes) {
    std::size_t longest = 0, run = 0;
    for (const char c : bytes) {
        run = static_cast<unsigned char>(c) >= 0x80 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The most times one character beyond ASCII stands in a row in a UTF-8 text.
std::size_t longest_repeat(std::string_view utf8) {
    std::size_t longest = 0, run = 0;
    std::string_view last;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const std::string_view now = utf8.substr(i, n);
        i += n;
        if (c < 0x80) {
            run = 0;
            continue;
        }
        run = now == last ? run + 1 : 1;
        last = now;
        longest = std::max(longest, run);
    }
    return longest;
}

// Control characters of the ASCII range (other than tab, line ends, vertical tab and form feed),
// which are the same in every code page read.
std::size_t ascii_controls(std::string_view bytes) {
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r') || b == 0x7F;
    }));
}

// Whether a text holds half-width katakana, which Shift-JIS gives single bytes beyond ASCII to and
// hardly any text of today holds.
bool holds_half_width_katakana(std::string_view utf8) {
    for (std::size_t i = utf8.find('\xEF'); i != npos && i + 2 < utf8.size(); i = utf8.find('\xEF', i + 1)) {
        const auto b1 = static_cast<unsigned char>(utf8[i + 1]), b2 = static_cast<unsigned char>(utf8[i + 2]);
        if ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F)) return true;
    }
    return false;
}

// Whether `sample` reads as text in `page`: its bytes are characters of it, with no C1 controls and
// no more than a few controls of ASCII and characters no text holds, no run of one character beyond
// ASCII as pictures have, and, in a single-byte code page, no run of bytes beyond ASCII longer than a
// word. Its text in `text`.
bool reads_as_text_in(const char* page, std::string_view sample, bool whole, std::string& text) {
    std::size_t bad = 0;
    text.clear();
    code_page_to_utf8_part(page, sample, whole, text, &bad);
    const TextMarks m = text_marks(text);
    if (bad != 0 || find_c1(text) != npos || !reads_as_text(m.controls + m.private_use + m.unassigned, m.characters) ||
        longest_repeat(text) > kLongestRepeat)
        return false;
    const CodePage* named = code_page_named(page);
    return !(named && named->single_byte && longest_run(sample) > kLongestRun);
}

// The letters of a page's script, or of the desktop's language where ICU has them.
const Letters& letters_of(const std::optional<DesktopLanguage>& language, Script script, HanLetters han) {
    if (language) {
        if (const Letters* letters = language_letters(language->icu, script, han)) return *letters;
    }
    return script_letters(script);
}

// Whether `text` reads as words of the page's script.
bool words_of_script(std::string_view text, Script script) {
    return foreign_letters(text, script_letters(script)).has_value();
}

// How well `text` (words of the page's script) reads as words of one of the languages Windows gives
// `page`: twice its letters foreign to that language and once those of its auxiliary set (foreign
// names), for the language it reads best as (0: words of a language, its own letters alone);
// nullopt where it is not words of the page's script.
std::optional<std::size_t> best_language_fit(std::string_view text, const CodePage& page) {
    if (!words_of_script(text, page.script)) return std::nullopt;
    const CodePage* windows = windows_code_page(page.number);
    std::optional<std::size_t> best;
    const std::string_view list = windows ? windows->languages : std::string_view();
    for (std::size_t at = list.find_first_not_of(' '); at != npos && (!best || *best > 0);
         at = list.find_first_not_of(' ', at)) {
        const std::size_t end = list.find(' ', at);
        const std::string_view word = list.substr(at, end - at);
        at = end;
        const std::string language(word.substr(0, word.find_first_of("_@")));
        const Letters* letters =
            language_letters(icu_language(language, page.script), page.script, HanLetters::national);
        if (!letters) continue;
        std::size_t auxiliary = 0;
        const std::optional<std::size_t> foreign = foreign_letters(text, *letters, best ? *best / 2 : npos, &auxiliary);
        if (foreign && (!best || 2 * *foreign + auxiliary < *best)) best = 2 * *foreign + auxiliary;
    }
    return best ? best : std::optional<std::size_t>(0); // languages ICU holds no letters of
}

// Whether `sample` decodes in `page` whole, with no controls beyond those of ASCII and no
// characters no text holds; its text in `text`, its marks in `m`.
bool decodes_cleanly(const char* page, std::string_view sample, bool whole, std::string& text, TextMarks& m) {
    std::size_t bad = 0;
    text.clear();
    code_page_to_utf8_part(page, sample, whole, text, &bad);
    m = text_marks(text);
    return bad == 0 && m.controls == ascii_controls(sample) && m.private_use == 0 && m.unassigned == 0;
}

// Whether `sample`, which reads as the words `text` in a single-byte code page with the language
// fit `fit` (best_language_fit), reads as words of Chinese, Japanese or Korean as well, their
// exemplar characters fitting as well: a few such words among ASCII, which a detector can take for
// letters of a single-byte code page (and even words of KOI8's or Windows' Cyrillic letters pair
// alike).
bool reads_otherwise(std::string_view sample, bool whole, const std::string& text, std::size_t fit) {
    std::string other;
    TextMarks m;
    for (const char* name : {"CP932", "CP950", "GB18030", "CP949"}) {
        const CodePage& page = *code_page_named(name);
        if (!decodes_cleanly(name, sample, whole, other, m) || m.cjk == 0 || m.cjk_by_latin != 0 ||
            holds_half_width_katakana(other) || other == text || !words_of_script(other, page.script))
            continue;
        const std::string_view list = page.languages.substr(1);
        const Letters* letters = language_letters(icu_language(list.substr(0, list.find_first_of(" _")), page.script),
                                                  page.script, HanLetters::exemplars);
        const std::optional<std::size_t> foreign = letters ? foreign_letters(other, *letters) : 0;
        if (foreign && 2 * *foreign <= fit) return true;
    }
    return false;
}

// The code pages of Chinese, Japanese and Korean whose characters are pairs of bytes 0xA1-0xFE, and
// the first bytes of the pairs their everyday text is made of (signs and kana, and the commoner
// characters: GB 2312's first level, Hangul, JIS X 0208's first level, Big5's frequent ones).
struct PairedPage {
    const char* page;
    unsigned char signs_to, common_from, common_to;
};
constexpr PairedPage kPairedPages[] = {
    {"GB18030", 0xA9, 0xB0, 0xD7},
    {"CP950", 0xA3, 0xA4, 0xC5},
    {"CP949", 0xAC, 0xB0, 0xC8},
    {"EUC-JP", 0xA8, 0xB0, 0xCF},
};

// A reading of a text in one code page.
struct Reading {
    const CodePage* page;
    std::string text;
};

// Where `sample` holds only a few Chinese, Japanese or Korean words, stored as pairs of bytes
// 0xA1-0xFE: its readings in the code pages in which they are everyday words of their script.
std::vector<Reading> paired_readings(std::string_view sample, bool whole) {
    std::vector<Reading> readings;
    if (!pairs_as_chinese_or_korean(sample, whole)) return readings;
    std::vector<unsigned char> leads;
    std::size_t run = 0;
    for (const char c : sample) {
        const auto b = static_cast<unsigned char>(c);
        run = b >= 0x80 ? run + 1 : 0;
        if (run % 2 == 1) leads.push_back(b);
    }
    if (leads.size() > kFewCjkWords) return readings;
    std::string text;
    for (const PairedPage& paired : kPairedPages) {
        const bool everyday = std::all_of(leads.begin(), leads.end(), [&](unsigned char lead) {
            return lead <= paired.signs_to || (lead >= paired.common_from && lead <= paired.common_to);
        });
        const CodePage* page = code_page_named(paired.page);
        TextMarks m;
        if (!everyday || !decodes_cleanly(paired.page, sample, whole, text, m)) continue;
        if (m.cjk != 0 && m.cjk_by_latin == 0 && !holds_half_width_katakana(text) &&
            words_of_script(text, page->script))
            readings.push_back({page, text});
    }
    return readings;
}

// The length of the first line of `bytes` that ends before `at`, from where the line of `at`
// starts; `bytes` begins at a line's start.
std::size_t line_start(std::string_view bytes, std::size_t at) {
    const std::size_t nl = bytes.substr(0, at).rfind('\n');
    return nl == npos ? 0 : nl + 1;
}

// The text of UTF-16 or UTF-32 `bytes` of one byte order (`last`: the text ends with them): a unit
// that is no character (a lone surrogate, beyond U+10FFFF) reads as U+FFFD.
void decode_units(std::string_view bytes, bool utf32, bool big_endian, bool last, std::string& out) {
    const std::size_t width = utf32 ? 4 : 2;
    auto unit = [&](std::size_t at) {
        char32_t u = 0;
        for (std::size_t k = 0; k < width; ++k)
            u |= char32_t(static_cast<unsigned char>(bytes[at + k])) << (big_endian ? 8 * (width - 1 - k) : 8 * k);
        return u;
    };
    for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
        char32_t c = unit(i);
        if (!utf32 && c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 * width > bytes.size()) {
                if (last) append_utf8(out, 0xFFFD);
                break;
            }
            const char32_t low = unit(i + width);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += width;
            } else {
                c = 0xFFFD;
            }
        }
        append_utf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
    }
}

} // namespace

std::size_t TextJudge::byte_order_mark(std::string_view first, TextForm& form) {
    // UTF-32's before UTF-16's, which begins it.
    form = TextForm{};
    if (first.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        first.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        form.kind = TextForm::Kind::utf32;
        form.big_endian = first[0] == '\0';
        return 4;
    }
    if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF")) {
        form.kind = TextForm::Kind::utf16;
        form.big_endian = first[0] == '\xFE';
        return 2;
    }
    return first.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

const char* TextJudge::judge(std::uint64_t start, TextForm& form) const {
    const std::string window = read_(start, kScanBytes);
    const std::string head = window.substr(0, kSniffBytes);
    const bool whole_head = start + head.size() >= size_;
    if (form.kind == TextForm::Kind::utf16 || form.kind == TextForm::Kind::utf32) {
        // The mark decides: text of any code points (private use, characters newer than the tables
        // in use) with no more than a few controls, units that are no characters and code points
        // unassigned in the BMP, which bytes that are no text read as.
        std::string text;
        decode_units(head, form.kind == TextForm::Kind::utf32, form.big_endian, whole_head, text);
        const TextMarks m = text_marks(text);
        return reads_as_text(m.controls + m.undecodable + m.unassigned, m.characters) ? nullptr : kNotTextFile;
    }
    struct Signature {
        std::string_view bytes;
        const char* why;
    };
    static const Signature kSignatures[] = {
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kNotTextFile}, // ".xls", ".doc"
        {"PK\x03\x04", kNotTextFile},                       // ".xlsx", ".ods", ".docx"
        {"\x1F\x8B", "it is a gzip archive, not text"},
        {"7z\xBC\xAF\x27\x1C", "it is a 7-Zip archive, not text"},
        {"\3757zXZ", "it is an xz archive, not text"},
        {"%PDF-", "it is a PDF document, not text"},
        {"\x89PNG\r\n\x1A\n", "it is a PNG picture, not text"},
        {"\xFF\xD8\xFF", "it is a JPEG picture, not text"},
        {"GIF87a", "it is a GIF picture, not text"},
        {"GIF89a", "it is a GIF picture, not text"},
        {"\177ELF", "it is a program, not text"},
    };
    for (const Signature& s : kSignatures)
        if (head.starts_with(s.bytes)) return s.why;
    // bzip2: "BZh", the block size and the first block's magic number; a BMP picture: "BM", its
    // size and four bytes of zeros.
    if (head.size() >= 10 && head.starts_with("BZh") && head[3] >= '1' && head[3] <= '9' &&
        std::string_view(head).substr(4).starts_with("1AY&SY"))
        return "it is a bzip2 archive, not text";
    if (head.size() >= 14 && head.starts_with("BM") && head.compare(6, 4, std::string_view("\0\0\0\0", 4)) == 0)
        return "it is a BMP picture, not text";

    if (const std::size_t first = first_beyond_ascii(window); first != npos)
        return judge_at(start, start + first, form);
    // ASCII as far as the judge looks: judged at its first byte beyond ASCII, if it has one, when
    // the reading comes to it; text unless it is mostly controls.
    const TextMarks m = text_marks(head);
    if (!reads_as_text(m.controls, m.characters)) return kNotTextFile;
    form.kind = TextForm::Kind::ascii;
    return nullptr;
}

const char* TextJudge::judge_at(std::uint64_t start, std::uint64_t beyond, TextForm& form) const {
    const std::string head = read_(start, kSniffBytes);
    const bool whole_head = start + head.size() >= size_;
    // What is judged starts at the line of the first byte beyond ASCII, a character's start in every
    // encoding read: looked for within the kilobyte before it, and where that holds no line end but
    // does not reach back to the text's start, after the last byte before it that is no letter, so
    // that no word is cut.
    const std::uint64_t back = std::min<std::uint64_t>(beyond - start, 1024);
    const std::string before = read_(beyond - back, static_cast<std::size_t>(back));
    std::uint64_t from = beyond - back + line_start(before, before.size());
    if (before.find('\n') == npos && beyond - back > start) {
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        const auto cut = std::find_if_not(before.rbegin(), before.rend(), letter);
        from = beyond - static_cast<std::uint64_t>(cut - before.rbegin());
    }
    const std::string sample = read_(from, kDetectBytes);
    const bool whole = from + sample.size() >= size_;
    const bool utf8 =
        is_valid_utf8(std::string_view(sample).substr(0, whole ? sample.size() : complete_utf8_length(sample)));
    const bool marked = start == 3;

    // UTF-16 without its mark: text, with line ends and hardly a character out of place, when
    // read as UTF-16 of one byte order.
    auto unmarked_utf16 = [&] {
        for (const bool big_endian : {false, true}) {
            std::string text;
            decode_units(head, false, big_endian, whole_head, text);
            const TextMarks m = text_marks(text);
            if (m.line_ends > 0 && m.controls + m.undecodable + m.private_use + m.unassigned <= 2 + m.characters / 64)
                return true;
        }
        return false;
    };
    if (utf8) {
        // Valid UTF-8 is text whatever code points it holds, unless it is mostly controls.
        const TextMarks m =
            text_marks(std::string_view(head).substr(0, whole_head ? head.size() : complete_utf8_length(head)));
        if (!reads_as_text(m.controls, m.characters)) return unmarked_utf16() ? kUnmarkedUtf16 : kNotTextFile;
        form.kind = TextForm::Kind::utf8;
        form.not_text = marked ? kMarkedNotUtf8 : kNoCodePage;
        return nullptr;
    }
    if (marked) return kMarkedNotUtf8;
    if (unmarked_utf16()) return kUnmarkedUtf16;
    if (!reads_as_text(ascii_controls(head), head.size())) return kNotTextFile;
    return judge_code_page(sample, whole, form);
}

const char* TextJudge::judge_code_page(std::string_view sample, bool whole, TextForm& form) {
    // Whole lines: where the text goes on, the line the sample cuts is left out.
    if (const std::size_t end = sample.rfind('\n'); !whole && end != npos) {
        sample = sample.substr(0, end + 1);
        whole = true;
    }
    const HighBytes present = high_bytes(sample);
    const std::optional<DesktopLanguage> desktop = desktop_language();
    std::string text;
    auto use = [&](const Choice& choice) {
        form.kind = TextForm::Kind::code_page;
        form.code_page = choice.iconv;
        form.not_text = kNoCodePage;
        form.open_bytes = choice.open_bytes;
        form.open_choice = choice.open_choice;
        return nullptr;
    };

    // 1. The desktop's Windows page, where it reads as words of the desktop's language. (Where it
    // does not, its reading and foreign letters are those it has among the pages of step 2.)
    std::optional<Reading> desktop_reading;
    std::optional<std::size_t> desktop_foreign;
    if (desktop && reads_as_text_in(desktop->page->iconv, sample, whole, text)) {
        desktop_foreign = foreign_letters(text, letters_of(desktop, desktop->page->script, HanLetters::national));
        if (desktop_foreign == std::optional<std::size_t>(0)) return use(choice_of(desktop->page));
        desktop_reading = Reading{desktop->page, text};
    }

    // 2. The pages of the desktop's script, the fewest letters foreign to its language first.
    const std::string detected = detect_code_page(sample);
    const char* why = nullptr;
    const Choice named = code_page_for(detected, present, why);
    std::vector<Choice> own;
    if (desktop) {
        const CodePage& windows = *desktop->page;
        own.push_back(choice_of(&windows));
        if (windows.iso) own.push_back(choice_of(code_page_named(windows.iso)));
        for (std::size_t at = windows.siblings.find_first_not_of(' '); at != npos;
             at = windows.siblings.find_first_not_of(' ', windows.siblings.find(' ', at)))
            own.push_back(choice_of(code_page_named(windows.siblings.substr(at, windows.siblings.find(' ', at) - at))));
        if (named.page && named.page->script == windows.script &&
            std::none_of(own.begin(), own.end(), [&](const Choice& c) { return c.page == named.page; }))
            own.push_back(named);
    }
    std::optional<Reading> best;
    std::size_t best_foreign = npos;
    for (const Choice& choice : own) {
        if (!choice.page) continue;
        const bool desktops = desktop && choice.page == desktop->page;
        if (desktops && !desktop_reading) continue;
        if (desktops) text = desktop_reading->text;
        else if (!reads_as_text_in(choice.iconv, sample, whole, text)) continue;
        const std::optional<std::size_t> foreign =
            desktops
                ? desktop_foreign
                : foreign_letters(text, letters_of(desktop, choice.page->script, HanLetters::national), best_foreign);
        if (!foreign || (best && *foreign >= best_foreign)) continue;
        // A few CJK words among ASCII read as Western letters.
        if (choice.page->script == Script::latin &&
            reads_otherwise(sample, whole, text, best_language_fit(text, *choice.page).value_or(npos)))
            continue;
        best = Reading{choice.page, text};
        best_foreign = *foreign;
    }
    Choice chosen = best ? choice_of(best->page) : Choice{};
    // The detector's page of another script, where it reads as words of one of its languages better.
    if (named.page && (!desktop || named.page->script != desktop->page->script) &&
        reads_as_text_in(named.iconv, sample, whole, text)) {
        const std::optional<std::size_t> fit = best_language_fit(text, *named.page);
        if (fit && !(named.page->single_byte && reads_otherwise(sample, whole, text, *fit)) &&
            (!best || *fit < *best_language_fit(best->text, *best->page))) {
            best = Reading{named.page, text};
            chosen = named;
        }
    }
    if (!best) return why ? why : kNoCodePage;

    // 3. A few Chinese, Japanese or Korean words that read as everyday words of two of their
    // languages: the desktop's language decides where its reading is its exemplar characters.
    if (desktop && !best->page->single_byte) {
        const std::vector<Reading> readings = paired_readings(sample, whole);
        const bool two = std::any_of(readings.begin(), readings.end(),
                                     [&](const Reading& r) { return r.page->number != best->page->number; });
        if (two) {
            const Reading* own_reading = best->page->number == desktop->page->number ? &*best : nullptr;
            for (const Reading& r : readings)
                if (!own_reading && r.page->number == desktop->page->number) own_reading = &r;
            const bool its_words =
                own_reading && foreign_letters(own_reading->text,
                                               letters_of(desktop, own_reading->page->script, HanLetters::exemplars),
                                               0) == std::optional<std::size_t>(0);
            if (!its_words) return kNoCodePage;
            chosen = choice_of(own_reading->page);
        }
    }
    return use(chosen);
}

void TextCheck::set_form(const TextForm& form) {
    kind_ = form.kind;
    const CodePage* page = form.kind == TextForm::Kind::code_page ? code_page_named(form.code_page) : nullptr;
    single_byte_ = page && page->single_byte;
}

std::size_t TextCheck::check(std::string_view text, bool last, std::size_t* bad) {
    *bad = npos;
    std::size_t done = 0;
    const bool code_page = kind_ == TextForm::Kind::code_page;
    const bool units = kind_ == TextForm::Kind::utf16 || kind_ == TextForm::Kind::utf32;
    // Eight bytes at a time: whether all are ASCII and none a control (tab, line ends, vertical tab
    // and form feed are none). For bytes below 0x80, adding 0x80 - n sets the high bit of those
    // not below n, and no carry crosses into the next byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    auto plain = [&](std::uint64_t w) {
        if (w & kHighs) return false;
        auto below = [&](std::uint64_t x, unsigned n) { return ((x + (0x80 - n) * kOnes) & kHighs) ^ kHighs; };
        const std::uint64_t controls = below(w, 0x09) | (below(w, 0x20) & ~below(w, 0x0E));
        const std::uint64_t del = below(w ^ (0x7F * kOnes), 1);
        return (controls | del) == 0;
    };
    while (done < text.size()) {
        // A block: kBlockBytes of text and the rest of the character they cut.
        std::size_t end = done + kBlockBytes;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        if (end >= text.size()) {
            if (!last) break;
            end = text.size();
        }
        const std::string_view block = text.substr(done, end - done);
        std::size_t characters = 0, suspects = 0, first_suspect = npos, run_start = npos;
        const auto* p = reinterpret_cast<const uint8_t*>(block.data());
        for (int32_t i = 0, n = static_cast<int32_t>(block.size()); i < n;) {
            if (std::uint64_t w = 0; i + 8 <= n && (std::memcpy(&w, p + i, 8), plain(w))) {
                characters += 8;
                i += 8;
                run_ = repeat_ = 0;
                continue;
            }
            const auto at = static_cast<std::size_t>(i);
            // UTF-8 read as it is: of its characters beyond ASCII only the C1 controls count.
            if (!code_page && !units && p[i] >= 0xC3) {
                i += p[i] >= 0xF0 ? 4 : p[i] >= 0xE0 ? 3 : 2;
                i = std::min(i, n);
                ++characters;
                continue;
            }
            UChar32 c = 0;
            U8_NEXT(p, i, n, c);
            ++characters;
            bool suspect = false;
            if (c >= 0 && c < 0x80) {
                suspect = (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') || c == 0x7F;
                run_ = repeat_ = 0;
            } else {
                // C1 controls, and what TextMarks counts as no text of the form.
                // Latin letters and signs, Han and Hangul are text (assigned in every table in use).
                const bool plain_range =
                    (c >= 0xA0 && c < 0x300) || (c >= 0x4E00 && c < 0x9FF0) || (c >= 0xAC00 && c < 0xD7A4);
                const CharacterKind kind = c < 0      ? CharacterKind::undecodable
                                           : c < 0xA0 ? CharacterKind::control
                                           : (code_page || units) && !plain_range
                                               ? character_kind(static_cast<char32_t>(c))
                                               : CharacterKind::text;
                suspect =
                    kind == CharacterKind::control || ((code_page || units) && kind == CharacterKind::unassigned) ||
                    (code_page && kind == CharacterKind::private_use) || (units && kind == CharacterKind::undecodable);
                if (code_page) {
                    // Pictures: one character beyond ASCII many times in a row, or in a single-byte
                    // code page a run of them longer than a word.
                    if (run_ == 0) run_start = at;
                    ++run_;
                    repeat_ = static_cast<char32_t>(c) == repeated_ ? repeat_ + 1 : 1;
                    repeated_ = static_cast<char32_t>(c);
                    if (repeat_ > kLongestRepeat || (single_byte_ && run_ > kLongestRun)) {
                        *bad = done + (run_start != npos ? run_start : 0);
                        return *bad;
                    }
                }
            }
            if (suspect) {
                ++suspects;
                if (first_suspect == npos) first_suspect = at;
            }
        }
        if (!reads_as_text(suspects, characters)) {
            *bad = done + first_suspect;
            return *bad;
        }
        done = end;
    }
    return done;
}

} // namespace platform::text
