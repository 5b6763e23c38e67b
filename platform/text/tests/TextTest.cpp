#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

using namespace platform::text;

TEST(Text, Gb18030FileFallback) {
    const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87 A\xE2\x82\xAC"; // Chinese text, " A", euro
    const std::string gb = "\xD6\xD0\xCE\xC4 A\xA2\xE3";
    EXPECT_EQ(gb18030_to_utf8(gb), utf8);
    // A file text that is not valid UTF-8 is taken as GB18030; valid UTF-8 stays as it is.
    EXPECT_EQ(from_file_text(gb), utf8);
    EXPECT_EQ(from_file_text(utf8), utf8);
    // Four-byte GB18030 characters (outside the two-byte range) convert too.
    EXPECT_EQ(gb18030_to_utf8("\x94\x39\xFC\x36"), "\xF0\x9F\x98\x80");
    // Bytes that do not convert become U+FFFD and the rest still converts.
    EXPECT_EQ(gb18030_to_utf8("a\xFF"
                              "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(gb18030_to_utf8("a\xD6"), "a\xEF\xBF\xBD");
}

// A text converted chunk by chunk, in chunks cut anywhere (inside two- and four-byte characters
// and bad bytes too), gives what the whole text gives.
TEST(Text, Gb18030InChunks) {
    const std::string gb = std::string("\xD6\xD0\x94\x39\xFC\x36 a\xFF\x81\x30\x81z\xD6\xD0\xA2\xE3\x81\x30", 19);
    const std::string whole = gb18030_to_utf8(gb);
    for (std::size_t chunk = 1; chunk <= gb.size(); ++chunk) {
        std::string out, carried;
        for (std::size_t at = 0; at < gb.size(); at += chunk) {
            carried += gb.substr(at, chunk);
            const bool last = at + chunk >= gb.size();
            carried.erase(0, code_page_to_utf8_part("GB18030", carried, last, out));
        }
        EXPECT_EQ(out, whole) << chunk;
        EXPECT_TRUE(carried.empty()) << chunk;
    }
}

// Code page 936 as Windows writes it: two bytes for a character of the code page, "?" for any
// other, never a GB18030 four-byte form.
TEST(Text, Cp936Bytes) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"", ""},
        {"AZ 09~\x7F", "AZ 09~\x7F"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"}, // Chinese text
        {"\xE2\x82\xAC", "\x80"},                         // euro: one byte
        {"\xC3\xA9\xC3\xBC", "\xA8\xA6\xA8\xB9"},         // e acute, u umlaut: in the code page
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr??e"}, // o umlaut, sharp s: outside it
        {"1\xC3\x88"
         "2",
         "1?2"},                     // E grave
        {"\xF0\x9F\x98\x80!", "?!"}, // outside the Basic Multilingual Plane
        {"\xEE\x80\x80", "?"},       // private use
        {"a\xC3"
         "b",
         "a?b"}, // not UTF-8
        {"\xFF\xFE", "??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_cp936(c.utf8), c.bytes) << c.utf8;
        // Whole when no character became "?".
        bool whole = false;
        EXPECT_EQ(utf8_to_cp936(c.utf8, &whole), c.bytes) << c.utf8;
        EXPECT_EQ(whole, std::string(c.bytes).find('?') == std::string::npos) << c.utf8;
    }
    // Whatever the text, no byte of 0x30-0x39 follows a lead byte: digit filters see no digits
    // that the text does not hold.
    const std::string mixed = utf8_to_cp936("\xC3\x88\xC3\xB6\xE2\x84\x96\xE4\xB8\xAD");
    EXPECT_EQ(mixed.find_first_of("0123456789"), std::string::npos) << mixed;
}

TEST(Text, AsciiTakenEightBytesAtATime) {
    // A byte of 0x80 or above is found wherever it stands, in a word of eight or in the tail,
    // and nothing beyond the text is read.
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, '\x7F');
        EXPECT_TRUE(is_ascii(plain)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = plain;
            text[at] = '\x80';
            EXPECT_FALSE(is_ascii(text)) << length << " " << at;
        }
    }
    const std::string framed = "\xFF"
                               "abcdefghi"
                               "\xFF";
    EXPECT_TRUE(is_ascii(std::string_view(framed).substr(1, 9)));
    EXPECT_EQ(utf8_to_cp936("abcdefgh\xC3\xA9"), "abcdefgh\xA8\xA6");
}

TEST(Text, Utf8Validity) {
    struct Case {
        std::string s;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xD6\xD0\xCE\xC4", false},
        // Long ASCII runs around the characters and bad bytes, at every alignment.
        {"0123456789abcdef\xC3\xA9"
         "0123456789",
         true},
        {"0123456789abcdef\xC3"
         "0123456789",
         false},
        {"0123456\xF0\x9F\x98\x80"
         "89abcdef",
         true},
        {"0123456789abcde\xC3", false},
        {"01234567\xD6\xD0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.s), c.valid) << c.s;
}

TEST(Text, Utf16) {
    const std::string s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::u16string w = utf8_to_utf16(s);
    EXPECT_EQ(w, (std::u16string{u'a', u'\x00E9', u'\x4E2D', char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(utf16_to_utf8(w), s);
    EXPECT_EQ(utf16_to_utf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx");
}

// Texts of every script count no character out of place; controls, bytes that are not UTF-8 and
// characters no text holds are counted.
TEST(Text, MarksOfText) {
    auto marks = [](std::string_view s) {
        const TextMarks m = text_marks(s);
        return std::vector<std::size_t>{m.characters,  m.controls,   m.undecodable,
                                        m.private_use, m.unassigned, m.line_ends};
    };
    EXPECT_EQ(marks("北京, שלום, مرحبا, Καλημέρα, Привет, नमस्ते, สวัสดี, 한국어, ｶﾀｶﾅ, "
                    "📦👍🏽🇨🇭\t\f\v\r\n"
                    "\xE2\x80\x8F\xEF\xBB\xBF"), // right-to-left mark, zero-width no-break space
              (std::vector<std::size_t>{74, 0, 0, 0, 0, 2}));
    // NUL, a C0 control, DEL, a C1 control; U+FFFD, a byte that is not UTF-8, private use (BMP and
    // plane 15), unassigned in the BMP, noncharacters (U+FFFF, U+FDD0, U+1FFFE); not counted: a
    // code point unassigned beyond the BMP (U+1FAF9, an emoji of Unicode 15 or later).
    EXPECT_EQ(marks(std::string("\0\x01\x7F\xC2\x85", 5) +
                    "\xEF\xBF\xBD\xFF\xEE\x80\x80\xF3\xB0\x80\x80\xCD\xB8\xEF\xBF\xBF\xEF\xB7\x90"
                    "\xF0\x9F\xBF\xBE\xF0\x9F\xAB\xB9"),
              (std::vector<std::size_t>{13, 4, 2, 2, 4, 0}));
}

// Bytes read in another code page than their own give characters out of place in words: signs
// between letters or in a row, letters of two alphabets in one word. Words of any script, with
// apostrophes, quotation marks and dashes between their letters, emoji and signs beside them, hold
// none.
TEST(Text, CharactersOutOfPlaceInWords) {
    const struct {
        const char* text;
        bool out_of_place;
    } cases[] = {
        {"Zoë Ångström, Zürich, l’été, Straße „Ärger“, «déjà vu», 5 €, 20 °C, ½ kg, m², Paul·la", false},
        {"北京, שלום, مرحبا, Καλημέρα, Привет, 📦 👍🏽 🇨🇭, ｶﾀｶﾅ, A4用紙",
         false},
        {"Anne–Marie, Fragile—handle, d’Orsay, “Zoë”—“Ève”, ——", false},
        {"c½ur", true},       // cœur in ISO-8859-15 read as Windows-1252
        {"–¼", true},         // 名 in Shift-JIS
        {"‚³‚­‚ç", true},     // さくら in Shift-JIS read as Windows-1252
        {"‰¿Ši", true},       // 価格
        {"Dьsseldorf", true}, // Düsseldorf in Windows-1251
        {"Zoλ", true},        // Zoë in Windows-1253
    };
    for (const auto& c : cases) EXPECT_EQ(text_marks(c.text).misplaced > 0, c.out_of_place) << c.text;
    // Chinese, Japanese and Korean characters beside Latin letters are counted apart.
    EXPECT_EQ(text_marks("USB接口, T恤, A4用紙, 北京").cjk_by_latin, 2u);
}

TEST(Text, CutAtCharacterBoundary) {
    const std::string s = "ab\xE4\xB8\xAD"
                          "c"; // a b (3-byte char) c
    struct Case {
        size_t max;
        std::string out;
    } cases[] = {
        {0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab"}, {5, "ab\xE4\xB8\xAD"}, {6, s}, {100, s},
    };
    for (const auto& c : cases) EXPECT_EQ(cut_utf8(s, c.max), c.out) << c.max;
    EXPECT_EQ(utf8_length(s), 4u);
}

TEST(Text, CLocaleFormattingAndParsing) {
    EXPECT_EQ(format("%.1f|%.4d|%s|0x%08x", 2.25, 7, "x", 0x263u), "2.2|0007|x|0x00000263");
    const std::string long_text(1000, 'z');
    EXPECT_EQ(format("%s!", long_text.c_str()), long_text + "!");
    struct D {
        const char* s;
        double v;
    } doubles[] = {
        {"  1.5mm", 1.5}, {"-2e3", -2000}, {"abc", 0}, {"", 0}, {"3,5", 3}, {".25", 0.25},
    };
    for (const auto& d : doubles) EXPECT_DOUBLE_EQ(to_double(d.s), d.v) << d.s;
    struct I {
        const char* s;
        int v;
    } ints[] = {
        {" 42x", 42},
        {"-7", -7},
        {"+3", 3},
        {"x1", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"0x10", 0},
    };
    for (const auto& i : ints) EXPECT_EQ(to_int(i.s), i.v) << i.s;
    EXPECT_EQ(to_int64("12345678901"), 12345678901LL);
    // Plain digits, read without the C library, as it reads them: up to fifteen and beyond.
    for (const char* s : {"0", "007", "8", "999999999999999", "1234567890123456", "98765432109876543210"}) {
        EXPECT_EQ(to_int64(s), std::strtoll(s, nullptr, 10)) << s;
        EXPECT_DOUBLE_EQ(to_double(s), std::strtod(s, nullptr)) << s;
    }
    EXPECT_EQ(to_int64(std::string_view("1234", 2)), 12); // a view of part of a text
}

TEST(Text, WholeNumbersInARange) {
    // Whole texts only, within the range however many digits they have.
    const struct {
        const char* s;
        bool ok;
        long long v;
    } cases[] = {{"12", true, 12},
                 {" 7 ", true, 7},
                 {"+99", true, 99},
                 {"100", false, 0},
                 {"0", false, 0},
                 {"-7", false, 0},
                 {"", false, 0},
                 {"-", false, 0},
                 {"5s", false, 0},
                 {"1.5", false, 0},
                 {"99999999999999999999", false, 0}};
    for (const auto& c : cases) {
        long long v = -1;
        EXPECT_EQ(parse_int(c.s, 1, 99, &v), c.ok) << c.s;
        EXPECT_EQ(v, c.ok ? c.v : -1) << c.s;
    }
    long long v = 0;
    EXPECT_TRUE(parse_int("-9223372036854775808", LLONG_MIN, 0, &v));
    EXPECT_EQ(v, LLONG_MIN);
    std::size_t used = 0;
    EXPECT_DOUBLE_EQ(to_double("12.5mm", &used), 12.5);
    EXPECT_EQ(used, 4u);
    to_double("x", &used);
    EXPECT_EQ(used, 0u);
}

TEST(Text, CaseAndTrim) {
    EXPECT_EQ(to_lower("AbC\xC3\x89"), "abc\xC3\x89");
    EXPECT_EQ(to_upper("0x0000abcd"), "0X0000ABCD");
    EXPECT_TRUE(iequals("Prompt", "pROMPT"));
    EXPECT_FALSE(iequals("Prompt", "Prompts"));
    EXPECT_EQ(trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(trim(" \t "), "");
}

TEST(Text, MulDiv) {
    struct Case {
        int a, b, c, r;
    } cases[] = {
        {10, 96, 72, 13},       {3, 1, 2, 2},
        {-3, 1, 2, -2},         {3, -1, 2, -2},
        {3, 1, -2, -2},         {1, 1, 3, 0},
        {2, 1, 3, 1},           {5, 5, 0, -1},
        {2147483647, 2, 1, -1}, {2147483647, 2147483647, 2147483647, 2147483647},
        {0, 7, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << " " << c.b << " " << c.c;
}
