#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CSpreadSheet.h"

using namespace zelfeed;
using testsupport::read_file;
using testsupport::write_file;
using Values = std::vector<std::string>;

namespace {

std::string utf16le_with_bom(const std::u16string& text) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace

TEST(SpreadSheet, LinesColumnsAndShortLines) {
    testsupport::TempDir dir;
    write_file(dir / "data.txt", "a;b\r\nc;d;e\nf\n");
    CSpreadSheet sheet((dir / "data.txt").string(), ";", true);
    EXPECT_EQ(sheet.GetTotalRows(), 3);
    EXPECT_EQ(sheet.GetTotalColumns(), 3);
    Values row;
    ASSERT_TRUE(sheet.ReadRow(row, 1));
    EXPECT_EQ(row, (Values{"a", "b"}));
    ASSERT_TRUE(sheet.ReadRow(row, 3));
    EXPECT_EQ(row, (Values{"f"}));
    // Past the last line: fails and leaves the list as it was.
    EXPECT_FALSE(sheet.ReadRow(row, 0));
    EXPECT_EQ(row, (Values{"f"}));
    EXPECT_FALSE(sheet.ReadRow(row, 4));
    EXPECT_EQ(sheet.GetLastError(), "Desired row is greater than total number of rows in spreadsheet\n");

    std::string cell = "x";
    EXPECT_TRUE(sheet.ReadCell(cell, 3, 2));
    EXPECT_EQ(cell, "e");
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
    };
    for (const auto& c : cases) {
        CSpreadSheet sheet("/nonexistent/file.txt", c.sep, false);
        Values out;
        sheet.split_line(c.line, out);
        EXPECT_EQ(out, c.values) << c.line;
    }
}

TEST(SpreadSheet, EncodingsAndLongLines) {
    testsupport::TempDir dir;
    const std::string long_value(5000, 'x');
    const std::string text = "名称,数量\n苹果," + long_value + "\n";
    write_file(dir / "utf8.txt", text);
    write_file(dir / "bom8.txt", "\xEF\xBB\xBF" + text);
    write_file(dir / "utf16.txt", utf16le_with_bom(u"名称,数量\r\n苹果," + std::u16string(5000, u'x') + u"\r\n"));
    write_file(dir / "gb.txt", std::string("\xC3\xFB\xB3\xC6,\xCA\xFD\xC1\xBF\n\xC6\xBB\xB9\xFB,") + long_value + "\n");
    for (const char* name : {"utf8.txt", "bom8.txt", "utf16.txt", "gb.txt"}) {
        CSpreadSheet sheet((dir / name).string(), ",", false);
        ASSERT_EQ(sheet.GetTotalRows(), 2) << name;
        Values names;
        sheet.GetFieldNames(names);
        EXPECT_EQ(names, (Values{"名称", "数量"})) << name;
        Values row;
        ASSERT_TRUE(sheet.ReadRow(row, 2));
        EXPECT_EQ(row, (Values{"苹果", long_value})) << name;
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
    EXPECT_EQ(empty.GetTotalRows(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.txt.bak"));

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
    EXPECT_EQ(column, (Values{"h2", "2"}));
}

TEST(SpreadSheet, BackupFailureIsReportedAndReadingGoesOn) {
    testsupport::TempDir dir;
    write_file(dir / "data.txt", "a,b\n");
    std::filesystem::create_directory(dir / "data.txt.bak"); // the copy cannot be written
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
    EXPECT_FALSE(sheet.AddRow({"x"}, 2));
    EXPECT_EQ(sheet.GetLastError(), "No header row. Add header row first\n");
    ASSERT_TRUE(sheet.AddHeaders({"id", "name"}));
    ASSERT_TRUE(sheet.AddRow({"1", "a,b"}));
    EXPECT_FALSE(sheet.AddRow({"1", "2", "3"}));
    EXPECT_FALSE(sheet.AddHeaders({"id"}));
    EXPECT_EQ(sheet.GetLastError(), "Duplicate header row field:id\n");
    ASSERT_TRUE(sheet.BeginTransaction());
    ASSERT_TRUE(sheet.AddCell("2", 1, 2));
    ASSERT_TRUE(sheet.Commit());
    EXPECT_EQ(read_file(dir / "out.txt"), "\"id\",\"name\"\r\n\"2\",\"a,b\"\r\n");

    CSpreadSheet back(path, ",", false);
    Values row;
    ASSERT_TRUE(back.ReadRow(row, 2));
    EXPECT_EQ(row, (Values{"2", "a,b"}));
}
