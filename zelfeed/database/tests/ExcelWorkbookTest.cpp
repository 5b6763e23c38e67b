#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/ExcelWorkbook.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

namespace {

// stock.xls with its first sheet's dimension record claiming `rows` rows and `columns` columns.
std::string with_dimensions(std::uint32_t rows, std::uint16_t columns) {
    std::string bytes = testsupport::read_file(ZM_TEST_DATA "/stock.xls");
    const std::size_t at = bytes.find(std::string("\x00\x02\x0e\x00", 4));
    EXPECT_NE(at, std::string::npos);
    for (int i = 0; i < 4; ++i) bytes[at + 8 + i] = static_cast<char>(rows >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[at + 14 + i] = static_cast<char>(columns >> (8 * i));
    return bytes;
}

} // namespace

TEST(ExcelWorkbook, RefusesSheetsLargerThanTheFormatHolds) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    struct Case {
        std::uint32_t rows;
        std::uint16_t columns;
        bool loads;
    };
    const Case cases[] = {
        {4, 3, true},      {65536, 3, true}, // the whole sheet of the format
        {65537, 3, false}, {4, 257, false},  {100000, 3, false},
    };
    for (const Case& c : cases) {
        const auto path = dir / "book.xls";
        testsupport::write_file(path, with_dimensions(c.rows, c.columns));
        zelfeed::ExcelWorkbook book;
        std::string error;
        EXPECT_EQ(book.load(path.string(), &error), c.loads) << c.rows << " x " << c.columns << ": " << error;
        if (!c.loads) {
            EXPECT_NE(error.find("claims"), std::string::npos) << error;
        }
    }
}

// A temporary folder that cannot be used: the message names it and the reason.
TEST(ExcelWorkbook, AMissingTemporaryFolderIsNamedWithTheReason) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    const auto path = dir / "book.xls";
    testsupport::write_file(path, with_dimensions(4, 3));
    const std::string missing = (dir / "no-such-folder").string();
    const char* old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    setenv("TMPDIR", missing.c_str(), 1);
    zelfeed::ExcelWorkbook book;
    std::string error;
    const bool loaded = book.load(path.string(), &error);
    if (old) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error,
              "No private folder for the workbook copy can be made in " + missing + ": No such file or directory.");
}
