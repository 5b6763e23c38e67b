#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/ExcelWorkbook.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"
#include "zelfeed/database/tests/XlsBuilder.h"

namespace {

std::string excel_text(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Extended Properties=Excel 8.0";
}

// Column `value` of every row of sheet `sheet`, by column `key`, as the copy of the workbook holds
// them ("<null>" for a null).
std::map<std::string, std::string> values_by_key(const std::string& path, const std::string& sheet) {
    std::map<std::string, std::string> out;
    zelfeed::CCtrlDatasource ds;
    EXPECT_EQ(ds.setup_connection(excel_text(path)), 0) << ds.last_error();
    if (!ds.last_error().empty()) return out;
    EXPECT_EQ(ds.setup_recordset("Select * From [" + sheet + "$]"), 0);
    while (ds.recordset && !ds.recordset->EndOfFile()) {
        std::string key, value = "<null>";
        ds.recordset->GetCollect("key").to_text(key);
        const zelfeed::_variant_t v = ds.recordset->GetCollect("value");
        if (!v.is_empty_or_null()) v.to_text(value);
        out[key] = value;
        ds.recordset->MoveNext();
    }
    ds.cut_recordset();
    ds.cut_connection();
    return out;
}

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

// The workbook a spreadsheet program saved, whose price of record 4 is a formula, through the Excel
// database kind into the local cache: every price the sheet shows, the formula's included.
TEST(ExcelWorkbook, FormulaResultsOfASavedWorkbookReachTheCache) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text = excel_text(ZM_TEST_DATA "/excel4.xls");
    xls->get_setting_from_wizard({}, {});
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* labels = nullptr;
    ASSERT_EQ(xls->create_table(zelfeed::TableInfo{"Labels$", "TABLE", ""}, "Labels$", &labels), 0);
    xls->cut_connection();
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    ASSERT_EQ(rows, 4);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    std::map<std::string, std::string> seen;
    for (int r = 0; r < rows; ++r) {
        std::string id, name, price, date;
        set.get_field_value(&id, "Labels__id");
        set.get_field_value(&name, "Labels__name");
        set.get_field_value(&price, "Labels__price");
        set.get_field_value(&date, "Labels__date");
        seen[id] = name.append("|").append(price).append("|").append(date);
        set.next(&counter, rows, columns);
    }
    set.close();
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"1", "Zoë Ångström|1.75|2026-01-10"},
                                                        {"2", "Øresund Bridge|3|2026-01-19"},
                                                        {"3", "北京 Store|4.25|2026-01-28"},
                                                        {"4", "Rocket 🚀 Launch|5.5|2026-02-06"}}));
    EXPECT_TRUE(messages.dialogs.empty());
}

// Each kind of formula result as the records of a saved workbook hold it, next to the constant
// cells FreeXL reads, which a formula result of the same format reads like.
TEST(ExcelWorkbook, FormulaCellsGiveTheValuesTheSheetShows) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    struct Case {
        const char* key;
        std::function<std::string(unsigned row)> records;
        const char* value;
    };
    for (bool from_1904 : {false, true}) {
        Workbook book;
        if (from_1904) book.date_mode_1904();
        const unsigned date = book.xf(164, "dd/mm/yyyy");
        const unsigned money = book.xf(165, "#,##0.00;[Red]-#,##0.00");
        const unsigned stamp = book.xf(22);
        const unsigned clock = book.xf(20);
        const double feb6 = from_1904 ? 44597 : 46059; // 2026-02-06
        const std::vector<Case> cases = {
            {"number", [&](unsigned r) { return formula(r, 1, 15, 5.5); }, "5.5"},
            {"money", [&](unsigned r) { return formula(r, 1, money, 1234.5); }, "1234.5"},
            {"date", [&](unsigned r) { return formula(r, 1, date, feb6); }, "2026-02-06"},
            {"date constant", [&](unsigned r) { return number(r, 1, date, feb6); }, "2026-02-06"},
            {"date and time", [&](unsigned r) { return formula(r, 1, stamp, feb6 + 0.5); }, "2026-02-06 12:00:00"},
            {"time", [&](unsigned r) { return formula(r, 1, clock, 0.75); }, "18:00:00"},
            {"text", [&](unsigned r) { return formula_special(r, 1, 0) + string_result(u"Hello"); }, "Hello"},
            {"long text", [&](unsigned r) { return formula_special(r, 1, 0) + string_result(u"Zoë Å 北京 🚀", 6); },
             "Zoë Å 北京 🚀"},
            {"true", [&](unsigned r) { return formula_special(r, 1, 1, 1); }, "1"},
            {"true constant", [&](unsigned r) { return boolerr(r, 1, 1, false); }, "1"},
            {"error", [&](unsigned r) { return formula_special(r, 1, 2, 0x07); }, "#DIV/0!"},
            {"error constant", [&](unsigned r) { return boolerr(r, 1, 0x2A, true); }, "#N/A"},
            {"empty text", [&](unsigned r) { return formula_special(r, 1, 3); }, ""},
            // A shared formula over two rows: the first cell's FORMULA, the SHRFMLA, a text result's
            // STRING after it, then the other cell's FORMULA.
            {"shared",
             [&](unsigned r) {
                 return formula_special(r, 1, 0, 0, static_cast<int>(r)) + shrfmla(r, r + 1, 1) +
                        string_result(u"Shared");
             },
             "Shared"},
            {"shared too", [&](unsigned r) { return formula(r, 1, 15, 8, static_cast<int>(r) - 1); }, "8"},
            {"array", [&](unsigned r) { return formula_special(r, 1, 0) + array(r, r, 1) + string_result(u"Array"); },
             "Array"},
            {"text without its string", [&](unsigned r) { return formula_special(r, 1, 0); }, "<null>"},
        };
        std::string cells = label(0, 0, "key") + label(0, 1, "value");
        std::map<std::string, std::string> expected;
        unsigned row = 1;
        for (const Case& c : cases) {
            cells += label(row, 0, c.key) + c.records(row);
            expected[c.key] = c.value;
            ++row;
        }
        book.sheet("Cells", row, 2, cells);
        const auto path = dir / "formulas.xls";
        book.write(path);
        EXPECT_EQ(values_by_key(path.string(), "Cells"), expected) << (from_1904 ? "1904" : "1900");
    }
}

// A workbook saved in a format this program does not read is refused with the reason and what to
// do, whatever its file is named.
TEST(ExcelWorkbook, WorkbooksOfOtherFormatsAreRefusedWithWhatToDo) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    const auto renamed = dir / "excel4.xls";
    testsupport::write_file(renamed, testsupport::read_file(ZM_TEST_DATA "/excel4.xlsx"));
    const auto ods = dir / "prices.ods";
    xlstest::write_zip(ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                             {"content.xml", "<office:document-content/>"}});
    const std::string xlsx_reason = "is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in "
                                    "Excel as \"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
    const std::string ods_reason = "is an OpenDocument spreadsheet (.ods), which cannot be read here. Save it as "
                                   "\"Excel 97-2003 (.xls)\" or as CSV and choose that file.";
    const std::pair<std::string, std::string> cases[] = {
        {ZM_TEST_DATA "/excel4.xlsx", xlsx_reason},
        {renamed.string(), xlsx_reason},
        {ods.string(), ods_reason},
    };
    for (const auto& [path, reason] : cases) {
        zelfeed::CCtrlDatasource ds;
        EXPECT_EQ(ds.setup_connection(excel_text(path)), 1) << path;
        EXPECT_EQ(ds.last_error(), std::string("The file \"").append(path).append("\" ").append(reason));
    }
}
