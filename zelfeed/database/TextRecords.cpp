#include "zelfeed/database/TextRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>

#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string larger_than_bound() {
    return platform::text::fill_s(translate("it is larger than %s MB"),
                                  std::to_string(TextRecords::kMaxFileBytes >> 20));
}

using platform::text::append_utf8;

constexpr const char* kWorkbook = "it is not a text file but binary data, such as a workbook";
constexpr const char* kUnmarkedUtf16 =
    "it is UTF-16 text without a byte-order mark; save it as UTF-8, or as UTF-16 with its mark";
constexpr const char* kNoCodePage =
    "it is not text in UTF-8, nor in a code page that can be told from its bytes; save it as UTF-8";
constexpr const char* kLatin1Or15 =
    "it is in ISO-8859-1 or ISO-8859-15, which its bytes do not tell apart; save it as UTF-8";
constexpr const char* kMarkedNotUtf8 =
    "it begins with the byte-order mark of UTF-8 but is not UTF-8 text; save it as UTF-8";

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

// The scripts of code pages: a code page of another script than the desktop's is no neighbour of
// its code page, whatever the detector names.
enum class Script { unknown, latin, cyrillic, greek, hebrew, arabic, thai, japanese, chinese, taiwanese, korean };

// The script of a code page, by the detector's name of it or iconv's.
Script script_of(std::string_view page) {
    struct Named {
        std::string_view name;
        Script script;
    };
    static constexpr Named kScripts[] = {
        {"WINDOWS-1252", Script::latin},
        {"ISO-8859-1", Script::latin},
        {"ISO-8859-15", Script::latin},
        {"WINDOWS-1250", Script::latin},
        {"ISO-8859-2", Script::latin},
        {"WINDOWS-1254", Script::latin},
        {"ISO-8859-9", Script::latin},
        {"WINDOWS-1257", Script::latin},
        {"ISO-8859-13", Script::latin},
        {"ISO-8859-3", Script::latin},
        {"ISO-8859-4", Script::latin},
        {"ISO-8859-10", Script::latin},
        {"ISO-8859-16", Script::latin},
        {"WINDOWS-1258", Script::latin},
        {"MAC-CENTRALEUROPE", Script::latin},
        {"IBM852", Script::latin},
        {"WINDOWS-1251", Script::cyrillic},
        {"ISO-8859-5", Script::cyrillic},
        {"KOI8-R", Script::cyrillic},
        {"IBM855", Script::cyrillic},
        {"IBM866", Script::cyrillic},
        {"MAC-CYRILLIC", Script::cyrillic},
        {"WINDOWS-1253", Script::greek},
        {"ISO-8859-7", Script::greek},
        {"WINDOWS-1255", Script::hebrew},
        {"ISO-8859-8", Script::hebrew},
        {"WINDOWS-1256", Script::arabic},
        {"ISO-8859-6", Script::arabic},
        {"TIS-620", Script::thai},
        {"ISO-8859-11", Script::thai},
        {"CP874", Script::thai},
        {"SHIFT_JIS", Script::japanese},
        {"CP932", Script::japanese},
        {"EUC-JP", Script::japanese},
        {"ISO-2022-JP", Script::japanese},
        {"GB18030", Script::chinese},
        {"HZ-GB-2312", Script::chinese},
        {"ISO-2022-CN", Script::chinese},
        {"BIG5", Script::taiwanese},
        {"CP950", Script::taiwanese},
        {"EUC-TW", Script::taiwanese},
        {"UHC", Script::korean},
        {"EUC-KR", Script::korean},
        {"CP949", Script::korean},
        {"ISO-2022-KR", Script::korean},
    };
    for (const Named& n : kScripts)
        if (platform::text::iequals(n.name, page)) return n.script;
    return Script::unknown;
}

// The code page Windows gives the desktop's language and its ISO-8859 part (iconv's names).
struct DesktopPage {
    int number;
    const char* windows;
    const char* iso;
};
constexpr DesktopPage kDesktopPages[] = {
    {1252, "WINDOWS-1252", "ISO-8859-15"},
    {1250, "WINDOWS-1250", "ISO-8859-2"},
    {1251, "WINDOWS-1251", "ISO-8859-5"},
    {1253, "WINDOWS-1253", "ISO-8859-7"},
    {1254, "WINDOWS-1254", "ISO-8859-9"},
    {1255, "WINDOWS-1255", "ISO-8859-8"},
    {1256, "WINDOWS-1256", nullptr},
    {1257, "WINDOWS-1257", "ISO-8859-13"},
    {1258, "WINDOWS-1258", nullptr},
    {874, "CP874", "ISO-8859-11"},
    {932, "CP932", nullptr},
    {936, "GB18030", nullptr},
    {949, "CP949", nullptr},
    {950, "CP950", nullptr},
};

// The desktop's code page, nullptr with no desktop language.
const DesktopPage* desktop_page() {
    const int number = platform::text::desktop_code_page();
    for (const DesktopPage& page : kDesktopPages)
        if (page.number == number) return &page;
    return nullptr;
}

// The code pages read, as the detector names them, and the name iconv reads each by. An ISO-8859
// part whose letters lie where its Windows code page has them is read in that code page when the
// text holds bytes 0x80-0x9F, which are controls in ISO-8859 and characters in Windows' code pages.
// ISO-8859-1, ISO-8859-15 and Windows-1252 are the Western family, whose choice the bytes make.
struct CodePage {
    std::string_view detected;
    const char* page;
    const char* with_c1;
    bool single_byte, western;
};
constexpr CodePage kCodePages[] = {
    {"WINDOWS-1252", "WINDOWS-1252", nullptr, true, true},
    {"ISO-8859-1", "WINDOWS-1252", nullptr, true, true},
    {"ISO-8859-15", "ISO-8859-15", nullptr, true, true},
    {"WINDOWS-1250", "WINDOWS-1250", nullptr, true, false},
    {"ISO-8859-2", "ISO-8859-2", "WINDOWS-1250", true, false},
    {"WINDOWS-1251", "WINDOWS-1251", nullptr, true, false},
    {"ISO-8859-5", "ISO-8859-5", nullptr, true, false},
    {"KOI8-R", "KOI8-R", nullptr, true, false},
    {"WINDOWS-1253", "WINDOWS-1253", nullptr, true, false},
    {"ISO-8859-7", "ISO-8859-7", "WINDOWS-1253", true, false},
    {"WINDOWS-1254", "WINDOWS-1254", nullptr, true, false},
    {"ISO-8859-9", "ISO-8859-9", "WINDOWS-1254", true, false},
    {"WINDOWS-1255", "WINDOWS-1255", nullptr, true, false},
    {"ISO-8859-8", "ISO-8859-8", "WINDOWS-1255", true, false},
    {"WINDOWS-1256", "WINDOWS-1256", nullptr, true, false},
    {"ISO-8859-6", "ISO-8859-6", nullptr, true, false},
    {"WINDOWS-1257", "WINDOWS-1257", nullptr, true, false},
    {"ISO-8859-13", "ISO-8859-13", "WINDOWS-1257", true, false},
    {"WINDOWS-1258", "WINDOWS-1258", nullptr, true, false},
    {"TIS-620", "CP874", nullptr, true, false},
    {"ISO-8859-11", "CP874", nullptr, true, false},
    {"SHIFT_JIS", "CP932", nullptr, false, false},
    {"EUC-JP", "EUC-JP", nullptr, false, false},
    {"UHC", "CP949", nullptr, false, false},
    {"EUC-KR", "CP949", nullptr, false, false},
    {"BIG5", "CP950", nullptr, false, false},
    {"GB18030", "GB18030", nullptr, false, false},
};

bool single_byte_page(std::string_view page) {
    for (const char* multi : {"CP932", "EUC-JP", "CP949", "CP950", "GB18030"})
        if (platform::text::iequals(page, multi)) return false;
    return true;
}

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

// Whether UTF-8 text holds a C1 control (U+0080-U+009F).
bool holds_c1(std::string_view utf8) {
    for (std::size_t i = utf8.find('\xC2'); i != npos && i + 1 < utf8.size(); i = utf8.find('\xC2', i + 1)) {
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return true;
    }
    return false;
}

// Whether a text holds a byte 0xA0-0xFF at which two single-byte code pages differ.
bool holds_difference(const char* one, const char* other, const HighBytes& present) {
    for (std::size_t b = 0x20; b < present.size(); ++b) {
        if (!present[b]) continue;
        const std::string byte(1, static_cast<char>(0x80 + b));
        std::string a, c;
        platform::text::code_page_to_utf8_part(one, byte, true, a);
        platform::text::code_page_to_utf8_part(other, byte, true, c);
        if (a != c) return true;
    }
    return false;
}

// The code page a text is read in: iconv's name of it; where the bytes leave the choice of the
// Western family open, the bytes that it is refused for with `open_choice` until a byte 0x80-0x9F
// chooses Windows-1252.
struct Choice {
    const char* page = nullptr;
    bool single_byte = true;
    HighBytes open_bytes;
    const char* open_choice = nullptr;
};

// The code page iconv reads a text by that the detector names `detected` for, as its bytes beyond
// ASCII (`present`) choose; no page, with the reason in `why`, when the name is of none read or the
// bytes leave the choice open.
Choice code_page_for(std::string_view detected, const HighBytes& present, const char*& why) {
    why = kNoCodePage;
    Choice choice;
    const auto found = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                    [&](const CodePage& c) { return platform::text::iequals(c.detected, detected); });
    if (found == std::end(kCodePages)) return choice;
    choice.single_byte = found->single_byte;
    const bool c1 = holds_c1(present);
    if (!found->western) {
        choice.page = found->with_c1 && c1 ? found->with_c1 : found->page;
        return choice;
    }
    // Windows-1252 has characters at 0x80-0x9F. Without them, ISO-8859-1, ISO-8859-15 and
    // Windows-1252 read the same but at eight bytes (the currency sign or the euro, and signs or
    // letters such as ½ or œ): where the text holds one, ISO-8859-15 when the detector names it (it
    // names it for no text of the others), else the choice is open.
    choice.page = "WINDOWS-1252";
    if (c1) return choice;
    if (found->page == std::string_view("ISO-8859-15")) {
        choice.page = found->page;
        return choice;
    }
    for (const unsigned b : {0xA4u, 0xA6u, 0xA8u, 0xB4u, 0xB8u, 0xBCu, 0xBDu, 0xBEu}) {
        if (present[b - 0x80]) {
            why = kLatin1Or15;
            choice.page = nullptr;
            return choice;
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

// The place of the first byte beyond ASCII at or after `i` (npos when there is none), eight bytes
// at a time.
std::size_t beyond_ascii(std::string_view bytes, std::size_t i) {
    for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return npos;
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

// Control characters of the ASCII range (other than tab, line ends, vertical tab and form feed),
// which are the same in every code page read.
std::size_t ascii_controls(std::string_view bytes) {
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r') || b == 0x7F;
    }));
}

// Whether `sample` reads as words in `page`: it decodes whole, with no controls, characters no text
// holds or characters out of place in words; its text in `text`, its marks in `m`.
bool reads_as_words(const char* page, std::string_view sample, bool whole, std::string& text,
                    platform::text::TextMarks& m) {
    std::size_t bad = 0;
    platform::text::code_page_to_utf8_part(page, sample, whole, text, &bad);
    m = platform::text::text_marks(text);
    return bad == 0 && m.controls == ascii_controls(sample) && m.private_use == 0 && m.unassigned == 0 &&
           m.misplaced == 0;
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

// Whether `sample`, which reads as the words `text` in a single-byte code page, reads as other
// words in Chinese, Japanese or Korean as well: a few such words among ASCII, which a detector can
// take for letters of a single-byte code page.
bool reads_otherwise(std::string_view sample, bool whole, const std::string& text) {
    std::string other;
    platform::text::TextMarks om;
    for (const char* page : {"CP932", "CP950", "GB18030", "CP949"}) {
        other.clear();
        if (reads_as_words(page, sample, whole, other, om) && om.cjk != 0 && om.cjk_by_latin == 0 &&
            !holds_half_width_katakana(other) && other != text)
            return true;
    }
    return false;
}

// Whether `sample` holds a byte that `windows` reads as a sign and `iso` as a letter, next to a
// letter (½ in c½ur, ¶ in Bry¶): the word reads in `iso`.
bool reads_as_word_in_iso(const char* windows, const char* iso, std::string_view sample) {
    HighBytes sign_in_windows;
    for (std::size_t b = 0x20; b < sign_in_windows.size(); ++b) {
        const std::string byte(1, static_cast<char>(0x80 + b));
        std::string w, i;
        platform::text::code_page_to_utf8_part(windows, byte, true, w);
        platform::text::code_page_to_utf8_part(iso, byte, true, i);
        const std::u16string w16 = platform::text::utf8_to_utf16(w), i16 = platform::text::utf8_to_utf16(i);
        sign_in_windows[b] = w16.size() == 1 && i16.size() == 1 && platform::text::is_sign_between_letters(w16[0]) &&
                             platform::text::is_letter(i16[0]);
    }
    auto letter = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0;
    };
    for (std::size_t k = beyond_ascii(sample, 0); k != npos; k = beyond_ascii(sample, k + 1)) {
        const auto b = static_cast<unsigned char>(sample[k]);
        if (sign_in_windows[b - 0x80] &&
            ((k > 0 && letter(sample[k - 1])) || (k + 1 < sample.size() && letter(sample[k + 1]))))
            return true;
    }
    return false;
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

// Whether `sample` reads as text in `page`: its bytes are characters of it, with no controls other
// than a few of ASCII, no characters no text holds and none out of place in words, no run of one
// character beyond ASCII as pictures have, and, in a single-byte code page, no run of bytes beyond
// ASCII longer than a word; with `not_cjk`, nor does it read as Chinese, Japanese or Korean words.
// Its text in `text`.
bool reads_as_text_in(const char* page, std::string_view sample, bool whole, bool not_cjk, std::string& text) {
    std::size_t bad = 0;
    text.clear();
    platform::text::code_page_to_utf8_part(page, sample, whole, text, &bad);
    const platform::text::TextMarks m = platform::text::text_marks(text);
    if (bad != 0 || m.misplaced != 0 || holds_c1(text) ||
        !reads_as_text(m.controls + m.private_use + m.unassigned, m.characters) ||
        longest_repeat(text) > kLongestRepeat)
        return false;
    const bool single_byte = single_byte_page(page);
    if (single_byte && longest_run(sample) > kLongestRun) return false;
    return !(single_byte && not_cjk && reads_otherwise(sample, whole, text));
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

// Where `sample` holds only a few Chinese, Japanese or Korean words, stored as pairs of bytes
// 0xA1-0xFE: the code pages in which they read as everyday words.
std::vector<const char*> paired_readings(std::string_view sample, bool whole) {
    std::vector<const char*> pages;
    if (!pairs_as_chinese_or_korean(sample, whole)) return pages;
    std::vector<unsigned char> leads;
    std::size_t run = 0;
    for (const char c : sample) {
        const auto b = static_cast<unsigned char>(c);
        run = b >= 0x80 ? run + 1 : 0;
        if (run % 2 == 1) leads.push_back(b);
    }
    if (leads.size() > kFewCjkWords) return pages;
    std::string text;
    platform::text::TextMarks m;
    for (const PairedPage& paired : kPairedPages) {
        const bool everyday = std::all_of(leads.begin(), leads.end(), [&](unsigned char lead) {
            return lead <= paired.signs_to || (lead >= paired.common_from && lead <= paired.common_to);
        });
        text.clear();
        if (everyday && reads_as_words(paired.page, sample, whole, text, m) && m.cjk != 0 && m.cjk_by_latin == 0 &&
            !holds_half_width_katakana(text))
            pages.push_back(paired.page);
    }
    return pages;
}

// The length of `s` without a UTF-8 sequence at its end that the bytes after it may complete.
std::size_t complete_utf8_prefix(std::string_view s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const auto c = static_cast<unsigned char>(s[s.size() - back]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? s.size() - back : s.size();
    }
    return s.size();
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte that starts none).
std::size_t utf8_length(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    return c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

void split_at(std::string_view line, std::string_view sep, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    if (sep.size() == 1) {
        // The usual one-character separator: a plain character search.
        const char c = sep.front();
        for (std::size_t pos; (pos = line.find(c, start)) != std::string_view::npos; start = pos + 1)
            out.push_back(line.substr(start, pos - start));
        out.push_back(line.substr(start));
        return;
    }
    for (;;) {
        std::size_t pos = line.find(sep, start);
        if (pos == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, pos - start));
        start = pos + sep.size();
    }
}

// The older rules, for a separator that is empty or holds a quote or a line break: the line cut at
// every separator; a line holding the separator between two quotes is cut at that text and loses
// its first and last character; a line without the separator in quotes loses them.
void split_plain(std::string_view line, const std::string& separator, std::vector<std::string_view>& out) {
    if (separator.empty()) {
        // No separator: the whole line is one value.
        out.push_back(line);
        return;
    }
    const std::string quoted = "\"" + separator + "\"";
    if (line.find(quoted) != std::string_view::npos) {
        std::size_t first = out.size();
        split_at(line, quoted, out);
        // A character, all the bytes of it, goes from each end.
        std::string_view& head = out[first];
        if (!head.empty()) head.remove_prefix(std::min(head.size(), utf8_length(head.front())));
        std::string_view& tail = out.back();
        if (!tail.empty()) {
            std::size_t start = tail.size() - 1;
            while (start > 0 && tail.size() - start < 4 && (static_cast<unsigned char>(tail[start]) & 0xC0) == 0x80)
                --start;
            tail.remove_suffix(utf8_length(tail[start]) == tail.size() - start ? tail.size() - start : 1);
        }
        return;
    }
    if (line.find(separator) != std::string_view::npos) {
        split_at(line, separator, out);
        return;
    }
    std::string_view value = line;
    if (value.size() >= 2 && value.find('"') == 0 && value.rfind('"') == value.size() - 1)
        value = value.substr(1, value.size() - 2);
    out.push_back(value);
}

// The place of the next byte at or after `i` that is `a`, a line feed or a carriage return (the
// text's size when there is none), eight bytes at a time.
std::size_t next_of(std::string_view text, std::size_t i, char a) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t wa = kOnes * static_cast<unsigned char>(a), wlf = kOnes * '\n', wcr = kOnes * '\r';
    // A byte of x that is zero sets its high bit in zero_bytes(x) (and only bytes at or after the
    // first zero byte can be wrong, so the lowest set bit is exact).
    auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::size_t n = text.size();
    for (std::uint64_t w; i + sizeof w <= n; i += sizeof w) {
        std::memcpy(&w, text.data() + i, sizeof w);
        const std::uint64_t hits = zero_bytes(w ^ wa) | zero_bytes(w ^ wlf) | zero_bytes(w ^ wcr);
        if (hits) return i + static_cast<std::size_t>(__builtin_ctzll(hits) / 8);
    }
    for (; i < n; ++i)
        if (text[i] == a || text[i] == '\n' || text[i] == '\r') return i;
    return n;
}

// Where one record read from a text ends: its text ends at `content_end`, the next record starts
// at `next`.
struct RecordEnd {
    std::size_t content_end = 0, next = 0;
};

// Reads the record that starts at `pos` of `text` (the rules of the class comment), calling
// `emit(value, rewritten)` for each value in order: a view into `text`, or, when `rewritten`, into
// `cooked`, which the next value reuses. `final`: the text ends where the file does; otherwise
// false when the record may go on past the text's end (what was emitted is then to be dropped),
// with the place of a quoted value still open in `*open_quote`. A quote at `plain_quote` is known
// never to close and is read as an ordinary character.
template <class Emit>
bool read_record(std::string_view text, std::size_t pos, std::string_view sep, bool final, std::size_t plain_quote,
                 std::string& cooked, Emit&& emit, RecordEnd& out, std::size_t* open_quote) {
    const std::size_t n = text.size();
    const char first = sep.front();
    const bool one_byte = sep.size() == 1;
    auto separator_at = [&](std::size_t i) {
        return text[i] == first && (one_byte || text.compare(i, sep.size(), sep) == 0);
    };
    // The length of the line end at i (LF or CR LF), 0 for none.
    auto line_end_at = [&](std::size_t i) -> std::size_t {
        if (i >= n) return 0;
        if (text[i] == '\n') return 1;
        return text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 0;
    };
    // The end of an unquoted run from i: the next separator, line end or the text's end.
    auto plain_end = [&](std::size_t i) {
        for (;;) {
            i = next_of(text, i, first);
            if (i >= n) return n;
            const char c = text[i];
            if ((c == first && separator_at(i)) || c == '\n' || (c == '\r' && line_end_at(i) != 0)) return i;
            ++i;
        }
    };
    for (;;) {
        std::size_t end = n;
        bool quoted_read = false;
        if (pos < n && text[pos] == '"' && pos != plain_quote) {
            // A quoted value: up to its closing quote, "" as one quote, CR LF as LF.
            std::size_t i = pos + 1, run = i;
            bool rewritten = false, closed = false;
            cooked.clear();
            for (; i < n; ++i) {
                const char c = text[i];
                if (c == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cooked.append(text, run, i + 1 - run);
                        rewritten = true;
                        run = ++i + 1;
                        continue;
                    }
                    if (i + 1 >= n && !final) return false; // a doubled quote or the closing one
                    closed = true;
                    break;
                }
                if (c == '\r') {
                    if (i + 1 >= n && !final) return false; // a CR LF or a CR
                    if (i + 1 < n && text[i + 1] == '\n') {
                        cooked.append(text, run, i - run);
                        rewritten = true;
                        run = i + 1;
                    }
                }
            }
            if (!closed && !final) {
                if (open_quote) *open_quote = pos;
                return false;
            }
            if (closed) {
                quoted_read = true;
                end = i + 1;
                // Text after the closing quote, up to the separator, belongs to the value.
                const std::size_t after = plain_end(end);
                if (after >= n && !final) return false;
                if (after != end || rewritten) {
                    cooked.append(text, run, i - run);
                    cooked.append(text, end, after - end);
                    end = after;
                    emit(std::string_view(cooked), true);
                } else {
                    emit(text.substr(pos + 1, i - pos - 1), false);
                }
            }
        }
        if (!quoted_read) {
            // An unquoted value (or a quote never closed): as it stands.
            end = plain_end(pos);
            if (end >= n && !final) return false;
            emit(text.substr(pos, end - pos), false);
        }
        if (end >= n) {
            out = {n, n};
            return true;
        }
        if (!final && text[end] == '\r' && end + 1 >= n) return false;
        if (const std::size_t eol = line_end_at(end)) {
            out = {end, end + eol};
            return true;
        }
        pos = end + sep.size(); // at a separator
    }
}

} // namespace

void TextRecords::Decoder::decode(std::string_view raw, bool last, std::string& out) {
    switch (mode) {
    case Mode::ascii: out.append(raw); break;
    case Mode::utf8: {
        if (!not_text) {
            out.append(raw);
            break;
        }
        // A character a piece cuts off is checked with the rest of it.
        const std::size_t start = out.size();
        out.append(carry);
        out.append(raw);
        const std::string_view added = std::string_view(out).substr(start);
        const std::size_t whole = last ? added.size() : complete_utf8_prefix(added);
        if (!failure && !platform::text::is_valid_utf8(added.substr(0, whole))) failure = not_text;
        carry.assign(added.substr(whole));
        out.resize(start + whole);
        break;
    }
    case Mode::code_page: {
        const std::size_t start = out.size();
        std::size_t bad = 0;
        if (carry.empty()) {
            carry.assign(raw.substr(platform::text::code_page_to_utf8_part(code_page.c_str(), raw, last, out, &bad)));
        } else {
            carry.append(raw);
            carry.erase(0, platform::text::code_page_to_utf8_part(code_page.c_str(), carry, last, out, &bad));
        }
        if (last) carry.clear();
        if (!not_text || failure) break;
        if (bad != 0 || holds_c1(std::string_view(out).substr(start))) failure = not_text;
        // Until a byte 0x80-0x9F chooses Windows-1252, a byte where the choice is open refuses the text.
        for (std::size_t i = open_choice ? beyond_ascii(raw, 0) : npos; i != npos && open_choice;
             i = beyond_ascii(raw, i + 1)) {
            const auto b = static_cast<unsigned char>(raw[i]);
            if (b < 0xA0) open_choice = nullptr;
            else if (open_bytes[b - 0x80]) failure = open_choice;
        }
        break;
    }
    case Mode::utf16: {
        auto unit = [&](char16_t u) {
            if (high) {
                const char16_t h = high;
                high = 0;
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    append_utf8(out, 0x10000 + ((char32_t(h) - 0xD800) << 10) + (u - 0xDC00));
                    return;
                }
                append_utf8(out, 0xFFFD); // a high surrogate without its low one
            }
            if (u >= 0xD800 && u <= 0xDBFF) high = u;
            else if (u >= 0xDC00 && u <= 0xDFFF) append_utf8(out, 0xFFFD);
            else append_utf8(out, u);
        };
        const int first_shift = big_endian ? 8 : 0, second_shift = big_endian ? 0 : 8;
        auto pair = [&](char first, char second) {
            return static_cast<char16_t>(static_cast<unsigned char>(first) << first_shift |
                                         static_cast<unsigned char>(second) << second_shift);
        };
        std::size_t i = 0;
        if (!carry.empty() && !raw.empty()) {
            unit(pair(carry[0], raw[0]));
            carry.clear();
            i = 1;
        }
        for (; i + 1 < raw.size(); i += 2) unit(pair(raw[i], raw[i + 1]));
        if (i < raw.size()) carry.assign(1, raw[i]);
        if (last) {
            // An odd last byte is no character; a high surrogate at the end has no low one.
            if (high) append_utf8(out, 0xFFFD);
            high = 0;
            carry.clear();
        }
        break;
    }
    case Mode::utf32: {
        auto code = [&](const char* b) {
            char32_t c = 0;
            for (int k = 0; k < 4; ++k)
                c |= char32_t(static_cast<unsigned char>(b[k])) << (big_endian ? 8 * (3 - k) : 8 * k);
            append_utf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
        };
        std::size_t i = 0;
        if (!carry.empty()) {
            i = std::min(raw.size(), 4 - carry.size());
            carry.append(raw.substr(0, i));
            if (carry.size() == 4) {
                code(carry.data());
                carry.clear();
            }
        }
        if (carry.empty()) {
            for (; i + 4 <= raw.size(); i += 4) code(raw.data() + i);
            carry.assign(raw.substr(i));
        }
        // Bytes left at the end make no character.
        if (last) carry.clear();
        break;
    }
    }
}

TextRecords::TextRecords(std::string separator, std::size_t chunk)
    : separator_(std::move(separator)), chunk_(std::max<std::size_t>(chunk, 1)) {
    quotes_ = !separator_.empty() && separator_.find_first_of("\"\r\n") == std::string::npos;
}

TextRecords::~TextRecords() {
    if (fd_ >= 0) ::close(fd_);
}

void TextRecords::fail(std::string why) {
    failure_ = std::move(why);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    text_.clear();
    pos_ = 0;
    final_ = true;
}

bool TextRecords::open(const std::string& path) {
    std::string why;
    fd_ = platform::files::open_regular(path, why);
    if (fd_ < 0) {
        failure_ = translate(why);
        final_ = true;
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(translate(std::strerror(errno)));
        return false;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > kMaxFileBytes) {
        fail(larger_than_bound());
        return false;
    }
    raw_.resize(chunk_);
    // The byte-order mark, if any, says how the text is stored: UTF-32's before UTF-16's, which
    // begins it.
    const std::string head = read_at(0, 4);
    auto starts = [&](std::string_view mark) { return head.starts_with(mark); };
    if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4))) {
        decoder_.mode = Decoder::Mode::utf32;
        decoder_.big_endian = head[0] == 0;
        offset_ = 4;
    } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        decoder_.mode = Decoder::Mode::utf16;
        decoder_.big_endian = head[0] == '\xFE';
        offset_ = 2;
    } else if (starts("\xEF\xBB\xBF")) {
        offset_ = 3;
    }
    if (::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) < 0) {
        fail(translate(std::strerror(errno)));
        return false;
    }
    if (const char* why_not = judge()) {
        fail(translate(why_not));
        return false;
    }
    return true;
}

std::string TextRecords::read_at(std::uint64_t at, std::size_t want) {
    std::string bytes(want, '\0');
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, want - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

const char* TextRecords::judge() {
    using platform::text::text_marks;
    start_ = offset_;
    const std::string window = read_at(offset_, kScanBytes);
    const std::string head = window.substr(0, kSniffBytes);
    const bool whole_head = offset_ + head.size() >= size_;
    if (decoder_.mode == Decoder::Mode::utf16 || decoder_.mode == Decoder::Mode::utf32) {
        // The mark decides: text of any code points (private use, characters newer than the tables
        // in use) with no more than a few controls, units that are no characters and code points
        // unassigned in the BMP, which bytes that are no text read as.
        Decoder decoder;
        decoder.mode = decoder_.mode;
        decoder.big_endian = decoder_.big_endian;
        std::string text;
        decoder.decode(head, whole_head, text);
        const platform::text::TextMarks m = text_marks(text);
        return reads_as_text(m.controls + m.undecodable + m.unassigned, m.characters) ? nullptr : kWorkbook;
    }
    struct Signature {
        std::string_view bytes;
        const char* why;
    };
    static const Signature kSignatures[] = {
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kWorkbook}, // ".xls", ".doc"
        {"PK\x03\x04", kWorkbook},                       // ".xlsx", ".ods", ".docx"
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

    if (const std::size_t first = beyond_ascii(window, 0); first != npos) return judge_at(offset_ + first);
    // ASCII as far as the judge looks: judged at its first byte beyond ASCII, if it has one, when
    // the reading comes to it; text unless it is mostly controls.
    const platform::text::TextMarks m = text_marks(head);
    if (!reads_as_text(m.controls, m.characters)) return kWorkbook;
    decoder_.mode = Decoder::Mode::ascii;
    return nullptr;
}

const char* TextRecords::judge_at(std::uint64_t beyond) {
    using platform::text::text_marks;
    const std::string head = read_at(start_, kSniffBytes);
    const bool whole_head = start_ + head.size() >= size_;
    // What is judged starts at the line of the first byte beyond ASCII (looked for within the
    // kilobyte before it), a character's start in every encoding read.
    const std::uint64_t back = std::min<std::uint64_t>(beyond - start_, 1024);
    const std::string before = read_at(beyond - back, static_cast<std::size_t>(back));
    const std::size_t line = before.rfind('\n');
    const std::uint64_t start = line == npos ? beyond : beyond - back + line + 1;
    const std::string sample = read_at(start, kDetectBytes);
    const bool whole = start + sample.size() >= size_;
    const bool utf8 = platform::text::is_valid_utf8(
        std::string_view(sample).substr(0, whole ? sample.size() : complete_utf8_prefix(sample)));
    const bool marked = start_ == 3;

    // UTF-16 without its mark: text, with line ends and hardly a character out of place, when
    // read as UTF-16 of one byte order.
    auto unmarked_utf16 = [&] {
        for (const bool big_endian : {false, true}) {
            Decoder decoder;
            decoder.mode = Decoder::Mode::utf16;
            decoder.big_endian = big_endian;
            std::string text;
            decoder.decode(head, whole_head, text);
            const platform::text::TextMarks m = text_marks(text);
            if (m.line_ends > 0 && m.controls + m.undecodable + m.private_use + m.unassigned <= 2 + m.characters / 64)
                return true;
        }
        return false;
    };
    if (utf8) {
        // Valid UTF-8 is text whatever code points it holds, unless it is mostly controls.
        const platform::text::TextMarks m =
            text_marks(std::string_view(head).substr(0, whole_head ? head.size() : complete_utf8_prefix(head)));
        if (!reads_as_text(m.controls, m.characters)) return unmarked_utf16() ? kUnmarkedUtf16 : kWorkbook;
        decoder_.mode = Decoder::Mode::utf8;
        decoder_.not_text = marked ? kMarkedNotUtf8 : kNoCodePage;
        return nullptr;
    }
    if (marked) return kMarkedNotUtf8;
    if (unmarked_utf16()) return kUnmarkedUtf16;
    if (!reads_as_text(ascii_controls(head), head.size())) return kWorkbook;
    return judge_code_page(sample, whole);
}

const char* TextRecords::judge_code_page(std::string_view sample, bool whole) {
    const HighBytes present = high_bytes(sample);
    const std::string detected = platform::text::detect_code_page(sample);
    const DesktopPage* desktop = desktop_page();
    std::string text;
    auto use = [&](const Choice& choice) {
        decoder_.mode = Decoder::Mode::code_page;
        decoder_.code_page = choice.page;
        decoder_.not_text = kNoCodePage;
        decoder_.open_bytes = choice.open_bytes;
        decoder_.open_choice = choice.open_choice;
        return nullptr;
    };
    // The desktop's code page, or its ISO-8859 part (first where a sign of the one is a letter of the
    // other in a word): unless the detector names a code page of another script, or that part where
    // the text holds bytes at which the two differ.
    if (desktop) {
        const Script script = script_of(desktop->windows), named = script_of(detected);
        const bool other_script = named != Script::unknown && named != script;
        const bool iso_named = desktop->iso && platform::text::iequals(detected, desktop->iso) &&
                               holds_difference(desktop->windows, desktop->iso, present);
        if (!other_script && !iso_named) {
            const bool word_in_iso = desktop->iso && reads_as_word_in_iso(desktop->windows, desktop->iso, sample);
            for (const char* page : {word_in_iso ? desktop->iso : desktop->windows, desktop->iso}) {
                if (page && reads_as_text_in(page, sample, whole, script == Script::latin, text)) {
                    Choice choice;
                    choice.page = page;
                    return use(choice);
                }
            }
        }
    }
    // Else the code page the detector names, when the text reads as text in it.
    const char* why = nullptr;
    Choice choice = code_page_for(detected, present, why);
    if (!choice.page) return why;
    if (choice.single_byte && pairs_as_chinese_or_korean(sample, whole)) return kNoCodePage;
    if (!reads_as_text_in(choice.page, sample, whole, true, text)) return kNoCodePage;
    // A few Chinese, Japanese or Korean words that read as words of more than one script: the
    // desktop's language chooses, else the choice is open.
    if (desktop && !choice.single_byte) {
        const std::vector<const char*> readings = paired_readings(sample, whole);
        const Script desktop_script = script_of(desktop->windows);
        const char* own = nullptr;
        bool other = false;
        for (const char* page : readings) {
            if (script_of(page) == desktop_script) own = page;
            else if (script_of(page) != script_of(choice.page)) other = true;
        }
        if (own && script_of(choice.page) != desktop_script) choice.page = own;
        else if (other && script_of(choice.page) != desktop_script) return kNoCodePage;
    }
    return use(choice);
}

bool TextRecords::read_more(std::size_t want) {
    const std::size_t goal = text_.size() + want;
    while (!final_ && text_.size() < goal) {
        const ssize_t got = ::read(fd_, raw_.data(), raw_.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(translate(std::strerror(errno)));
            return false;
        }
        if (got == 0) {
            decoder_.decode({}, true, text_);
            if (decoder_.failure) {
                fail(translate(decoder_.failure));
                return false;
            }
            final_ = true;
            // A final CR without a line feed ends the last line too.
            if (!text_.empty() && text_.back() == '\r') text_.pop_back();
            ::close(fd_);
            fd_ = -1;
            break;
        }
        const std::string_view piece(raw_.data(), static_cast<std::size_t>(got));
        offset_ += static_cast<std::uint64_t>(got);
        if (offset_ > kMaxFileBytes) {
            fail(larger_than_bound());
            return false;
        }
        if (decoder_.mode == Decoder::Mode::ascii) {
            if (const std::size_t i = beyond_ascii(piece, 0); i != npos) {
                if (const char* why = judge_at(offset_ - piece.size() + i)) {
                    fail(translate(why));
                    return false;
                }
            }
        }
        decoder_.decode(piece, false, text_);
        if (decoder_.failure) {
            fail(translate(decoder_.failure));
            return false;
        }
    }
    return true;
}

bool TextRecords::quote_closes(std::size_t quote) {
    // Inside a quoted value, "" is one quote and any other quote closes it (one at the very end
    // too).
    bool after_quote = false;
    auto closes_in = [&](std::string_view t) {
        for (const char c : t) {
            if (after_quote) {
                if (c != '"') return true;
                after_quote = false;
            } else if (c == '"') {
                after_quote = true;
            }
        }
        return false;
    };
    if (closes_in(std::string_view(text_).substr(quote + 1))) return true;
    Decoder ahead = decoder_;
    std::vector<char> buffer(chunk_);
    std::string piece;
    for (std::uint64_t at = offset_;;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        const bool last = got <= 0 || at + static_cast<std::uint64_t>(got) > kMaxFileBytes;
        piece.clear();
        ahead.decode(got > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(got)) : std::string_view(),
                     last, piece);
        if (closes_in(piece)) return true;
        if (last) return after_quote;
        at += static_cast<std::uint64_t>(got);
    }
}

bool TextRecords::parse(std::size_t& content_end, std::size_t& next, std::vector<std::string_view>& values,
                        std::size_t* open_quote) {
    const std::string_view text(text_);
    if (!quotes_) {
        const std::size_t nl = text.find('\n', pos_);
        if (nl == npos) {
            if (!final_) return false;
            content_end = next = text.size();
        } else {
            content_end = nl;
            next = nl + 1;
        }
        if (content_end > pos_ && text[content_end - 1] == '\r') --content_end;
        split_plain(text.substr(pos_, content_end - pos_), separator_, values);
        return true;
    }
    const std::size_t plain_quote = unclosed_quote_ >= text_base_ && unclosed_quote_ - text_base_ < text.size()
                                        ? static_cast<std::size_t>(unclosed_quote_ - text_base_)
                                        : npos;
    RecordEnd end;
    const bool whole = read_record(
        text, pos_, separator_, final_, plain_quote, cooked_,
        [&](std::string_view value, bool rewritten) {
            values.push_back(rewritten ? std::string_view(held_.emplace_back(value)) : value);
        },
        end, open_quote);
    if (!whole) return false;
    content_end = end.content_end;
    next = end.next;
    return true;
}

bool TextRecords::next(std::string_view& record, std::vector<std::string_view>& values) {
    for (;;) {
        values.clear();
        held_.clear();
        if (!failure_.empty() || (final_ && pos_ >= text_.size())) return false;
        if (pos_ < text_.size() || final_) {
            std::size_t content_end = 0, after = 0, open_quote = npos;
            if (parse(content_end, after, values, &open_quote)) {
                record = std::string_view(text_).substr(pos_, content_end - pos_);
                pos_ = after;
                return true;
            }
            // A record whose quoted value stays open over this much text is checked for a closing
            // quote by reading ahead, so that a quote never closed does not hold the rest of the file.
            if (open_quote != npos && text_.size() - pos_ >= 4 * chunk_) {
                const std::uint64_t at = text_base_ + open_quote;
                if (at != checked_quote_) {
                    (quote_closes(open_quote) ? checked_quote_ : unclosed_quote_) = at;
                    continue;
                }
            }
        }
        if (fd_ < 0) return false; // not opened
        // The record goes on past the text held: what is before it is dropped, and at least as
        // much again as the record holds so far is read.
        if (pos_ > 0) {
            text_.erase(0, pos_);
            text_base_ += pos_;
            pos_ = 0;
        }
        if (!read_more(std::max(chunk_, text_.size()))) return false;
    }
}

void TextRecords::split(std::string_view record, std::vector<std::string_view>& out,
                        std::deque<std::string>& held) const {
    if (!quotes_) {
        split_plain(record, separator_, out);
        return;
    }
    std::string cooked;
    RecordEnd end;
    read_record(
        record, 0, separator_, true, npos, cooked,
        [&](std::string_view value, bool rewritten) {
            out.push_back(rewritten ? std::string_view(held.emplace_back(value)) : value);
        },
        end, nullptr);
}

} // namespace zelfeed
