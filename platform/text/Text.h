#pragma once
// Text helpers: UTF-8 inside, GB18030 for old files, code page 936 for the system's "ANSI" bytes,
// C-locale numbers.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform::text {

ZMPLATFORM_EXPORT bool is_valid_utf8(std::string_view s);
// The length of the longest prefix of `s` that is valid UTF-8.
ZMPLATFORM_EXPORT std::size_t valid_utf8_length(std::string_view s);
// The length of `s` without a UTF-8 sequence at its end that the bytes after it may complete.
ZMPLATFORM_EXPORT std::size_t complete_utf8_length(std::string_view s);
// The place of the first byte beyond ASCII at or after `from` (npos when there is none).
ZMPLATFORM_EXPORT std::size_t first_beyond_ascii(std::string_view bytes, std::size_t from = 0);
// The place of the first C1 control (U+0080-U+009F) of a UTF-8 text (npos when there is none).
ZMPLATFORM_EXPORT std::size_t find_c1(std::string_view utf8);
// Whether every byte is below 0x80 (tested eight at a time).
inline bool is_ascii(std::string_view s) {
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}
// GB18030 -> UTF-8. Bytes that do not convert become U+FFFD.
ZMPLATFORM_EXPORT std::string gb18030_to_utf8(std::string_view s);
// Text in `code_page` (a name iconv knows: "WINDOWS-1252", "CP932", "GB18030"...) -> UTF-8 of one
// chunk of a longer text, appended to `out`: the chunks given in order convert as the whole text
// does. Unless `last`, bytes at the chunk's end that may belong to a character going on in the next
// chunk are left; returns the bytes taken (the rest goes before the next chunk). Bytes that do not
// convert become U+FFFD, each counted in `*bad` when it is given.
ZMPLATFORM_EXPORT std::size_t code_page_to_utf8_part(const char* code_page, std::string_view in, bool last,
                                                     std::string& out, std::size_t* bad = nullptr);
// The code page a charset detector (uchardet) names for a sample of text, as the detector spells
// it ("WINDOWS-1252", "SHIFT_JIS", "UHC"...); "" when it names none.
ZMPLATFORM_EXPORT std::string detect_code_page(std::string_view sample);
// The system's "ANSI" bytes of a UTF-8 text (barcode data, printer command bytes): code page 936
// as Windows makes them. ASCII stays one byte, a character of the code page becomes its one or two
// bytes, and any other character (or a byte that is not UTF-8) becomes "?": never GB18030's
// four-byte forms, whose ASCII digits byte-wise filters would keep as data.
ZMPLATFORM_EXPORT std::string utf8_to_cp936(std::string_view s);
// The same; `*whole` tells whether every character had its bytes (nothing became "?").
ZMPLATFORM_EXPORT std::string utf8_to_cp936(std::string_view s, bool* whole);
// Whether code-page-936 bytes are all characters of GB 2312 (EUC-CN): ASCII and the pairs GB 2312
// assigns, none of code page 936's additions (喆, the euro sign 0x80, user-defined pairs...).
ZMPLATFORM_EXPORT bool is_gb2312(std::string_view cp936);
// A text read from a file the system stores: valid UTF-8 as it is, otherwise taken as GB18030.
ZMPLATFORM_EXPORT std::string from_file_text(std::string_view bytes);

// What the characters of a decoded text say of it. A byte that is not UTF-8 counts as one character
// that does not decode.
struct TextMarks {
    std::size_t characters = 0;
    // NUL, DEL and the C0 and C1 controls other than tab, line feed, vertical tab, form feed and
    // carriage return.
    std::size_t controls = 0;
    // U+FFFD, which bytes that do not decode read as.
    std::size_t undecodable = 0;
    std::size_t private_use = 0;
    // Noncharacters, and code points the character tables in use leave unassigned in the Basic
    // Multilingual Plane, where later versions of Unicode add hardly any (newer characters beyond
    // it, emoji among them, are not counted).
    std::size_t unassigned = 0;
    std::size_t line_ends = 0; // line feeds and carriage returns
    // Characters out of place in words, as bytes read in the wrong code page give them: a sign
    // beyond ASCII between two letters (other than an apostrophe, a middle dot, a dash or a
    // quotation mark), two such signs in a row (other than quotation marks and dashes), and a
    // letter of another alphabet (Cyrillic, Greek, Hebrew, Arabic...) next to a Latin letter.
    std::size_t misplaced = 0;
    // Chinese, Japanese or Korean characters next to a Latin letter.
    std::size_t cjk_by_latin = 0;
    // Chinese, Japanese and Korean characters (Han, kana, Hangul).
    std::size_t cjk = 0;
};
ZMPLATFORM_EXPORT TextMarks text_marks(std::string_view utf8);
// What a character beyond ASCII is, as TextMarks counts it.
enum class CharacterKind { text, control, undecodable, private_use, unassigned };
ZMPLATFORM_EXPORT CharacterKind character_kind(char32_t cp);
// Whether a character is a letter; whether it is a sign that stands out of place between letters
// (as TextMarks::misplaced counts them: not an apostrophe, a middle dot, a quotation mark or a dash).
ZMPLATFORM_EXPORT bool is_letter(char32_t cp);
ZMPLATFORM_EXPORT bool is_sign_between_letters(char32_t cp);

ZMPLATFORM_EXPORT std::u16string utf8_to_utf16(std::string_view s);
// Appends the UTF-8 bytes of one code point.
ZMPLATFORM_EXPORT void append_utf8(std::string& out, char32_t cp);
ZMPLATFORM_EXPORT std::string utf16_to_utf8(std::u16string_view s);

// The longest prefix of `s` of at most `max_bytes` bytes that ends on a character boundary.
ZMPLATFORM_EXPORT std::string cut_utf8(std::string_view s, std::size_t max_bytes);
// Number of characters (code points) of a UTF-8 text.
ZMPLATFORM_EXPORT std::size_t utf8_length(std::string_view s);

// printf-style formatting and parsing in the C locale, whatever the process locale is.
ZMPLATFORM_EXPORT std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The first "%s" of a message text (a translated one: not a format) replaced by `arg`.
ZMPLATFORM_EXPORT std::string fill_s(std::string text, std::string_view arg);
ZMPLATFORM_EXPORT double to_double(std::string_view s); // strtod rules: leading blanks, longest valid prefix, 0 if none
ZMPLATFORM_EXPORT int to_int(std::string_view s);       // atoi rules
// strtod rules; `used` gets the number of bytes the number took (0 without one).
ZMPLATFORM_EXPORT double to_double(std::string_view s, std::size_t* used);
ZMPLATFORM_EXPORT long long to_int64(std::string_view s);
// A whole number in [low, high] that is the whole text (blanks around it and a sign allowed):
// false for any other text, a number outside the range however long included (`out` untouched).
ZMPLATFORM_EXPORT bool parse_int(std::string_view s, long long low, long long high, long long* out);

// ASCII case helpers (names of sections, keys, databases are compared this way where case-insensitive).
ZMPLATFORM_EXPORT std::string to_lower(std::string_view s);
ZMPLATFORM_EXPORT std::string to_upper(std::string_view s);
ZMPLATFORM_EXPORT bool iequals(std::string_view a, std::string_view b);
ZMPLATFORM_EXPORT std::string trim(std::string_view s); // blanks, tabs, CR, LF at both ends

// Windows MulDiv: a * b / c rounded half away from zero, -1 when c == 0 or on overflow.
ZMPLATFORM_EXPORT int MulDiv(int a, int b, int c);

} // namespace platform::text
