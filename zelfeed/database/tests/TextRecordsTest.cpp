#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/TextRecords.h"

using namespace zelfeed;
using testsupport::write_file;

namespace {

struct Reading {
    std::vector<std::string> records;
    std::vector<std::vector<std::string>> values;
    std::string failure;
    std::size_t most_held = 0;
    bool operator==(const Reading&) const = default;
};

Reading read_all(const std::string& path, const std::string& separator, std::size_t chunk) {
    Reading out;
    TextRecords file(separator, chunk);
    if (file.open(path)) {
        std::string_view record;
        std::vector<std::string_view> values;
        while (file.next(record, values)) {
            out.records.emplace_back(record);
            out.values.emplace_back(values.begin(), values.end());
            out.most_held = std::max(out.most_held, file.held_bytes());
        }
    }
    out.failure = file.failure();
    return out;
}

std::string utf16le(const std::u16string& text, bool big_endian = false) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(big_endian ? c >> 8 : c & 0xFF);
        bytes += static_cast<char>(big_endian ? c & 0xFF : c >> 8);
    }
    return bytes;
}

std::string utf32(const std::u32string& text, bool big_endian = false) {
    std::string bytes;
    for (char32_t c : text)
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>(c >> (big_endian ? 8 * (3 - k) : 8 * k));
    return bytes;
}

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

// A file of the folder of CSVs in the code pages of desktops (code-pages/make.sh made them).
std::string code_page_file(const std::string& name) {
    return testsupport::read_file(ZM_TEST_DATA "/code-pages/" + name);
}

// UTF-8 text in a code page (iconv's name), as a program of that desktop saves it.
std::string in_code_page(const std::string& utf8, const char* page) {
    const iconv_t cd = iconv_open(page, "UTF-8");
    EXPECT_NE(reinterpret_cast<std::intptr_t>(cd), std::intptr_t(-1)) << page;
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    std::size_t left = utf8.size(), room = out.size();
    EXPECT_NE(iconv(cd, &in, &left, &to, &room), std::size_t(-1)) << utf8 << " in " << page;
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

// The desktop's language, as the environment names it, for the lifetime of the object ("C": none).
class Desktop {
public:
    explicit Desktop(const char* lang) : lang_("LANG", lang) {}

private:
    testsupport::ScopedEnv all_{"LC_ALL", nullptr}, ctype_{"LC_CTYPE", nullptr}, lang_;
};

} // namespace

// Read in pieces of any size (quotes, line ends, separators and characters of every encoding cut
// anywhere), a file gives the records and values it gives read whole.
TEST(TextRecords, PiecesOfAnySizeReadAsTheWholeFile) {
    const Desktop none("C.UTF-8");
    struct Case {
        std::string name, content, separator;
    };
    // GB18030 of two and four bytes (an emoji), after a spreadsheet's names.
    const std::string gb = code_page_file("gb18030.csv") + "\xD5\xC5\xCE\xB0,\x94\x39\xFC\x36\n";
    const Case cases[] = {
        {"plain", "a,b\r\nc,d\n\n\"e\"\nf", ","},
        {"quoted", "\"Smith, John\",\"Line one\r\nLine two\",x\r\n\"Say \"\"cheese\"\"\",\"ab\"cd,e\r\n\"\"\r\n\"",
         ","},
        {"never closed", "\"abc,def\nghi,\"\"jkl\nm,n\n", ","},
        {"final CR", "a,b\r", ","},
        {"two final CRs", "x\r\n\"a\r\r", ","},
        {"long separator", "a^~b^~\"c^~d\"\r\n^~\n^", "^~"},
        {"separator with quotes", "\"a\",\"b\"\r\n\"c\"\nd\",\"e\n", "\",\""},
        {"no separator", "a,b\nc\r\n\"d\"", ""},
        {"UTF-8 with BOM", "\xEF\xBB\xBFname,qty\n\xE8\x8B\xB9\xE6\x9E\x9C,1\n", ","},
        {"GB18030", gb, ","},
        {"GB18030 after ASCII", repeated("ascii,only\n", 40) + gb, ","},
        {"Windows-1252 after ASCII", repeated("ascii,only\n", 40) + code_page_file("windows-1252-prices.csv"), ";"},
        {"Shift-JIS", code_page_file("shift-jis.csv"), ","},
        {"Big5", code_page_file("big5.csv"), ","},
        {"EUC-KR", code_page_file("euc-kr.csv"), ","},
        {"UTF-8 after ASCII", repeated("ascii,only\n", 40) + "\xE5\x90\x8D,\xE2\x82\xAC,\xF0\x9F\x98\x80\n", ","},
        {"UTF-16 LE", "\xFF\xFE" + utf16le(u"\u540D,\"x\r\ny\"\r\n\U0001F600,a\xD800z,\xDC00\r\nend\xD83D") + "\x41",
         ","},
        {"UTF-16 BE",
         "\xFE\xFF" + utf16le(u"\u540D,\"x\r\ny\"\r\n\U0001F600,a\xD800z,\xDC00\r\nend\xD83D", true) + "\x41", ","},
        {"UTF-32 LE",
         "\xFF\xFE" + std::string(2, '\0') + utf32(U"\u540D,\"x\r\ny\"\r\n\U0001F600,a\x110000z\r\nend") + "\x41", ","},
        {"UTF-32 BE",
         std::string(2, '\0') + "\xFE\xFF" + utf32(U"\u540D,\"x\r\ny\"\r\n\U0001F600,a\x110000z\r\nend", true) +
             std::string("\0\x41", 2),
         ","},
        {"quote open over many pieces", "\"" + std::string(300, 'x') + "\n" + repeated("a,b\n", 30), ","},
        {"quote closed far on", "\"" + std::string(300, 'y') + "\n" + std::string(200, 'z') + "\",b\nc,d\n", ","},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = (dir / "data.csv").string();
        write_file(path, c.content);
        Reading whole = read_all(path, c.separator, std::size_t(1) << 20);
        ASSERT_EQ(whole.failure, "") << c.name;
        ASSERT_FALSE(whole.records.empty()) << c.name;
        for (std::size_t chunk : {1, 2, 3, 4, 5, 7, 8, 13, 64}) {
            Reading pieces = read_all(path, c.separator, chunk);
            pieces.most_held = whole.most_held = 0;
            EXPECT_EQ(pieces, whole) << c.name << ", pieces of " << chunk;
        }
    }
}

// What the reader makes of the rules, read in small pieces.
TEST(TextRecords, RecordsAndValues) {
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    write_file(path, "\xEF\xBB\xBF\"Smith, John\",\"a\r\nb\",\"Say \"\"hi\"\"\",\"x\"y\r\nplain,,\r\n\"open,end\r");
    const Reading r = read_all(path, ",", 3);
    EXPECT_EQ(r.records, (std::vector<std::string>{"\"Smith, John\",\"a\r\nb\",\"Say \"\"hi\"\"\",\"x\"y", "plain,,",
                                                   "\"open,end"}));
    EXPECT_EQ(r.values, (std::vector<std::vector<std::string>>{
                            {"Smith, John", "a\nb", "Say \"hi\"", "xy"}, {"plain", "", ""}, {"\"open", "end"}}));

    write_file(path, "\xFF\xFE" + utf16le(u"\u540D,\U0001F600\r\n\xDC00") + "\x41");
    const Reading u = read_all(path, ",", 1);
    EXPECT_EQ(u.values,
              (std::vector<std::vector<std::string>>{{"\xE5\x90\x8D", "\xF0\x9F\x98\x80"}, {"\xEF\xBF\xBD"}}));
}

// A quote that never closes is an ordinary character; it does not make the reader hold the rest of
// the file.
TEST(TextRecords, AQuoteNeverClosedHoldsNoMoreThanItsRecord) {
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    write_file(path, "\"id,name\n" + repeated("1234567,some name\n", 20000));
    const Reading r = read_all(path, ",", 4096);
    ASSERT_EQ(r.records.size(), 20001u);
    EXPECT_EQ(r.values[0], (std::vector<std::string>{"\"id", "name"}));
    EXPECT_EQ(r.values[20000], (std::vector<std::string>{"1234567", "some name"}));
    EXPECT_LT(r.most_held, 64u * 1024) << "of a file of " << 18 * 20000 << " bytes";
}

// The reasons a file is refused for.
const std::string kNotText = "it is not a text file but binary data, such as a workbook";
const std::string kUnmarked =
    "it is UTF-16 text without a byte-order mark; save it as UTF-8, or as UTF-16 with its mark";
const std::string kNoCodePage =
    "it is not text in UTF-8, nor in a code page that can be told from its bytes; save it as UTF-8";
const std::string kLatin1Or15 =
    "it is in ISO-8859-1 or ISO-8859-15, which its bytes do not tell apart; save it as UTF-8";

// A file that is not text is refused with the reason, unread: by its signature where it has a
// common one (a workbook named ".csv", a ZIP package, a gzip or xz archive, a picture, a PDF
// document, a program), otherwise by what its bytes are (UTF-16 without its byte-order mark,
// binary data, bytes that no code page read tells, light-grey pictures among them). Text with
// stray control characters, texts in many scripts as a spreadsheet program writes them (UTF-8,
// GB18030, UTF-16 with its mark), UTF-8 of any code points (private use, emoji newer than the
// character tables) and UTF-16 and UTF-32 text with its mark, either way round, are read.
TEST(TextRecords, AFileThatIsNotTextIsRefusedWithTheReason) {
    const Desktop none("C.UTF-8");
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    std::string program = "\x7F"
                          "ELF\x02\x01\x01";
    for (int i = 0; i < 64; ++i) program += std::string("\0\0\0\x02\0>\0\x01", 8) + "code";
    std::string bitmap = "BM" + std::string("\x36\x03\0\0\0\0\0\0\x36\0\0\0", 12);
    bitmap.resize(822, '\xFF'); // white pixels: no control characters
    auto data = [](const char* name) { return testsupport::read_file(std::string(ZM_TEST_DATA "/") + name); };
    // The head of a font of the desktop's.
    auto font = [](const char* file) { return testsupport::read_file(file).substr(0, 16384); };
    // Light-grey pictures of 128 x 128 pixels: PGM, PPM, TGA (its header holds zeros) and raw.
    const std::string grey(16384, '\xB4');
    const std::string tga = std::string("\0\0\3\0\0\0\0\0\0\0\0\0\x80\0\x80\0\x08\0", 18) + grey;
    // Icons of an icon font (private use) and emoji of Unicode 15, in UTF-8 and in UTF-16 with its mark.
    const std::string icons = "Icon,Name\n\xEF\x80\x80,Home\n\xEF\x80\x81,Phone\n\xEF\x80\x82,Mail\n";
    const std::string emoji = "Emoji,Name\n\xF0\x9F\xAB\xA8,shaking face\n\xF0\x9F\xA9\xB7,pink heart\n";
    const std::pair<std::string, std::string> cases[] = {
        {data("excel4.xls"), kNotText},
        {data("excel4.xlsx"), kNotText},
        {data("gzip-named.csv"), "it is a gzip archive, not text"},
        {data("photo.png"), "it is a PNG picture, not text"},
        {data("empty.pdf"), "it is a PDF document, not text"},
        {bitmap, "it is a BMP picture, not text"},
        {"\xFF\xD8\xFF\xE0" + std::string(60, 'j'), "it is a JPEG picture, not text"},
        {"BZh91AY&SY" + std::string(60, 'b'), "it is a bzip2 archive, not text"},
        {program, "it is a program, not text"},
        {"\xEF\xBB\xBF" + program, "it is a program, not text"},
        {std::string(1000, '\x01'), kNotText},
        // Files of Debian's tools: archives and compressed text, pictures, a sound, fonts.
        {data("binary/table.csv.zst"), kNotText},
        {data("binary/table.csv.lz4"), kNotText},
        {data("binary/table.csv.lzma"), kNotText},
        {data("binary/table.tar"), kNotText},
        {data("binary/rose.webp"), kNotText},
        {data("binary/rose.tif"), kNotText},
        {data("binary/rose.jp2"), kNotText},
        {data("binary/rose.pcx"), kNotText},
        {data("binary/rose.tga"), kNoCodePage},
        {data("binary/rose.ppm"), kNoCodePage},
        {data("binary/tone.mp3"), kNotText},
        {data("binary/face.woff2"), kNotText},
        {font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), kNotText},
        {font("/usr/share/fonts/opentype/urw-base35/C059-Roman.otf"), kNotText},
        {"\xFF\xFE" + data("binary/table.csv.zst"), kNotText},
        {"P5\n128 128\n255\n" + grey, kNoCodePage},
        {"P6\n128 128\n255\n" + grey + grey + grey, kNoCodePage},
        {tga, kNoCodePage},
        {grey, kNoCodePage},
        {data("utf16le-no-bom-chinese.csv"), kUnmarked},
        {data("utf16le-no-mark-long-cjk.csv"), kUnmarked},
        {utf16le(u"id,name\r\n1,Zo\u00EB\r\n"), kUnmarked},
        {utf16le(u"id,name\r\n1,Zo\u00EB\r\n", true), kUnmarked},
        {std::string("id,name\n1,a\0b\n2,\x01\x02\n", 19), ""},
        {"BMW,Bayern\nBZh,x\n", ""},
        {"\xFF\xFE" + utf16le(u"id,name\r\n1,Zo\u00EB\r\n"), ""},
        {"\xFE\xFF" + utf16le(u"id,name\r\n1,Zo\u00EB\r\n", true), ""},
        {data("utf32le-with-bom.csv"), ""},
        {std::string("\0\0\xFE\xFF", 4) + utf32(U"id,name\r\n1,Zo\u00EB\r\n", true), ""},
        {data("scripts-utf8.csv"), ""},
        {data("scripts-gb18030.csv"), ""},
        {data("scripts-utf16.csv"), ""},
        {icons, ""},
        {emoji, ""},
        {"\xFF\xFE" + utf16le(u"Icon,Name\r\n\uF000,Home\r\n\uF001,Phone\r\n\uF002,Mail\r\n"), ""},
    };
    for (const auto& [content, failure] : cases) {
        write_file(path, content);
        const Reading r = read_all(path, ",", 64);
        EXPECT_EQ(r.failure, failure) << testing::PrintToString(content.substr(0, 16));
        EXPECT_EQ(r.records.empty(), !failure.empty());
    }
    // UTF-16 BE and UTF-32 LE with their marks read as the same text in UTF-8.
    EXPECT_EQ(read_all(ZM_TEST_DATA "/utf16be-with-bom.csv", ",", 64).values,
              (std::vector<std::vector<std::string>>{{"Name", "City"}, {"M\xC3\xBCller", "K\xC3\xB6ln"}}));
    EXPECT_EQ(read_all(ZM_TEST_DATA "/utf32le-with-bom.csv", ",", 64).values,
              (std::vector<std::vector<std::string>>{{"id", "name"}, {"1", "Alpha"}, {"2", "Beta"}}));
    // A spreadsheet program's texts in many scripts read the same in each encoding it wrote.
    const Reading utf8 = read_all(ZM_TEST_DATA "/scripts-utf8.csv", ",", 64);
    ASSERT_EQ(utf8.values.size(), 9u);
    EXPECT_EQ(utf8.values[1], (std::vector<std::string>{"1", "Chinese", "北京市朝阳区, 螺丝 M6"}));
    EXPECT_EQ(utf8.values[8], (std::vector<std::string>{"8", "Emoji", "📦 👍🏽 🇨🇭"}));
    for (const char* file : {"/scripts-gb18030.csv", "/scripts-utf16.csv"})
        EXPECT_EQ(read_all(ZM_TEST_DATA + std::string(file), ",", 64).values, utf8.values) << file;
    // Private use and emoji newer than the character tables come through as they are.
    write_file(path, icons);
    EXPECT_EQ(read_all(path, ",", 64).values[1], (std::vector<std::string>{"\xEF\x80\x80", "Home"}));
    write_file(path, emoji);
    EXPECT_EQ(read_all(path, ",", 64).values[1], (std::vector<std::string>{"\xF0\x9F\xAB\xA8", "shaking face"}));
}

// With no desktop language (C): CSVs as the spreadsheet programs of desktops save them, in their
// code pages (made by iconv from the words of the ".txt" beside each): each reads as its words, or
// is refused with the reason
// where its bytes cannot tell its code page (a few Chinese words among ASCII). A code page judged
// on the start of a file holds for the rest: a file whose later bytes are not characters of it, or
// hold one where ISO-8859-1 and ISO-8859-15 differ, is refused, and a mark of UTF-8 before bytes
// that are not UTF-8 is no UTF-8.
TEST(TextRecords, TextInTheCodePagesOfDesktopsReadsAsItsWords) {
    const Desktop none("C.UTF-8");
    struct Case {
        std::string name, separator, failure;
    };
    const Case cases[] = {
        {"windows-1252", ",", ""},
        {"windows-1252-prices", ";", ""},
        {"windows-1252-long", ",", ""},
        {"iso-8859-1", ",", ""},
        {"iso-8859-15", ",", ""},
        {"shift-jis", ",", ""},
        {"euc-kr", ",", ""},
        {"windows-1251", ",", ""},
        {"windows-1253", ",", ""},
        {"windows-1255", ",", ""},
        {"big5", ",", ""},
        {"gb18030", ",", ""},
        // No detector tells ISO-8859-1 (Windows-1252 without its characters at 0x80-0x9F) from
        // ISO-8859-15 where the file holds one of the bytes they differ at: ½ or œ.
        {"windows-1252-half", ",", kLatin1Or15},
        {"iso-8859-15-menu", ",", kLatin1Or15},
    };
    for (const Case& c : cases) {
        const Reading r = read_all(ZM_TEST_DATA "/code-pages/" + c.name + ".csv", c.separator, 5);
        EXPECT_EQ(r.failure, c.failure) << c.name;
        if (!c.failure.empty()) continue;
        const Reading words = read_all(ZM_TEST_DATA "/code-pages/" + c.name + ".txt", c.separator, 5);
        ASSERT_EQ(words.failure, "") << c.name;
        EXPECT_EQ(r.values, words.values) << c.name;
    }
    EXPECT_EQ(read_all(ZM_TEST_DATA "/code-pages/windows-1252.csv", ",", 64).values[1],
              (std::vector<std::string>{"1", "Zoë Ångström", "Zürich"}));
    EXPECT_EQ(read_all(ZM_TEST_DATA "/code-pages/shift-jis.csv", ",", 64).values[1],
              (std::vector<std::string>{"1", "山田太郎", "東京"}));

    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    // Russian text as Windows' Cyrillic code page stores it, many lines of it.
    std::string cyrillic;
    for (int i = 0; i < 40; ++i)
        cyrillic += std::to_string(i) + ",\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0,\xFF\xF9\xE8\xEA\r\n";
    write_file(path, cyrillic);
    EXPECT_EQ(read_all(path, ",", 64).values[39], (std::vector<std::string>{"39", "Привет мир", "ящик"}));
    // A few Chinese, Japanese or Korean words among ASCII, which a detector takes for Western or
    // Cyrillic letters or cannot name: the choice is open.
    for (const std::string& few :
         {std::string("id,code,name\n1,A100,Bolt\n2,A200,\xD5\xC5\xCE\xB0\n"), // 张伟
          std::string("\xC3\xFB\xB3\xC6,\xCA\xFD\xC1\xBF\n\xC6\xBB\xB9\xFB,") + std::string(60, 'x'),
          std::string("id,name\n1,\xB1\xE8\xC3\xB6\xBC\xF6\n"), // 김철수
          // Japanese and Chinese (Big5) words the detector names Windows-1252 for: they would read
          // as signs within words (‚³‚­‚ç, ‰¿Ši, ¥x¥_) or as letters (ƒpƒ“).
          std::string("id,code,name\r\n1,A112,\x82\xB3\x82\xAD\x82\xE7\r\n2,B951,Item 0\r\n3,B703,Item 1\r\n"),
          std::string("id,code,name\r\n1,A376,\x89\xBF\x8Ai\r\n2,B813,Item 0\r\n3,B780,Item 1\r\n"),
          std::string("id,code,name\r\n1,A908,\x83p\x83\x93\r\n2,B188,Item 0\r\n3,B920,Item 1\r\n"),
          std::string("id,code,name\r\n1,A118,\xA5x\xA5_\r\n2,A850,\xBBO\xC6W\r\n3,B626,Item 0\r\n"),
          std::string("id,code,name\r\n1,A618,\xC2\xC5\r\n2,A786,\xAAL\r\n3,A388,\xB7s\xA6\xCB\r\n")}) {
        write_file(path, few);
        EXPECT_EQ(read_all(path, ",", 64).failure, kNoCodePage) << testing::PrintToString(few);
    }
    // Beyond what the detector reads: a byte Windows-1252 lacks, a pair Shift-JIS lacks, a ½.
    const std::string filler = repeated("1,plain text\r\n", 6000);
    const std::pair<std::string, std::string> later[] = {
        {code_page_file("windows-1252.csv") + filler + "2,\x81\r\n", kNoCodePage},
        {code_page_file("shift-jis.csv") + filler + "2,\x85\x40\r\n", kNoCodePage},
        {code_page_file("windows-1252.csv") + filler + "2,1\xBD\r\n", kLatin1Or15},
        {code_page_file("windows-1252.csv") + filler + "2,Gr\xFC\xDF\x65\r\n", ""},
        {"\xEF\xBB\xBF" + code_page_file("gb18030.csv"),
         "it begins with the byte-order mark of UTF-8 but is not UTF-8 text; save it as UTF-8"},
    };
    for (const auto& [content, failure] : later) {
        write_file(path, content);
        const Reading r = read_all(path, ",", 4096);
        EXPECT_EQ(r.failure, failure) << testing::PrintToString(content.substr(content.size() - 8));
        if (failure.empty()) {
            EXPECT_EQ(r.values.back(), (std::vector<std::string>{"2", "Grüße"}));
        }
    }
}

// The older rules take a whole character off each end of a line cut at the separator between
// quotes, never a byte of one: here U+FFFD, which a byte that no text holds reads as.
TEST(TextRecords, TheOlderRulesTakeOffCharactersNotBytes) {
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    write_file(path, testsupport::read_file(ZM_TEST_DATA "/old-rule-half-character.txt"));
    EXPECT_EQ(read_all(path, "\",\"", 3).values, (std::vector<std::vector<std::string>>{{"e", ""}}));
    write_file(path, "\xF0\x9F\x98\x80"
                     "a\"\",\"\"b\xE2\x82\xAC\n\xC3\xA9\"\",\"\"\xC3\xA9\n");
    EXPECT_EQ(read_all(path, "\",\"", 3).values, (std::vector<std::vector<std::string>>{{"a", "b"}, {"", ""}}));
}

// Text without a mark is read in the ANSI code page of the desktop's language or its ISO-8859 part,
// whatever neighbouring code page of its script the detector names; in the code page the detector
// names where that is of another script, or the ISO-8859 part where the text holds bytes at which
// the two differ; a few Chinese, Japanese or Korean words that read as words of two scripts in the
// desktop's language, else they are refused. Each file as a program of that desktop saved it, in
// its code page, read as its words.
TEST(TextRecords, TextWithoutAMarkReadsInTheCodePageOfTheDesktop) {
    struct Case {
        const char* file;
        const char* page; // the file's code page, "" where it is refused
        const char* lang;
    };
    const Case cases[] = {
        // A desktop's own code page, whatever neighbour the detector names.
        {"danish-cp1252", "WINDOWS-1252", "da_DK.UTF-8"},
        {"cp1252-dashes-in-words", "WINDOWS-1252", "fr_FR.UTF-8"},
        {"windows-1252", "WINDOWS-1252", "en_US.UTF-8"},
        {"windows-1252-half", "WINDOWS-1252", "de_DE.UTF-8"},
        {"polish-cp1250", "WINDOWS-1250", "pl_PL.UTF-8"},
        {"windows-1251", "WINDOWS-1251", "ru_RU.UTF-8"},
        {"windows-1253", "WINDOWS-1253", "el_GR.UTF-8"},
        {"windows-1254", "WINDOWS-1254", "tr_TR.UTF-8"},
        {"windows-1255", "WINDOWS-1255", "he_IL.UTF-8"},
        {"windows-1256", "WINDOWS-1256", "ar_EG.UTF-8"},
        {"lithuanian-cp1257", "WINDOWS-1257", "lt_LT.UTF-8"},
        {"windows-1258", "WINDOWS-1258", "vi_VN.UTF-8"},
        {"cp874", "CP874", "th_TH.UTF-8"},
        {"shift-jis", "CP932", "ja_JP.UTF-8"},
        {"gb18030", "GB18030", "zh_CN.UTF-8"},
        {"gb18030-long-description", "GB18030", "zh_CN.UTF-8"},
        {"euc-kr", "CP949", "ko_KR.UTF-8"},
        {"big5", "CP950", "zh_TW.UTF-8"},
        // Its ISO-8859 part where the detector names it for bytes at which the two differ.
        {"french-iso-8859-15", "ISO-8859-15", "fr_FR.UTF-8"},
        {"iso-8859-15-menu", "ISO-8859-15", "fr_FR.UTF-8"},
        {"polish-iso-8859-2", "ISO-8859-2", "pl_PL.UTF-8"},
        // Another script than the desktop's: the detector's code page.
        {"windows-1251", "WINDOWS-1251", "en_GB.UTF-8"},
        {"windows-1253", "WINDOWS-1253", "de_DE.UTF-8"},
        {"windows-1252", "WINDOWS-1252", "ru_RU.UTF-8"},
        {"gb18030-long-description", "GB18030", "en_US.UTF-8"},
        {"gb18030", "GB18030", "en_US.UTF-8"}, // characters that are no everyday Korean or Japanese
        {"shift-jis", "CP932", "fr_FR.UTF-8"},
        // Words of two scripts: the desktop's language chooses, else the file is refused.
        {"japanese-euc-jp", "EUC-JP", "ja_JP.UTF-8"},
        {"korean-euc-kr", "CP949", "ko_KR.UTF-8"},
        {"japanese-euc-jp", "", "en_US.UTF-8"},
        {"korean-euc-kr", "", "de_DE.UTF-8"},
        // With no desktop language the detector alone.
        {"windows-1251", "WINDOWS-1251", "C"},
        {"cp1252-dashes-in-words", "WINDOWS-1252", "POSIX"},
        {"lithuanian-cp1257", "WINDOWS-1257", "C.UTF-8"},
    };
    testsupport::TempDir dir;
    const std::string words = (dir / "words.csv").string();
    for (const Case& c : cases) {
        const Desktop desktop(c.lang);
        const std::string bytes = code_page_file(std::string(c.file) + ".csv");
        const Reading r = read_all(ZM_TEST_DATA "/code-pages/" + std::string(c.file) + ".csv", ",", 7);
        const std::string what = std::string(c.file) + " on " + c.lang;
        if (*c.page == '\0') {
            EXPECT_EQ(r.failure, kNoCodePage) << what;
            continue;
        }
        ASSERT_EQ(r.failure, "") << what;
        std::string text;
        platform::text::code_page_to_utf8_part(c.page, bytes, true, text);
        write_file(words, text);
        const Reading expected = read_all(words, ",", 7);
        ASSERT_EQ(expected.failure, "") << what;
        EXPECT_EQ(r.values, expected.values) << what;
    }
    // The words the detector alone took for others.
    const Desktop danish("da_DK.UTF-8");
    EXPECT_EQ(read_all(ZM_TEST_DATA "/code-pages/danish-cp1252.csv", ",", 64).values[7][1], "Vøjremose Ørni");
    const Desktop polish("pl_PL.UTF-8");
    EXPECT_EQ(read_all(ZM_TEST_DATA "/code-pages/polish-cp1250.csv", ",", 64).values[1][1], "Łódź");
    EXPECT_EQ(read_all(ZM_TEST_DATA "/code-pages/polish-iso-8859-2.csv", ",", 64).values[1][2], "ul. Bryś 117");
}

// Pictures are refused on every desktop, in whichever code page their bytes would decode, while a
// long run of characters of the code page is text; what the judge reads at open is the start of
// the file, the rest is checked as it is read.
TEST(TextRecords, PicturesAreRefusedOnEveryDesktopAndTheRestIsCheckedAsItIsRead) {
    auto data = [](const char* name) { return testsupport::read_file(std::string(ZM_TEST_DATA "/") + name); };
    const std::string grey(16384, '\xB4');
    const std::string pictures[] = {data("binary/rose.tga"), data("binary/rose.ppm"), "P5\n128 128\n255\n" + grey,
                                    grey};
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string();
    for (const char* lang : {"C", "en_US.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", "el_GR.UTF-8", "ja_JP.UTF-8",
                             "zh_CN.UTF-8", "ko_KR.UTF-8", "zh_TW.UTF-8", "th_TH.UTF-8", "vi_VN.UTF-8"}) {
        const Desktop desktop(lang);
        for (const std::string& picture : pictures) {
            write_file(path, picture);
            const Reading r = read_all(path, ",", 4096);
            EXPECT_NE(r.failure, "") << lang << " " << testing::PrintToString(picture.substr(0, 8));
            EXPECT_TRUE(r.records.empty()) << lang;
        }
    }
    // Beyond what the judge reads: ASCII, then a byte that is no character of the code page judged
    // on the first bytes beyond ASCII, or that is the first of them.
    const Desktop german("de_DE.UTF-8");
    const std::string ascii = repeated("1,plain text\r\n", 40000);
    const std::pair<std::string, std::string> later[] = {
        {ascii + "2,Gr\xFC\xDF\x65\r\n", ""},
        {ascii + "2,Gr\xC3\xBC\xC3\x9F\x65\r\n", ""},
        {"2,Gr\xC3\xBC\xC3\x9F\x65\r\n" + ascii + "2,Gr\xFC\xDF\x65\r\n", kNoCodePage},
        {code_page_file("windows-1252.csv") + ascii + "2,\x81\r\n", kNoCodePage},
        {ascii + grey, kNoCodePage},
    };
    for (const auto& [content, failure] : later) {
        write_file(path, content);
        const Reading r = read_all(path, ",", 4096);
        EXPECT_EQ(r.failure, failure) << testing::PrintToString(content.substr(content.size() - 8));
        if (failure.empty()) {
            EXPECT_EQ(r.values.back(), (std::vector<std::string>{"2", "Grüße"}));
        }
    }
}

// A file in its desktop's own code page reads right on that desktop, however short: lists of one to
// three records of real words (names and towns) in the languages of desktops, each written in the
// ANSI code page Windows gives its language (and KOI8-R and ISO-8859-2 on their desktops, EUC-JP on
// a Japanese one), read as those words; and Cyrillic, Western and Greek lists read right on a
// desktop of another script, as they did.
TEST(TextRecords, AShortListInItsDesktopsCodePageReadsAsItsWords) {
    struct Case {
        const char* lang;
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"zh_TW.UTF-8", "CP950", "1,陳美玲,臺北市\n2,張瑋婷,新竹縣\n3,林志豪,高雄市\n"},
        {"zh_TW.UTF-8", "CP950", "1,黃淑芬,臺中市\n"},
        {"zh_CN.UTF-8", "GB18030", "1,王秀英,北京市\n2,张昊,广州市\n"},
        {"ja_JP.UTF-8", "CP932", "1,山田太郎,東京都\n2,高橋翔,札幌市\n"},
        {"ja_JP.UTF-8", "CP932", "1,佐藤花子,大阪市\n"},
        {"ja_JP.UTF-8", "EUC-JP", "1,吉田さくら,広島市\n2,コーヒー豆,東京\n"},
        {"ko_KR.UTF-8", "CP949", "1,김민준,서울\n2,이서연,부산\n3,박지훈,대구\n"},
        {"ko_KR.UTF-8", "CP949", "1,최지우,인천\n"},
        {"uk_UA.UTF-8", "WINDOWS-1251", "1,Олена Коваленко,Київ\n2,Iрина Бондар,Львiв\n3,Андрій Шевченко,Харкiв\n"},
        {"ru_RU.UTF-8", "WINDOWS-1251", "1,Щука,Москва\n2,Мёд,Орёл\n"},
        {"ru_RU.UTF-8", "KOI8-R", "1,Иван Петров,Москва\n2,Анна Смирнова,Казань\n"},
        {"ru_RU.UTF-8", "KOI8-R", "1,Щука,Пермь\n"},
        {"bg_BG.UTF-8", "WINDOWS-1251", "1,Иван Георгиев,София\n"},
        {"th_TH.UTF-8", "CP874", "1,สมชาย ใจดี,เชียงใหม่\n2,ไก่,ตรัง\n"},
        {"he_IL.UTF-8", "WINDOWS-1255", "1,דוד כהן,תל אביב\n2,מים,חיפה\n"},
        {"ar_EG.UTF-8", "WINDOWS-1256", "1,محمد أحمد,القاهرة\n2,فاطمة علي,الإسكندرية\n"},
        {"el_GR.UTF-8", "WINDOWS-1253", "1,Γιώργος Παπαδόπουλος,Αθήνα\n2,Μαρία,Πάτρα\n"},
        {"tr_TR.UTF-8", "WINDOWS-1254", "1,Üzüm,Ankara\n2,Ayşe Yılmaz,İstanbul\n"},
        {"pl_PL.UTF-8", "WINDOWS-1250", "1,Mąka,Toruń\n2,Zoltán Kovács,Łódź\n"},
        {"pl_PL.UTF-8", "ISO-8859-2", "1,Źródło,Bryś\n2,Świętość,Łódź\n"},
        {"cs_CZ.UTF-8", "WINDOWS-1250", "1,Jiří Dvořák,Brno\n2,Šárka Nováková,Plzeň\n"},
        {"hu_HU.UTF-8", "WINDOWS-1250", "1,Kovács Péter,Győr\n2,Szőke Anna,Pécs\n"},
        {"ro_RO.UTF-8", "WINDOWS-1250", "1,Ştefan Popescu,Iaşi\n"},
        {"vi_VN.UTF-8", "WINDOWS-1258", "1,Nguyễn Văn An,Hà Nội\n2,Trần Thị Bình,Đà Nẵng\n"},
        {"lt_LT.UTF-8", "WINDOWS-1257", "1,Jonas Žukauskas,Šiauliai\n2,Ąžuolas,Kėdainiai\n"},
        {"de_DE.UTF-8", "WINDOWS-1252", "1,Jürgen Müller,Köln\n2,Grüße,Straße\n"},
        {"fr_FR.UTF-8", "WINDOWS-1252", "1,Hélène Lefèvre,Besançon\n2,Bœuf,Nîmes\n"},
        {"es_ES.UTF-8", "WINDOWS-1252", "1,José Núñez,Córdoba\n2,¿Qué?,Logroño\n"},
        {"da_DK.UTF-8", "WINDOWS-1252", "1,Søren Kierkegaard,Ærøskøbing\n"},
        {"fil_PH.UTF-8", "WINDOWS-1252", "1,Niño Dela Cruz,Parañaque\n"},
        // Read right from another desktop, in the page the detector names or one of its script.
        {"en_US.UTF-8", "WINDOWS-1251", "1,Иван Петров,Москва\n2,Анна Смирнова,Казань\n"},
        {"en_US.UTF-8", "WINDOWS-1251", "1,ингушский,Южный Судан\n"}, // "MAC-CYRILLIC"
        {"ru_RU.UTF-8", "WINDOWS-1252", "1,Jürgen Müller,Köln\n2,Zoë Ångström,Malmö\n"},
        {"de_DE.UTF-8", "WINDOWS-1253", "1,Γιώργος Παπαδόπουλος,Αθήνα\n"},
        // Read as Greek, every letter a Greek one, but for ς inside words (т).
        {"el_GR.UTF-8", "WINDOWS-1251", "1,Иван Петров,Москва\n2,Ольга,Санкт-Петербург\n"},
    };
    testsupport::TempDir dir;
    const std::string path = (dir / "data.csv").string(), words = (dir / "words.csv").string();
    for (const Case& c : cases) {
        const Desktop desktop(c.lang);
        write_file(path, in_code_page(c.text, c.page));
        write_file(words, c.text);
        const Reading r = read_all(path, ",", 7);
        EXPECT_EQ(r.failure, "") << c.text << " in " << c.page << " on " << c.lang;
        EXPECT_EQ(r.values, read_all(words, ",", 7).values) << c.text << " in " << c.page << " on " << c.lang;
    }
}

// The reproductions of files read wrong or refused on their own desktops, each read as the file
// decoded by its own code page; Korean in EUC-KR on a Japanese desktop, whose few words read as
// Japanese words as well, is refused.
TEST(TextRecords, FilesOfTheirDesktopsReadAsTheirCodePageReadsThem) {
    struct Case {
        const char* file;
        const char* page; // the file's code page, "" where it is refused
        const char* lang;
        const char* separator;
    };
    const Case cases[] = {
        {"koi8-r-on-a-russian-desktop", "KOI8-R", "ru_RU.UTF-8", ","},
        {"russian-cp1251-read-as-greek", "WINDOWS-1251", "ru_RU.UTF-8", ","},
        {"thai-cp874-read-as-greek", "CP874", "th_TH.UTF-8", ","},
        {"hebrew-one-word", "WINDOWS-1255", "he_IL.UTF-8", ";"},
        {"polish-cp1250-read-as-iso-8859-2", "WINDOWS-1250", "pl_PL.UTF-8", ","},
        {"polish-short-iso-8859-2", "ISO-8859-2", "pl_PL.UTF-8", ";"},
        {"euc-jp-on-a-japanese-desktop", "EUC-JP", "ja_JP.UTF-8", ","},
        {"euc-kr-on-a-japanese-desktop", "", "ja_JP.UTF-8", ","},
        {"cp1251-latin-i-in-words", "WINDOWS-1251", "uk_UA.UTF-8", ","},
        {"cp1251-latin-i-in-words", "WINDOWS-1251", "ru_RU.UTF-8", ","},
        {"cp1251-latin-i-in-words", "WINDOWS-1251", "C.UTF-8", ","},
        {"turkish-cp1254-refused", "WINDOWS-1254", "tr_TR.UTF-8", ","},
        {"thai-cp874-refused", "CP874", "th_TH.UTF-8", ","},
        {"german-one-line", "WINDOWS-1252", "de_DE.UTF-8", ";"},
        // Read right from another desktop: a Western list on a Greek desktop.
        {"windows-1252", "WINDOWS-1252", "el_GR.UTF-8", ","},
    };
    testsupport::TempDir dir;
    const std::string words = (dir / "words.csv").string();
    for (const Case& c : cases) {
        const Desktop desktop(c.lang);
        const std::string what = std::string(c.file) + " on " + c.lang;
        const Reading r = read_all(ZM_TEST_DATA "/code-pages/" + std::string(c.file) + ".csv", c.separator, 5);
        if (*c.page == '\0') {
            EXPECT_EQ(r.failure, kNoCodePage) << what;
            EXPECT_TRUE(r.records.empty()) << what;
            continue;
        }
        std::string text;
        platform::text::code_page_to_utf8_part(c.page, code_page_file(std::string(c.file) + ".csv"), true, text);
        write_file(words, text);
        EXPECT_EQ(r.failure, "") << what;
        EXPECT_EQ(r.values, read_all(words, c.separator, 5).values) << what;
    }
}

// Past what the judge read, bytes that decode but are no text stop the reading with the reason,
// after the records before them, read in pieces of any size: NUL bytes in UTF-8, control and high
// bytes in Windows-1252. A byte that is no UTF-8 does so too; the same file without it reads whole.
TEST(TextRecords, TextPastWhatTheJudgeReadIsCheckedAsItsStartWas) {
    const Desktop english("en_US.UTF-8");
    struct Case {
        const char* file;
        std::size_t records; // read before the reading stops (the header among them)
        std::string last, failure;
    };
    const Case cases[] = {
        {"utf8-late-nul-run", 4002, "item3999,Street 77", kNotText},
        {"cp1252-late-control-bytes", 4002, "item3999,Street 77", kNotText},
        {"utf8-late-bad-byte", 3521, "3520,Name 3520,Town 28", kNoCodePage},
        {"utf8-late-bad-byte-good", 3527, "3526,Café 3526,Köln", ""},
    };
    for (const Case& c : cases) {
        const std::string path = ZM_TEST_DATA "/late-bytes/" + std::string(c.file) + ".csv";
        for (const std::size_t chunk : {std::size_t(1) << 20, std::size_t(4096), std::size_t(333)}) {
            const Reading r = read_all(path, ",", chunk);
            EXPECT_EQ(r.failure, c.failure) << c.file << ", pieces of " << chunk;
            ASSERT_EQ(r.records.size(), c.records) << c.file << ", pieces of " << chunk;
            EXPECT_EQ(r.records.back(), c.last) << c.file;
        }
    }
}
