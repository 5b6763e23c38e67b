/*
 * Checks how CSpreadSheet turns delimited text files into rows of values and writes them back.
 * Apart from the splitting rules, which need no file, the tests put files in a temporary folder
 * and open a sheet on a path with a separator and a flag that asks for a ".bak" copy. Values are
 * then read by row, cell or column and compared as UTF-8 text. The reading and writing calls
 * number rows and columns from 1, and row 1 supplies the field names, while the sheet's own
 * vectors count from 0. The last test builds a file through one sheet and reads it through a
 * second, so it checks what reached the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>

#include "platform/text/Text.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CSpreadSheet.h"

using namespace zelfeed;
using testsupport::read_file;
using testsupport::write_file;
using Values = std::vector<std::string>;

namespace {

// The low byte of each unit goes first whatever the byte order of the machine, because the bytes
// come from a mask and a shift: U+540D becomes 0D 54. A character outside the basic plane is
// already two units in the input and passes through as its surrogate pair.
std::string utf16le_with_bom(const std::u16string& text) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace

// The input mixes CR LF and LF line ends and has lines of two, three and one values, so line ends
// and uneven widths are tried together. The backup flag is on for the check of the copy at the
// end.
TEST(SpreadSheet, LinesColumnsAndShortLines) {
    testsupport::TempDir dir;
    write_file(dir / "data.txt", "a;b\r\nc;d;e\nf\n");
    CSpreadSheet sheet((dir / "data.txt").string(), ";", true);
    EXPECT_EQ(sheet.GetTotalRows(), 3);
    // The column count is that of the widest line, here the second with three values, not that of
    // the first line.
    EXPECT_EQ(sheet.GetTotalColumns(), 3);
    Values row;
    ASSERT_TRUE(sheet.ReadRow(row, 1));
    EXPECT_EQ(row, (Values{"a", "b"}));
    ASSERT_TRUE(sheet.ReadRow(row, 3));
    // A short line gives just the values it has; it is not padded to the three columns of the
    // sheet.
    EXPECT_EQ(row, (Values{"f"}));
    // Past the last line: fails and leaves the list as it was.
    EXPECT_FALSE(sheet.ReadRow(row, 0));
    EXPECT_EQ(row, (Values{"f"}));
    EXPECT_FALSE(sheet.ReadRow(row, 4));
    EXPECT_EQ(sheet.GetLastError(), "Desired row is greater than total number of rows in spreadsheet\n");

    std::string cell = "x";
    // The column comes before the row in ReadCell: 3, 2 is the third value of "c;d;e".
    EXPECT_TRUE(sheet.ReadCell(cell, 3, 2));
    EXPECT_EQ(cell, "e");
    // Row 3 exists but holds the single value "f", so column 2 is missing. Unlike ReadRow, which
    // keeps the old list on failure, this empties the caller's string.
    EXPECT_FALSE(sheet.ReadCell(cell, 2, 3));
    EXPECT_EQ(cell, "");
    EXPECT_FALSE(sheet.ReadCell(cell, 0, 1));
    EXPECT_EQ(sheet.GetLastError(), "Column cannot be zero\n");

    // The backup copy holds every line ended by CR LF.
    EXPECT_EQ(read_file(dir / "data.txt.bak"), "a;b\r\nc;d;e\r\nf\r\n");
}

TEST(SpreadSheet, SplittingRules) {
    struct Case {
        const char* line;
        const char* sep;
        Values values;
    };
    // Each entry is a line, its separator and the values expected. In "a||b||||c" the four bars
    // are two separators with an empty value between them, which gives four values; a separator at
    // the end of a line likewise adds an empty last value. An empty separator leaves the line
    // whole, and blanks around a value are kept.
    const Case cases[] = {
        {"\"a\",\"b\",\"c\"", ",", {"a", "b", "c"}},
        {"\"only\"", ",", {"only"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",", ",", {"", ""}},
        {"no separator", ",", {"no separator"}},
        {"x\"y,z", ",", {"x\"y", "z"}},
        {"a||b||||c", "||", {"a", "b", "", "c"}},
        {"\"a\"||\"b\"", "||", {"a", "b"}},
        {"\"", ",", {"\""}},
        {"a,b", "", {"a,b"}},
        {"  pad ,\t", ",", {"  pad ", "\t"}},
        // Values in quotes as spreadsheets write them: read whole, "" as one quote.
        {"1,\"Smith, John\",Paris", ",", {"1", "Smith, John", "Paris"}},
        {"\"Say \"\"cheese\"\"\",x", ",", {"Say \"cheese\"", "x"}},
        {"\"\",\"\"\"\",", ",", {"", "\"", ""}},
        {"\"a\tb\"\tc", "\t", {"a\tb", "c"}},
        {"\"a||b\"||c||\"\"", "||", {"a||b", "c", ""}},
        {"\"a b\" c", " ", {"a b", "c"}},
        // Text after a closing quote belongs to the value; a quote never closed is a character.
        {"\"ab\"c,d", ",", {"abc", "d"}},
        {"\"open,x", ",", {"\"open", "x"}},
        {"a,\"b", ",", {"a", "\"b"}},
        // Quotes not at a value's start stay as they are.
        {"5\" screws, \"x\"", ",", {"5\" screws", " \"x\""}},
        // A separator holding a quote: the older rules.
        {"a\"|\"b", "\"|\"", {"a", "b"}},
    };
    for (const auto& c : cases) {
        // split_line needs only the separator, so the sheet may stand on a path that cannot be
        // opened; the failed opening does not affect the result.
        CSpreadSheet sheet("/nonexistent/file.txt", c.sep, false);
        Values out;
        sheet.split_line(c.line, out);
        EXPECT_EQ(out, c.values) << c.line;
    }
}

// The file a spreadsheet program exports: a quoted comma, doubled quotes and a quoted line break.
TEST(SpreadSheet, SpreadsheetCsvGivesItsRecordsWhole) {
    testsupport::TempDir dir;
    const std::string file = read_file(std::string(ZM_TEST_DATA "/quoted.csv"));
    // The sample is copied into the temporary folder because the backup is created beside the file
    // that is opened.
    write_file(dir / "quoted.csv", file);
    CSpreadSheet sheet((dir / "quoted.csv").string(), ",", true);
    // Five rows are the header and four records; the line break inside the quotes of record 3 does
    // not add a sixth.
    ASSERT_EQ(sheet.GetTotalRows(), 5);
    EXPECT_EQ(sheet.GetTotalColumns(), 6);
    Values names;
    sheet.GetFieldNames(names);
    EXPECT_EQ(names, (Values{"id", "name", "city", "code", "price", "date"}));
    const Values expected[] = {
        {"1", "Smith, John", "Paris", "00042", "8.00", "24/02/2026"},
        {"2", "Say \"cheese\"", "Oslo", "00005", "6.75", "15/02/2026"},
        {"3", "Line one\nLine two", "Rome", "00049", "9.25", "05/03/2026"},
        {"4", "Plain", "Bonn", "00007", "1.75", "10/01/2026"},
    };
    for (int r = 0; r < 4; ++r) {
        Values row;
        // Rows count from 1 and row 1 is the header, so expected[0] is compared with row 2.
        ASSERT_TRUE(sheet.ReadRow(row, r + 2));
        EXPECT_EQ(row, expected[r]) << r;
    }
    std::string cell;
    // The column is found by its name in row 1. Row 4 is the record with id 3, and its code keeps
    // the leading zeros because values stay text.
    EXPECT_TRUE(sheet.ReadCell(cell, "code", 4));
    EXPECT_EQ(cell, "00049");
    // The widths count values, not their quotes.
    EXPECT_EQ(sheet.value_widths[1], std::string("Line one\nLine two").size());
    // The backup copy holds the records as the file does, each ended by CR LF.
    EXPECT_EQ(read_file(dir / "quoted.csv.bak"), "id,name,city,code,price,date\r\n"
                                                 "1,\"Smith, John\",Paris,00042,8.00,24/02/2026\r\n"
                                                 "2,\"Say \"\"cheese\"\"\",Oslo,00005,6.75,15/02/2026\r\n"
                                                 "3,\"Line one\nLine two\",Rome,00049,9.25,05/03/2026\r\n"
                                                 "4,Plain,Bonn,00007,1.75,10/01/2026\r\n");
}

// Records run over line breaks only inside quotes, in every encoding and line-end convention.
TEST(SpreadSheet, QuotedLineBreaksContinueTheRecord) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<Values> records;
    };
    // A CR LF inside quotes is read as one LF, while a CR alone neither ends a record nor is
    // dropped. A quote that finds no partner does not swallow the rest of the file: "never closed"
    // still gives two records, the first value keeping its quote. An empty line counts as a record
    // with one empty value.
    const std::vector<Case> cases = {
        {"lf", "a,\"b\nc\"\nd,e\n", {{"a", "b\nc"}, {"d", "e"}}},
        {"crlf", "a,\"b\r\nc\"\r\nd,e\r\n", {{"a", "b\nc"}, {"d", "e"}}},
        {"last without line end", "\"x\ny\"", {{"x\ny"}}},
        {"never closed", "\"a,b\nc,d\n", {{"\"a", "b"}, {"c", "d"}}},
        {"all quoted", "\"id\",\"name\"\n\"1\",\"x\"\n", {{"id", "name"}, {"1", "x"}}},
        {"empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"lone cr kept", "a\rb,c\n", {{"a\rb", "c"}}},
        {"utf16", utf16le_with_bom(u"n,\"Zoë\r\nÅ\"\r\n2,x\r\n"), {{"n", "Zoë\nÅ"}, {"2", "x"}}},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        write_file(dir / "data.txt", c.content);
        CSpreadSheet sheet((dir / "data.txt").string(), ",", false);
        ASSERT_EQ(sheet.GetTotalRows(), static_cast<int>(c.records.size())) << c.name;
        for (std::size_t r = 0; r < c.records.size(); ++r) {
            Values row;
            ASSERT_TRUE(sheet.ReadRow(row, static_cast<int>(r + 1))) << c.name;
            EXPECT_EQ(row, c.records[r]) << c.name << " record " << r + 1;
            // The views of the cache copy give the same values.
            std::vector<std::string_view> views;
            // A string_view owns no characters, so both sheet.lines and this container must
            // outlive the views. Appending to a deque leaves its earlier strings where they are,
            // whereas a growing vector could move them and leave views dangling.
            std::deque<std::string> held;
            sheet.split_views(sheet.lines[r], views, held);
            EXPECT_EQ(Values(views.begin(), views.end()), c.records[r]) << c.name;
        }
    }
}

// Only regular files are read, and only up to the bound: devices, pipes and folders are refused
// before any byte is read, with the reason.
TEST(SpreadSheet, OnlyRegularFilesWithinTheBoundAreRead) {
    testsupport::TempDir dir;
    // The pipe has no writer, so a plain blocking open for reading would hang the test instead of
    // failing it.
    const std::string fifo = (dir / "pipe.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.csv");
    // A sparse file one byte over the bound costs no disk.
    const std::string large = (dir / "large.csv").string();
    write_file(large, "a,b\n");
    // The size is the bound plus one byte, the smallest that must be refused.
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(CSpreadSheet::kMaxFileBytes + 1)), 0);
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {"/dev/zero", "it is a device, not a regular file"},
        {fifo, "it is a pipe (FIFO), not a regular file"},
        {(dir / "folder.csv").string(), "it is a folder, not a file"},
        {large, "it is larger than 1024 MB"},
        {(dir / "none.csv").string(), std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        // The backup is asked for on purpose: the missing ".bak" checked below then shows that a
        // refused file is not copied either.
        CSpreadSheet sheet(c.path, ",", true);
        EXPECT_EQ(sheet.GetTotalRows(), 0) << c.path;
        EXPECT_FALSE(sheet.has_data) << c.path;
        // GetLastError gives the same general text for each refusal; the particular cause is found
        // only in GetReadFailure.
        EXPECT_EQ(sheet.GetLastError(), "Error in opening file\n") << c.path;
        EXPECT_EQ(sheet.GetReadFailure(), c.reason) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path + ".bak")) << c.path;
    }
    // A link to a regular file is read as the file.
    write_file(dir / "real.csv", "a,b\n");
    std::filesystem::create_symlink(dir / "real.csv", dir / "link.csv");
    CSpreadSheet linked((dir / "link.csv").string(), ",", false);
    EXPECT_EQ(linked.GetTotalRows(), 1);
    // An empty reason means that the file was read.
    EXPECT_EQ(linked.GetReadFailure(), "");
}

// The backup copy replaces whatever has its name: a symbolic link there is replaced by the copy,
// its target left as it was.
TEST(SpreadSheet, BackupCopyNeverWritesThroughALink) {
    testsupport::TempDir dir;
    write_file(dir / "data.txt", "a,b\n");
    write_file(dir / "victim.txt", "someone else's file");
    std::filesystem::create_symlink(dir / "victim.txt", dir / "data.txt.bak");
    CSpreadSheet sheet((dir / "data.txt").string(), ",", true);
    EXPECT_TRUE(sheet.GetBackupStatus());
    EXPECT_EQ(read_file(dir / "victim.txt"), "someone else's file");
    // is_symlink looks at the name itself without following it, so this tells a replaced link from
    // one that was written through.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "data.txt.bak"));
    EXPECT_EQ(read_file(dir / "data.txt.bak"), "a,b\r\n");
    // Nothing else is left in the folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // The three are data.txt, victim.txt and data.txt.bak; a leftover temporary file would make
    // four.
    EXPECT_EQ(files, 3u);
}

TEST(SpreadSheet, EncodingsAndLongLines) {
    testsupport::TempDir dir;
    // Far longer than an ordinary line, so a reader that cut lines at a fixed buffer size would
    // lose part of the value.
    const std::string long_value(5000, 'x');
    const std::string text = "名称,数量,产地\n苹果," + long_value + ",山东省烟台市\n";
    write_file(dir / "utf8.txt", text);
    write_file(dir / "bom8.txt", "\xEF\xBB\xBF" + text);
    write_file(dir / "utf16.txt",
               utf16le_with_bom(u"名称,数量,产地\r\n苹果," + std::u16string(5000, u'x') + u",山东省烟台市\r\n"));
    write_file(dir / "gb.txt", platform::text::utf8_to_cp936(text));
    for (const char* name : {"utf8.txt", "bom8.txt", "utf16.txt", "gb.txt"}) {
        CSpreadSheet sheet((dir / name).string(), ",", false);
        ASSERT_EQ(sheet.GetTotalRows(), 2) << name;
        Values names;
        sheet.GetFieldNames(names);
        // The first name also shows that a byte order mark is removed; left in place, it would be
        // part of that name.
        EXPECT_EQ(names, (Values{"名称", "数量", "产地"})) << name;
        Values row;
        ASSERT_TRUE(sheet.ReadRow(row, 2));
        EXPECT_EQ(row, (Values{"苹果", long_value, "山东省烟台市"})) << name;
    }
}

TEST(SpreadSheet, MissingEmptyAndSpreadsheetFiles) {
    testsupport::TempDir dir;
    CSpreadSheet missing((dir / "none.txt").string(), ",", true);
    EXPECT_EQ(missing.GetTotalRows(), 0);
    EXPECT_EQ(missing.GetLastError(), "Error in opening file\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt.bak"));

    write_file(dir / "empty.txt", "");
    CSpreadSheet empty((dir / "empty.txt").string(), ",", true);
    // An empty file has no rows, not one empty row, and gets no backup although one was asked for.
    EXPECT_EQ(empty.GetTotalRows(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.txt.bak"));

    // The extension alone decides, in either case: the content is plain text that would give one
    // row, yet the sheet goes into excel_mode and reports none.
    for (const char* name : {"book.xls", "BOOK.XLS"}) {
        write_file(dir / name, "a,b\n");
        CSpreadSheet xls((dir / name).string(), "Sheet1", true);
        EXPECT_EQ(xls.GetTotalRows(), 0);
        EXPECT_TRUE(xls.excel_mode);
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(name) + ".bak")));
    }
}

TEST(SpreadSheet, ColumnsByLetterOrName) {
    testsupport::TempDir dir;
    Values header;
    // 28 columns go past Z, so two-letter columns are reached. Row 2 holds each column's own
    // number, which makes a cell's value tell which column was read.
    for (int i = 1; i <= 28; ++i) header.push_back("h" + std::to_string(i));
    std::string line1, line2;
    for (int i = 1; i <= 28; ++i) {
        line1 += (i > 1 ? "," : "") + header[static_cast<std::size_t>(i - 1)];
        line2 += (i > 1 ? "," : "") + std::to_string(i);
    }
    write_file(dir / "wide.txt", line1 + "\n" + line2 + "\n");
    CSpreadSheet sheet((dir / "wide.txt").string(), ",", false);
    std::string cell;
    EXPECT_TRUE(sheet.ReadCell(cell, "A", 2, true));
    EXPECT_EQ(cell, "1");
    // Letters count in base 26 with A as 1, in either case: "ab" is 1 * 26 + 2 = 28. The last
    // argument chooses between letters (true) and a field name from row 1 (false).
    EXPECT_TRUE(sheet.ReadCell(cell, "ab", 2, true));
    EXPECT_EQ(cell, "28");
    EXPECT_TRUE(sheet.ReadCell(cell, "h3", 2, false));
    EXPECT_EQ(cell, "3");
    EXPECT_FALSE(sheet.ReadCell(cell, "nope", 2, false));
    EXPECT_EQ(sheet.GetLastError(), "Invalid field name or column alphabet\n");
    // Characters that are not letters never become a negative column.
    for (const char* bad : {"1", "@", "a1", "[]"}) {
        EXPECT_FALSE(sheet.ReadCell(cell, bad, 2, true)) << bad;
        EXPECT_FALSE(sheet.AddCell("x", std::string(bad), 2, true)) << bad;
    }
    Values column;
    EXPECT_TRUE(sheet.ReadColumn(column, "B", true));
    // A column is returned from row 1 on, so the field name comes first.
    EXPECT_EQ(column, (Values{"h2", "2"}));
}

TEST(SpreadSheet, BackupFailureIsReportedAndReadingGoesOn) {
    testsupport::TempDir dir;
    write_file(dir / "data.txt", "a,b\n");
    std::filesystem::create_directory(dir / "data.txt.bak"); // the copy cannot be written
    // Declared before the sheet, so that a message shown while the sheet is being constructed is
    // recorded too.
    testsupport::RecordingMessages messages;
    CSpreadSheet sheet((dir / "data.txt").string(), ",", true);
    EXPECT_EQ(sheet.GetTotalRows(), 1);
    EXPECT_FALSE(sheet.GetBackupStatus());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("00000373"), std::string::npos);
}

TEST(SpreadSheet, WritingHeadersAndRows) {
    testsupport::TempDir dir;
    const std::string path = (dir / "out.txt").string();
    CSpreadSheet sheet(path, ",", false);
    // The file does not exist yet, which leaves an empty sheet that can still be filled, but a row
    // is refused until there are headers.
    EXPECT_FALSE(sheet.AddRow({"x"}, 2));
    EXPECT_EQ(sheet.GetLastError(), "No header row. Add header row first\n");
    ASSERT_TRUE(sheet.AddHeaders({"id", "name"}));
    ASSERT_TRUE(sheet.AddRow({"1", "a,b"}));
    // Three values do not fit under two headers; the row is refused whole, as the file content
    // checked below shows.
    EXPECT_FALSE(sheet.AddRow({"1", "2", "3"}));
    EXPECT_FALSE(sheet.AddHeaders({"id"}));
    EXPECT_EQ(sheet.GetLastError(), "Duplicate header row field:id\n");
    ASSERT_TRUE(sheet.BeginTransaction());
    // The arguments are value, column, row: this replaces the "1" in the first column of row 2,
    // the first row under the header.
    ASSERT_TRUE(sheet.AddCell("2", 1, 2));
    ASSERT_TRUE(sheet.Commit());
    // Every value is written in quotes, which keeps the comma of "a,b" from splitting it when the
    // file is read again.
    EXPECT_EQ(read_file(dir / "out.txt"), "\"id\",\"name\"\r\n\"2\",\"a,b\"\r\n");
    // A quote in a value is written doubled, and read back as one.
    ASSERT_TRUE(sheet.AddRow({"3", "say \"hi\""}));

    CSpreadSheet back(path, ",", false);
    Values row;
    ASSERT_TRUE(back.ReadRow(row, 2));
    EXPECT_EQ(row, (Values{"2", "a,b"}));
    ASSERT_TRUE(back.ReadRow(row, 3));
    EXPECT_EQ(row, (Values{"3", "say \"hi\""}));
}
