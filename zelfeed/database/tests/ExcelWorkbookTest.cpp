#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface (GCC installs no header of it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, std::size_t), // NOLINT
                                              void (*on_free)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* p);              // NOLINT
std::size_t __sanitizer_get_allocated_size(const volatile void* p); // NOLINT
}
#endif

#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "platform/text/Text.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsBuilder.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/ExcelWorkbook.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

namespace {

// While counted, the allocations through `operator new` are numbered from 1; the one numbered
// g_fail_at and every one of at least g_fail_from bytes fail, as they would under a memory limit.
std::atomic<bool> g_counting_new{false};
std::atomic<long> g_allocations{0}, g_fail_at{0};
std::atomic<std::size_t> g_fail_from{0};

} // namespace

// Every other allocation goes on to the allocator the program would have had (the sanitizer's, or
// the C++ library's).
void* operator new(std::size_t size) { // NOLINT(misc-new-delete-overloads)
    if (g_counting_new.load(std::memory_order_relaxed)) {
        const long n = ++g_allocations;
        const std::size_t from = g_fail_from.load();
        if (n == g_fail_at.load() || (from && size >= from)) throw std::bad_alloc();
    }
    using New = void* (*)(std::size_t);
    static const New next = reinterpret_cast<New>(::dlsym(RTLD_NEXT, "_Znwm"));
    return next(size);
}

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

// The column names and the rows of a sheet as the copy of the workbook holds them ("<null>" for a
// null), in the sheet's order.
struct SheetRows {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
    bool operator==(const SheetRows&) const = default;
};

void PrintTo(const SheetRows& s, std::ostream* os) {
    *os << ::testing::PrintToString(s.names) << " " << ::testing::PrintToString(s.rows);
}

SheetRows rows_of(const std::string& path, const std::string& sheet) {
    SheetRows out;
    zelfeed::CCtrlDatasource ds;
    EXPECT_EQ(ds.setup_connection(excel_text(path)), 0) << ds.last_error();
    if (!ds.last_error().empty()) return out;
    EXPECT_EQ(ds.setup_recordset("Select * From [" + sheet + "$]"), 0);
    if (!ds.recordset) return out;
    const long columns = ds.recordset->FieldCount();
    for (long c = 0; c < columns; ++c) out.names.push_back(ds.recordset->GetField(c).Name);
    while (!ds.recordset->EndOfFile()) {
        std::vector<std::string> row;
        for (long c = 0; c < columns; ++c) {
            std::string value = "<null>";
            const zelfeed::_variant_t v = ds.recordset->GetCollect(c);
            if (!v.is_empty_or_null()) v.to_text(value);
            row.push_back(value);
        }
        out.rows.push_back(row);
        ds.recordset->MoveNext();
    }
    ds.cut_recordset();
    ds.cut_connection();
    return out;
}

// The prices of sheet "Labels" through the Excel database kind into the local cache, by id, with
// each record's name and date.
std::map<std::string, std::string> labels_through_the_cache(const std::string& path) {
    std::map<std::string, std::string> seen;
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    EXPECT_NE(xls, nullptr);
    if (!xls) return seen;
    xls->alias = "Excel1";
    xls->connection_text = excel_text(path);
    xls->get_setting_from_wizard({}, {});
    EXPECT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* labels = nullptr;
    EXPECT_EQ(xls->create_table(zelfeed::TableInfo{"Labels$", "TABLE", ""}, "Labels$", &labels), 0);
    xls->cut_connection();
    EXPECT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    unsigned counter = 1;
    set.first(&counter, rows, columns);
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
    return seen;
}

// Column `value` of sheet `sheet` through the Excel database kind into the local cache, by column
// `key`.
std::map<std::string, std::string> column_through_the_cache(const std::string& path, const std::string& sheet,
                                                            const std::string& key, const std::string& value) {
    std::map<std::string, std::string> seen;
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    EXPECT_NE(xls, nullptr);
    if (!xls) return seen;
    xls->alias = "Excel1";
    xls->connection_text = excel_text(path);
    xls->get_setting_from_wizard({}, {});
    EXPECT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* table = nullptr;
    EXPECT_EQ(xls->create_table(zelfeed::TableInfo{sheet + "$", "TABLE", ""}, sheet + "$", &table), 0);
    xls->cut_connection();
    EXPECT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    const std::string prefix = sheet + "__";
    for (int r = 0; r < rows; ++r) {
        std::string k, v;
        set.get_field_value(&k, prefix + key);
        set.get_field_value(&v, prefix + value);
        seen[k] = v;
        set.next(&counter, rows, columns);
    }
    set.close();
    return seen;
}

// The records of a stream from its start: (offset, type) of each.
std::vector<std::pair<std::size_t, unsigned>> records_of(const std::string& stream) {
    std::vector<std::pair<std::size_t, unsigned>> out;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(stream[i])); };
        out.emplace_back(at, byte(at) | byte(at + 1) << 8);
        at += 4 + (byte(at + 2) | byte(at + 3) << 8);
    }
    return out;
}

// The most heap that `run` holds at once beyond what was held before, as the sanitizer's allocator
// counts every allocation (the C libraries' included); none without the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> g_counting{false};
std::atomic<long long> g_live{0}, g_peak{0};

void on_malloc(const volatile void*, std::size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    const long long now = g_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}

void on_free(const volatile void* p) {
    if (!g_counting.load(std::memory_order_relaxed) || !p) return;
    if (__sanitizer_get_ownership(p)) g_live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

std::optional<long long> peak_heap(const std::function<void()>& run) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    if (!installed) return std::nullopt;
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_peak.load();
}
#else
std::optional<long long> peak_heap(const std::function<void()>& run) {
    run();
    return std::nullopt;
}
#endif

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

// The workbook a spreadsheet program saved, whose price of record 4 is a formula, and its twin saved
// as an Excel 5.0/95 workbook by another spreadsheet program (which writes its texts in UTF-16 under
// a code page Excel 95 does not have), through the Excel database kind into the local cache: every
// price the sheet shows, the formula's included, and every sheet.
TEST(ExcelWorkbook, FormulaResultsOfSavedWorkbooksOfBothFormatsReachTheCache) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    for (const char* file : {"excel4.xls", "excel4-95.xls"}) {
        const std::string path = std::string(ZM_TEST_DATA "/") + file;
        EXPECT_EQ(labels_through_the_cache(path),
                  (std::map<std::string, std::string>{{"1", "Zoë Ångström|1.75|2026-01-10"},
                                                      {"2", "Øresund Bridge|3|2026-01-19"},
                                                      {"3", "北京 Store|4.25|2026-01-28"},
                                                      {"4", "Rocket 🚀 Launch|5.5|2026-02-06"}}))
            << file;
        EXPECT_EQ(rows_of(path, "Prices"), (SheetRows{{"band", "factor"}, {{"A", "1.5"}}})) << file;
    }
    EXPECT_TRUE(messages.dialogs.empty());
}

// Texts of Excel 5.0/95 workbooks are bytes in the workbook's code page; a formula's text result
// is in the STRING record after it, whatever its length.
TEST(ExcelWorkbook, Excel95TextsAreReadInTheWorkbooksCodePage) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    struct Case {
        unsigned codepage;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {1252, "Z\xFCrich \x80", "Zürich €"},          {936, "\xB1\xB1\xBE\xA9 Store", "北京 Store"},
        {1251, "\xCC\xEE\xF1\xEA\xE2\xE0", "Москва"},  {65001, "Z\xC3\xBCrich", "Zürich"},
        {1200, std::string("Z\0\xFC\0r\0", 6), "Zür"}, {1200, "plain", "plain"},
    };
    for (const Case& c : cases) {
        Workbook book;
        book.biff5(c.codepage);
        const std::string cells = label5(0, 0, "key") + label5(0, 1, "value") + label5(1, 0, "label") +
                                  label5(1, 1, c.bytes) + label5(2, 0, "formula") + formula_special(2, 1, 0) +
                                  string5(c.bytes) + label5(3, 0, "empty") + formula_special(3, 1, 0) + string5("");
        book.sheet("Sheet 1", 4, 2, cells);
        const auto path = dir / "book95.xls";
        book.write(path);
        EXPECT_EQ(values_by_key(path.string(), "Sheet 1"),
                  (std::map<std::string, std::string>{{"label", c.text}, {"formula", c.text}, {"empty", ""}}))
            << c.codepage;
    }
}

// A header whose names collide once a name is made from its column's number: each takes the number
// again until it is unique (SQLite tells no case apart in names).
TEST(ExcelWorkbook, ColumnNamesAreMadeUniqueUntilTheyAre) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    EXPECT_EQ(rows_of(ZM_TEST_DATA "/dup-names.xls", "dup-names"),
              (SheetRows{{"x", "x3", "x33"}, {{"1.0", "2.0", "3.0"}, {"4.0", "5.0", "6.0"}}}));
    Workbook book;
    book.sheet("Names", 2, 3,
               label(0, 0, "F2") + label(0, 2, "f22") + number(1, 0, 15, 1) + number(1, 1, 15, 2) +
                   number(1, 2, 15, 3));
    const auto path = dir / "names.xls";
    book.write(path);
    EXPECT_EQ(rows_of(path.string(), "Names"), (SheetRows{{"F2", "F22", "f223"}, {{"1.0", "2.0", "3.0"}}}));
}

// The rows and columns are those of the cells that exist, whatever the dimension record claims (here
// one row of one column): rows without a value keep their places, blank cells included, and each
// row holds its values in their columns.
TEST(ExcelWorkbook, RowsAndColumnsAreThoseOfTheCellsThatExist) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    Workbook book;
    book.sheet("Rows", 1, 1,
               label(0, 0, "a") + label(0, 1, "b") + label(0, 2, "c") + number(1, 0, 15, 1) + label(3, 2, "x") +
                   number(4, 0, 15, 2) + label(4, 1, "y") + record(0x0201, le16(6) + le16(1) + le16(15)));
    const auto path = dir / "rows.xls";
    book.write(path);
    const std::string null = "<null>";
    EXPECT_EQ(rows_of(path.string(), "Rows"), (SheetRows{{"a", "b", "c"},
                                                         {{"1.0", null, null},
                                                          {null, null, null},
                                                          {null, null, "x"},
                                                          {"2.0", "y", null},
                                                          {null, null, null},
                                                          {null, null, null}}}));

    // Runs of rows longer than one statement of the copy takes, their columns changing, between
    // rows without a value: every row in its place.
    std::string cells = label(0, 0, "a") + label(0, 1, "b");
    SheetRows runs{{"a", "b"}, {}};
    for (unsigned r = 1; r <= 100; ++r) {
        const std::string n = std::to_string(r);
        if (r % 45 == 0) {
            runs.rows.push_back({null, null});
        } else if (r >= 60 && r <= 62) {
            cells += label(r, 1, "only " + n);
            runs.rows.push_back({null, "only " + n});
        } else {
            cells += number(r, 0, 15, r) + label(r, 1, "b " + n);
            runs.rows.push_back({n + ".0", "b " + n});
        }
    }
    Workbook long_runs;
    long_runs.sheet("Runs", 101, 2, cells);
    const auto runs_path = dir / "runs.xls";
    long_runs.write(runs_path);
    EXPECT_EQ(rows_of(runs_path.string(), "Runs"), runs);
}

// A workbook that cannot be read says so and why: a damaged one, one protected by a password, one
// of another kind or version (Excel 2.1 to 4.0 saved a workbook stream as the file itself), and a
// name that is no regular file (a pipe is not waited on).
TEST(ExcelWorkbook, AWorkbookThatCannotBeReadSaysWhy) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    auto write_book = [&](const std::string& name, const Workbook& book) {
        book.write(dir / name);
        return (dir / name).string();
    };
    auto book_with = [](const std::string& cells, const std::string& globals = {}) {
        Workbook book;
        book.global(globals);
        book.sheet("S", 1, 1, cells);
        return book;
    };
    // The sheet record's offset one byte past the sheet's start.
    Workbook moved = book_with(number(0, 0, 15, 1));
    std::string moved_stream = moved.stream();
    std::size_t sheet_at = 0;
    for (const auto& [at, type] : records_of(moved_stream)) {
        if (type != 0x0085) continue;
        sheet_at = static_cast<unsigned char>(moved_stream[at + 4]) | static_cast<unsigned char>(moved_stream[at + 5])
                                                                          << 8;
        moved_stream[at + 4] = static_cast<char>(moved_stream[at + 4] + 1);
    }
    write_compound(dir / "moved.xls", {{"Workbook", moved_stream}});
    // The sheet name's length, 255, past its record.
    std::string long_name = book_with(number(0, 0, 15, 1)).stream();
    for (const auto& [at, type] : records_of(long_name))
        if (type == 0x0085) long_name[at + 4 + 6] = '\xFF';
    write_compound(dir / "name.xls", {{"Workbook", long_name}});
    Workbook short_string;
    short_string.biff5();
    short_string.sheet("S", 1, 1, formula_special(0, 0, 0) + record(0x0207, "A"));
    write_compound(dir / "document.xls", {{"WordDocument", std::string(600, 'w')}});
    testsupport::write_file(dir / "text.xls", "id,name\n1,Bolt\n");
    // Excel 2.1's first record (BOF 0x0009, version 2, a worksheet) and its last.
    testsupport::write_file(dir / "excel21.xls", std::string("\x09\x00\x04\x00\x02\x00\x10\x00\x0A\x00\x00\x00", 12));
    testsupport::UnwrittenPipe pipe(dir / "pipe.xls");
    const std::string damaged = "the file is damaged: ";
    const std::string older =
        "it is a workbook of Excel 4.0 or older; save it as \"Excel 97-2003 Workbook (*.xls)\" or "
        "as CSV and choose that file";
    const std::pair<std::string, std::string> cases[] = {
        {ZM_TEST_DATA "/record-length.xls",
         damaged + "the record at byte 1936 of its workbook stream runs past the stream's end"},
        {(dir / "moved.xls").string(), damaged + "sheet \"S\" does not begin at byte " + std::to_string(sheet_at + 1) +
                                           " of its workbook stream, where the workbook says it does"},
        {(dir / "name.xls").string(), damaged + "a sheet's name runs past its record"},
        {write_book("index.xls", book_with(labelsst(0, 0, 5), sst({"a"}))),
         damaged + "sheet \"S\" names shared string 6, but the workbook holds 1"},
        {write_book("cut-sst.xls", book_with(labelsst(0, 0, 0), record(0x00FC, le32(1) + le32(1) + le16(10) +
                                                                                   std::string(1, '\0') + "abc"))),
         damaged + "shared string 1 runs past its records"},
        {write_book("short-string.xls", short_string),
         damaged + "sheet \"S\" holds a formula's text that runs past its record"},
        {write_book("column.xls", book_with(number(0, 300, 15, 1))),
         damaged + "a cell of sheet \"S\" lies in column 301, beyond the 256 columns of a sheet"},
        {write_book("password.xls", book_with(number(0, 0, 15, 1), record(0x002F, le16(0) + le32(0x12345678)))),
         "it is protected by a password to open; save it without one and choose that file"},
        {(dir / "document.xls").string(),
         "it holds no Excel workbook (it is a compound file of another kind, such as a document)"},
        {(dir / "text.xls").string(), "it is not an Excel 97-2003 workbook (.xls)"},
        {ZM_TEST_DATA "/excel40-biff4.xls", older},
        {(dir / "excel21.xls").string(), older},
        {pipe.str(), "it is a pipe (FIFO), not a regular file"},
        {dir.str(), "it is a folder, not a file"},
        {(dir / "missing.xls").string(), "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        zelfeed::CCtrlDatasource ds;
        EXPECT_EQ(ds.setup_connection(excel_text(path)), 1) << path;
        EXPECT_EQ(ds.last_error(),
                  std::string("The file \"").append(path).append("\" cannot be read: ").append(reason) + ".");
    }
    EXPECT_FALSE(pipe.waited());
}

// A sheet whose dimension record claims the whole sheet of the format while holding four rows of
// three cells: the copy holds those rows, and reading it allocates for the cells that exist only.
TEST(ExcelWorkbook, ADimensionClaimAllocatesNothingForCellsThatDoNotExist) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    const auto path = dir / "claims.xls";
    testsupport::write_file(path, with_dimensions(65536, 256));
    bool loaded = false;
    std::string error;
    const std::optional<long long> peak = peak_heap([&] {
        zelfeed::ExcelWorkbook book;
        loaded = book.load(path.string(), &error);
    });
    EXPECT_TRUE(loaded) << error;
    EXPECT_EQ(rows_of(path.string(), "Stock").rows.size(), 3u);
    if (!peak) GTEST_SKIP() << "the heap is counted by AddressSanitizer's allocator hooks";
    EXPECT_LT(*peak, 8LL << 20);
}

// Each kind of formula result as the records of a saved workbook hold it, next to the constant
// cells the reader reads, which a formula result of the same format reads like.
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
            // A number below one day is a time of day under a format of a date, or of a date and time.
            {"time as a date", [&](unsigned r) { return number(r, 1, date, 0.6041666666666666); }, "14:30:00"},
            {"time as a date and time", [&](unsigned r) { return formula(r, 1, stamp, 0.5); }, "12:00:00"},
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

// Sheets and headers whose names hold dots, as a spreadsheet program saved them, through the Excel
// database kind into the local cache: a sheet is listed by the name its select uses ("." as "#"),
// its fields by the header's own names, and every record reaches the cache under those names. Two
// sheets whose names meet so are both kept.
TEST(ExcelWorkbook, NamesWithDotsAreListedSelectedAndCachedAsTheyStand) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    struct Case {
        const char* file;
        const char* sheet; // as listed
        std::vector<std::string> fields;
        std::vector<std::string> records; // the fields' values of each record, "|" between them
    };
    const Case cases[] = {
        {"dot-sheet.xls", "Prices 2#0$", {"id", "name"}, {"1|name 1", "2|name 2", "3|name 3"}},
        {"dot-heads.xls",
         "Labels$",
         {"No.", "Art.Nr.", "Price (incl. VAT)", "name"},
         {"1|A-001|1.99|name 1", "2|A-002|2.99|name 2", "3|A-003|3.99|name 3"}},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(ZM_TEST_DATA "/") + c.file;
        zelfeed::CAllDataBase_SQLite set;
        auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
        ASSERT_NE(xls, nullptr);
        xls->alias = "Excel1";
        xls->connection_text = excel_text(path);
        xls->get_setting_from_wizard({}, {});
        std::vector<zelfeed::TableInfo> listed;
        ASSERT_EQ(xls->enum_tables_in_database(xls->connection_text, &listed), 0) << c.file;
        ASSERT_EQ(listed.size(), 1u) << c.file;
        EXPECT_EQ(listed[0].table_name, c.sheet) << c.file;
        // The table's name in the set, as the wizard makes it.
        std::string name;
        set.modify_table_name(listed[0].table_name, &name);
        ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
        zelfeed::CEachTable* table = nullptr;
        ASSERT_EQ(xls->create_table(listed[0], name, &table), 0) << c.file;
        std::vector<std::string> fields;
        for (const auto& f : table->fields) fields.push_back(f->name);
        EXPECT_EQ(fields, c.fields) << c.file;
        xls->cut_connection();

        ASSERT_EQ(set.open(), 0);
        int rows = 0, columns = 0;
        ASSERT_EQ(set.build_data(&rows, &columns), 0) << c.file << " " << set.last_status();
        std::string prefix;
        set.modify_table_name_to_field(name, &prefix);
        std::vector<std::string> records;
        unsigned counter = 1;
        set.first(&counter, rows, columns);
        for (int r = 0; r < rows; ++r) {
            std::string record;
            for (const std::string& f : c.fields) {
                std::string value = "<absent>";
                EXPECT_EQ(set.get_field_value(&value, std::string(prefix).append("_").append(f)), 0)
                    << c.file << " " << f;
                record += (record.empty() ? "" : "|") + value;
            }
            records.push_back(record);
            set.next(&counter, rows, columns);
        }
        set.close();
        EXPECT_EQ(records, c.records) << c.file;
    }
    // "a.b" and "a#b" are one name in a select: the second takes its sheet's number.
    testsupport::TempDir dir;
    xlstest::Workbook book;
    book.sheet("a.b", 2, 1, xlstest::label(0, 0, "k") + xlstest::label(1, 0, "dot"));
    book.sheet("A#b", 2, 1, xlstest::label(0, 0, "k") + xlstest::label(1, 0, "hash"));
    const auto path = dir / "both.xls";
    book.write(path);
    EXPECT_EQ(rows_of(path.string(), "a#b"), (SheetRows{{"k"}, {{"dot"}}}));
    EXPECT_EQ(rows_of(path.string(), "A#b2"), (SheetRows{{"k"}, {{"hash"}}}));
    EXPECT_TRUE(messages.dialogs.empty());
}

namespace {

// The names of the private folders of workbook copies made in `folder`.
std::vector<std::string> copy_folders(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("zelfeed-xls-", 0) == 0) out.push_back(e.path().filename().string());
    return out;
}

} // namespace

// Numbers are dates or times only by the date and time codes of their format, not by letters in
// its quoted texts, escapes or brackets; a format of the time elapsed counts hours past a day. The
// workbook a spreadsheet program saved reads as xlrd reads it (its elapsed times as the sheet shows
// them), and each kind of format text made record by record. A number below one day is a time of
// day under any format of a date. An empty text heading a column names it as an empty cell does.
TEST(ExcelWorkbook, NumbersAreDatesOnlyByTheDateCodesOfTheirFormat) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    EXPECT_EQ(rows_of(ZM_TEST_DATA "/numfmt.xls", "Labels"),
              (SheetRows{{"id", "price", "freq", "qty", "elapsed"},
                         {{"1.0", "1234.5", "2.4", "5.0", "36:00:00"}, {"2.0", "99.0", "433.9", "12.0", "01:30:00"}}}));
    struct Case {
        const char* format; // empty: the built-in format `builtin`
        unsigned builtin;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"#,##0.00\" DM\"", 0, 1234.5, "1234.5"},
        {"0.0\" MHz\"", 0, 2.4, "2.4"},
        {"0\" pcs\"", 0, 5, "5"},
        {"0\\ \\d\\a\\y\\s", 0, 3, "3"},
        {"[Red]0.00;[Blue]-0.00", 0, 7.5, "7.5"},
        {"#,##0_);[Red](#,##0)", 0, 42, "42"},
        {"[$-407]dd.mm.yyyy", 0, 46059, "2026-02-06"},
        {"h:mm AM/PM", 0, 0.75, "18:00:00"},
        {"[h]:mm:ss", 0, 1.5, "36:00:00"},
        {"[mm]:ss", 0, 0.0625, "01:30:00"},
        {"", 46, 2.25, "54:00:00"},
        // One part of a date or a time is a date or a time all the same; a time is kept.
        {"yyyy", 0, 46032, "2026-01-10"},
        {"mmmm", 0, 46032, "2026-01-10"},
        {"dddd", 0, 46032, "2026-01-10"},
        {"dd", 0, 46032, "2026-01-10"},
        {"m", 0, 46032, "2026-01-10"},
        {"hh", 0, 46032.5625, "13:30:00"},
        {"dd.mm. hh:mm", 0, 46032.604166666664, "2026-01-10 14:30:00"},
        {"mmm d, yyyy h:mm", 0, 46032.604166666664, "2026-01-10 14:30:00"},
        {"d \"de\" mmmm \"de\" yyyy", 0, 46032, "2026-01-10"},
        {"[$-F400]h:mm:ss AM/PM", 0, 0.5, "12:00:00"},
        {"mm:ss.0", 0, 0.0625, "01:30:00"},
        // A number below one day is a time of day, whatever date codes its format holds.
        {"yyyy", 0, 0.6041666666666666, "14:30:00"},
        {"dd/mm/yyyy hh:mm", 0, 0.6041666666666666, "14:30:00"},
        {"", 14, 0, "00:00:00"},
        {"", 22, 0.99999999, "1900-01-01 00:00:00"},
        // Numbers stay numbers: no date code, or a code only in quotes, brackets or escapes, or no
        // more codes than digit places.
        {"0.00", 0, 46032, "46032"},
        {"#,##0", 0, 46032, "46032"},
        {"\"d\"0", 0, 46032, "46032"},
        {"[Red]0", 0, 46032, "46032"},
        {"0.00E+00", 0, 46032, "46032"},
        {"@", 0, 46032, "46032"},
        {"d0", 0, 46032, "46032"},
    };
    Workbook book;
    std::string cells = label(0, 0, "format") + formula_special(0, 1, 3);
    std::vector<std::vector<std::string>> expected;
    unsigned row = 1;
    for (const Case& c : cases) {
        const unsigned xf = *c.format ? book.xf(164 + row, c.format) : book.xf(c.builtin);
        const std::string name = *c.format ? c.format : "built-in " + std::to_string(c.builtin);
        cells += label(row, 0, name) + number(row, 1, xf, c.value);
        expected.push_back({name, c.shown});
        ++row;
    }
    book.sheet("Formats", row, 2, cells);
    const auto path = dir / "formats.xls";
    book.write(path);
    EXPECT_EQ(rows_of(path.string(), "Formats"), (SheetRows{{"format", "F2"}, expected}));
    // A spreadsheet program's workbook of one date in formats of one part, and a date and time
    // whose format has no year, through the cache.
    EXPECT_EQ(column_through_the_cache(ZM_TEST_DATA "/date-parts.xls", "Fmt", "fmt", "value"),
              (std::map<std::string, std::string>{{"yyyy", "2026-01-10"},
                                                  {"mmmm", "2026-01-10"},
                                                  {"dddd", "2026-01-10"},
                                                  {"dd.mm. hh:mm", "2026-01-10 14:30:00"},
                                                  {"dd/mm/yyyy", "2026-01-10"}}));
    // 14:30 alone under formats of a date, a date and time, and a time.
    EXPECT_EQ(column_through_the_cache(ZM_TEST_DATA "/time-in-date-format.xls", "Fmt", "fmt", "value"),
              (std::map<std::string, std::string>{{"yyyy", "14:30:00"},
                                                  {"dd/mm/yyyy hh:mm", "14:30:00"},
                                                  {"dd/mm/yyyy", "14:30:00"},
                                                  {"hh:mm", "14:30:00"}}));
}

// A text longer than its record carries on in CONTINUE records: the Excel 95 workbook a spreadsheet
// program saved with a cell of 3,000 characters, and texts of both formats made record by record.
TEST(ExcelWorkbook, TextsCarriedOnByContinueRecordsAreReadWhole) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    using namespace xlstest;
    std::string long_text;
    while (long_text.size() < 3000) long_text += "Long ASCII description %04d. ";
    long_text.resize(3000);
    EXPECT_EQ(rows_of(ZM_TEST_DATA "/long-ascii-95.xls", "Labels"),
              (SheetRows{{"id", "name", "code"},
                         {{"1.0", "name 1", "00007"}, {"2.0", long_text, "00014"}, {"3.0", "name 3", "00021"}}}));
    for (bool biff5 : {false, true}) {
        Workbook book;
        if (biff5) book.biff5(1252);
        auto text = [&](unsigned r, unsigned c, const std::string& ascii) {
            return biff5 ? label5(r, c, ascii) : label(r, c, ascii);
        };
        const std::string cells = text(0, 0, "key") + text(0, 1, "value") + text(1, 0, "split") +
                                  (biff5 ? label5_continued(1, 1, "Z\xFCrich \x80 and on", 6)
                                         : label_continued(1, 1, u"Zürich € and on", 6)) +
                                  text(2, 0, "after") + text(2, 1, "next");
        book.sheet("Texts", 3, 2, cells);
        const auto path = dir / "texts.xls";
        book.write(path);
        EXPECT_EQ(values_by_key(path.string(), "Texts"),
                  (std::map<std::string, std::string>{{"split", "Zürich € and on"}, {"after", "next"}}))
            << (biff5 ? "Excel 95" : "Excel 97");
    }
}

// A workbook larger than the largest read (here a file of holes of 2 GiB) is refused before a byte
// of it is read or held; one within the bound is read and judged by its records.
TEST(ExcelWorkbook, AStreamLargerThanTheBoundIsRefusedUnread) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    struct Case {
        std::uint64_t bytes;
        const char* reason;
    };
    const Case cases[] = {
        {std::uint64_t(2) << 30, "it is larger than 1024 MB"},
        {std::uint64_t(1) << 20,
         "the file is damaged: its workbook stream does not begin with a workbook's first record"},
    };
    for (const Case& c : cases) {
        const auto path = dir / "holes.xls";
        xlstest::write_sparse_compound(path, "Workbook", c.bytes);
        bool loaded = true;
        std::string error;
        const std::optional<long long> peak = peak_heap([&] {
            zelfeed::ExcelWorkbook book;
            loaded = book.load(path.string(), &error);
        });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, "The file \"" + path.string() + "\" cannot be read: " + c.reason + ".");
        if (peak) {
            EXPECT_LT(*peak, 64LL << 20) << c.bytes;
        }
    }
}

// A workbook of more worksheets than are read is refused with the reason and what to do.
TEST(ExcelWorkbook, AWorkbookOfTooManySheetsIsRefused) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    xlstest::Workbook book;
    for (std::size_t i = 0; i <= zelfeed::ExcelWorkbook::kMaxSheets; ++i)
        book.sheet("S" + std::to_string(i), 1, 1, xlstest::number(0, 0, 15, 1));
    const auto path = dir / "sheets.xls";
    book.write(path);
    zelfeed::CCtrlDatasource ds;
    EXPECT_EQ(ds.setup_connection(excel_text(path.string())), 1);
    EXPECT_EQ(ds.last_error(),
              "The file \"" + path.string() + "\" cannot be read: it has 4097 worksheets, more than the " +
                  "4096 read here; save the sheets to print from in a workbook of their own and choose "
                  "that file.");
}

// An allocation that fails while a workbook is read or copied, wherever it falls, refuses the
// workbook with the system's reason and leaves no copy behind; through a connection too, which is
// then not open.
TEST(ExcelWorkbook, AnAllocationThatFailsRefusesTheWorkbookWithTheReason) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    const auto tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    const testsupport::ScopedEnv tmpdir("TMPDIR", tmp.string());
    auto counted = [&](long fail_at, std::size_t fail_from, auto&& run) {
        g_allocations = 0;
        g_fail_at = fail_at;
        g_fail_from = fail_from;
        g_counting_new = true;
        run();
        g_counting_new = false;
    };
    const std::string path = ZM_TEST_DATA "/excel4.xls";
    const std::string reason = "The file \"" + path + "\" cannot be read: " + std::strerror(ENOMEM) + ".";
    bool loaded = false;
    std::string error;
    auto load = [&] {
        zelfeed::ExcelWorkbook book;
        loaded = book.load(path, &error);
    };
    counted(0, 0, load);
    ASSERT_TRUE(loaded) << error;
    const long total = g_allocations;
    ASSERT_GT(total, 50);
    for (long at = 1; at <= total; at += total / 24 + 1) {
        error.clear();
        counted(at, 0, load);
        if (!loaded) {
            EXPECT_EQ(error, reason) << "allocation " << at << " of " << total;
        }
        EXPECT_EQ(copy_folders(tmp), std::vector<std::string>()) << "allocation " << at << " of " << total;
    }
    // The workbook's stream is the first allocation of its size.
    xlstest::Workbook big;
    std::string cells;
    for (unsigned r = 0; r < 8000; ++r) cells += xlstest::label(r, 0, "row " + std::to_string(r));
    big.sheet("Big", 8000, 1, cells);
    const auto big_path = dir / "big.xls";
    big.write(big_path);
    zelfeed::CCtrlDatasource ds;
    int opened = 0;
    counted(0, 100000, [&] { opened = ds.setup_connection(excel_text(big_path.string())); });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ds.last_error(), "The file \"" + big_path.string() + "\" cannot be read: " + std::strerror(ENOMEM) + ".");
    EXPECT_EQ(copy_folders(tmp), std::vector<std::string>());
}

// A temporary folder without room for the copy: the connection is not made, and the message says
// where and the system's reason, as SQLite gives none. No room is a small file system of its own
// where the system allows one without the superuser (a user namespace): too small for the copy,
// or without a file left for it; a limit of file sizes (RLIMIT_FSIZE) is had everywhere.
TEST(ExcelWorkbook, NoRoomForTheCopySaysTheSystemsReason) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    xlstest::Workbook book;
    std::string cells = xlstest::label(0, 0, "id") + xlstest::label(0, 1, "name");
    for (unsigned r = 1; r <= 1000; ++r)
        cells +=
            xlstest::number(r, 0, 15, r) + xlstest::label(r, 1, "record " + std::to_string(r) + std::string(100, '.'));
    book.sheet("Labels", 1001, 2, cells);
    const auto path = dir / "labels.xls";
    book.write(path);
    const auto tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    // The connection made in the child: "connected", its error, or why it could not be tried.
    auto connect = [&](auto&& prepare) {
        return testsupport::in_child([&]() -> std::string {
            if (const std::string why = prepare(); !why.empty()) return "skip: " + why;
            setenv("TMPDIR", tmp.c_str(), 1);
            zelfeed::CCtrlDatasource ds;
            return ds.setup_connection(excel_text(path.string())) == 0 ? "connected" : ds.last_error();
        });
    };
    const std::string failed = "The workbook copy in " + tmp.string() + " failed: ";
    const std::string full = connect([&] {
        return testsupport::small_file_system(tmp, 48 * 1024) ? std::string() : std::string("no user namespace here");
    });
    if (full.rfind("skip: ", 0) != 0) {
        EXPECT_EQ(full.rfind(failed, 0), 0u) << full;
        EXPECT_EQ(full.substr(full.rfind('\n') + 1), std::strerror(ENOSPC)) << full;
    }
    // The file system's root and the copy's folder: no file is left for the copy.
    const std::string no_file = connect([&] {
        return testsupport::small_file_system(tmp, 1 << 20, 2) ? std::string() : std::string("no user namespace here");
    });
    if (no_file.rfind("skip: ", 0) != 0) {
        EXPECT_EQ(no_file.rfind("The workbook copy cannot be made in " + tmp.string() + ": ", 0), 0u) << no_file;
        EXPECT_EQ(no_file.substr(no_file.rfind('\n') + 1), std::strerror(ENOSPC)) << no_file;
    }
    const std::string too_large = connect([] {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlimit limit{48 * 1024, 48 * 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string(std::strerror(errno));
    });
    EXPECT_EQ(too_large.rfind(failed, 0), 0u) << too_large;
    EXPECT_EQ(too_large.substr(too_large.rfind('\n') + 1), std::strerror(EFBIG)) << too_large;
}

// A workbook attached as the database wizard attaches it (its tables listed, the chosen table's
// fields read, the cache filled and read) and then printed from is read and copied once; saved
// again, it is read again, its new records with it.
TEST(ExcelWorkbook, AnAttachedWorkbookIsReadOnce) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    testsupport::TempDir dir;
    const auto tmp = dir / "tmp";
    std::filesystem::create_directory(tmp);
    const testsupport::ScopedEnv tmpdir("TMPDIR", tmp.string());
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, tmp.c_str(), IN_CREATE), 0);
    // The private folders of copies made since the last look.
    auto copies_made = [&] {
        int made = 0;
        alignas(inotify_event) char events[8192];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if ((e->mask & IN_ISDIR) && e->len && std::string(e->name).rfind("zelfeed-xls-", 0) == 0) ++made;
                at += sizeof(inotify_event) + e->len;
            }
        }
        return made;
    };
    const auto path = dir / "labels.xls";
    auto save = [&](const std::string& name) {
        xlstest::Workbook book;
        book.sheet("Labels", 3, 2,
                   xlstest::label(0, 0, "id") + xlstest::label(0, 1, "name") + xlstest::number(1, 0, 15, 1) +
                       xlstest::label(1, 1, name) + xlstest::number(2, 0, 15, 2) + xlstest::label(2, 1, name + "s"));
        book.write(path);
    };
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text = excel_text(path.string());
    xls->get_setting_from_wizard({}, {});
    // The names of the records as the cache holds them, filled as for a print.
    auto printed = [&] {
        std::vector<std::string> names;
        EXPECT_EQ(set.open(), 0);
        int rows = 0, columns = 0;
        EXPECT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
        unsigned counter = 1;
        set.first(&counter, rows, columns);
        for (int r = 0; r < rows; ++r) {
            std::string name;
            set.get_field_value(&name, "Labels__name");
            names.push_back(name);
            set.next(&counter, rows, columns);
        }
        set.close();
        return names;
    };
    save("Bolt");
    std::vector<zelfeed::TableInfo> tables;
    ASSERT_EQ(xls->enum_tables_in_database(xls->connection_text, &tables), 0);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* labels = nullptr;
    ASSERT_EQ(xls->create_table(tables.front(), "Labels$", &labels), 0);
    xls->cut_connection();
    EXPECT_EQ(printed(), (std::vector<std::string>{"Bolt", "Bolts"}));
    EXPECT_EQ(printed(), (std::vector<std::string>{"Bolt", "Bolts"}));
    EXPECT_EQ(copies_made(), 1);
    // The same size, other records.
    save("Nuts");
    EXPECT_EQ(printed(), (std::vector<std::string>{"Nuts", "Nutss"}));
    EXPECT_EQ(copies_made(), 1);
    ::close(watch);
    EXPECT_TRUE(messages.dialogs.empty());
}

// Column names longer than a name's first read holds (two Chinese headers of 200 characters, equal
// in their first 180), and than the longest read holds, are read whole: two names, each valid text,
// through the Excel kind into the cache and back record by record.
TEST(ExcelWorkbook, LongColumnNamesAreReadWhole) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    const std::string path = ZM_TEST_DATA "/long-headers.xls";
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text = excel_text(path);
    xls->get_setting_from_wizard({}, {});
    std::vector<zelfeed::TableInfo> listed;
    ASSERT_EQ(xls->enum_tables_in_database(xls->connection_text, &listed), 0);
    ASSERT_EQ(listed.size(), 1u);
    std::string name;
    set.modify_table_name(listed[0].table_name, &name);
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* table = nullptr;
    ASSERT_EQ(xls->create_table(listed[0], name, &table), 0);
    xls->cut_connection();
    std::vector<std::string> fields;
    for (const auto& f : table->fields) fields.push_back(f->name);
    ASSERT_EQ(fields.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(fields[i].size(), 600u) << i; // 200 characters of three bytes
        EXPECT_TRUE(platform::text::is_valid_utf8(fields[i])) << i;
    }
    EXPECT_EQ(fields[0].substr(0, 540), fields[1].substr(0, 540));
    EXPECT_NE(fields[0], fields[1]);
    EXPECT_EQ(fields[2], "Price");
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    std::string prefix;
    set.modify_table_name_to_field(name, &prefix);
    std::vector<std::string> records;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (int r = 0; r < rows; ++r) {
        std::string record;
        for (const std::string& f : fields) {
            std::string value = "<absent>";
            EXPECT_EQ(set.get_field_value(&value, std::string(prefix).append("_").append(f)), 0);
            record += (record.empty() ? "" : "|") + value;
        }
        records.push_back(record);
        set.next(&counter, rows, columns);
    }
    set.close();
    EXPECT_EQ(records, (std::vector<std::string>{"a1|b1|c1", "a2|b2|c2", "a3|b3|c3"}));

    // Headers of a cell's most characters (32,767) and one fewer, alike but for the last: the
    // longer is one byte past what a driver's description of a column holds.
    testsupport::TempDir dir;
    const std::string longest(32767, 'h'), shorter(32766, 'h');
    xlstest::Workbook book;
    book.sheet("Labels", 3, 2,
               xlstest::label(0, 0, shorter) + xlstest::label(0, 1, longest) + xlstest::label(1, 0, "a66") +
                   xlstest::label(1, 1, "a67") + xlstest::label(2, 0, "b66") + xlstest::label(2, 1, "b67"));
    book.write(dir / "longest.xls");
    EXPECT_EQ(column_through_the_cache((dir / "longest.xls").string(), "Labels", shorter, longest),
              (std::map<std::string, std::string>{{"a66", "a67"}, {"b66", "b67"}}));
    EXPECT_TRUE(messages.dialogs.empty());
}

// A custom select that would change the copy of a workbook that the connections share ("DELETE
// FROM ...") is refused: the copy is read-only, and the next attach of the unchanged file reads
// every record.
TEST(ExcelWorkbook, TheSharedCopyIsReadOnly) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    const std::string path = ZM_TEST_DATA "/shop.xls";
    const SheetRows before = rows_of(path, "Orders");
    ASSERT_GE(before.rows.size(), 2u);
    {
        zelfeed::CCtrlDatasource ds;
        ASSERT_EQ(ds.setup_connection(excel_text(path)), 0) << ds.last_error();
        EXPECT_NE(ds.setup_recordset("DELETE FROM [Orders$]"), 0);
        ds.cut_recordset();
        ds.cut_connection();
    }
    EXPECT_EQ(messages.dialogs.size(), 1u);
    EXPECT_EQ(rows_of(path, "Orders"), before);
}

namespace {

// The reads of workbook files, and what to do after the next one.
int g_workbook_reads = 0;
std::function<void()> g_after_next_read;

void count_workbook_read(const std::string&) {
    ++g_workbook_reads;
    if (g_after_next_read) std::exchange(g_after_next_read, nullptr)();
}

} // namespace

// Each attach reads the workbook's file once, and its copy is made of the bytes of that read: a
// file saved again right after it was read (same size, other records) is copied anew at the next
// attach, and the copy of the older bytes is never taken for the newer ones or the reverse.
TEST(ExcelWorkbook, TheCopyIsKeptUnderTheBytesItWasMadeOf) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    const auto path = dir / "labels.xls";
    auto save = [&](const std::string& name) {
        xlstest::Workbook book;
        book.sheet("Labels", 2, 2,
                   xlstest::label(0, 0, "id") + xlstest::label(0, 1, "name") + xlstest::number(1, 0, 15, 1) +
                       xlstest::label(1, 1, name));
        book.write(path);
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : rows_of(path.string(), "Labels").rows) out.push_back(row.at(1));
        return out;
    };
    zelfeed::ExcelWorkbook::on_file_read(count_workbook_read);
    g_workbook_reads = 0;
    save("Bolt");
    g_after_next_read = [&] { save("Nuts"); };
    EXPECT_EQ(names(), std::vector<std::string>{"Bolt"});
    EXPECT_EQ(g_workbook_reads, 1);
    EXPECT_EQ(names(), std::vector<std::string>{"Nuts"});
    EXPECT_EQ(g_workbook_reads, 2);
    save("Bolt");
    EXPECT_EQ(names(), std::vector<std::string>{"Bolt"});
    EXPECT_EQ(g_workbook_reads, 3);
    zelfeed::ExcelWorkbook::on_file_read(nullptr);
}

// A workbook saved before it is attached (its file's times settled) is read once for its attach
// and the prints after it: each later connection knows the file unchanged by what the system says
// of it, and none reads its bytes again.
TEST(ExcelWorkbook, AWorkbookSavedBeforeIsReadOnceForItsAttachAndItsPrints) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    testsupport::TempDir dir;
    // A name of the test's own for the checked-out file: its times, those of the checkout before
    // the build, are settled.
    const auto path = dir / "shop.xls";
    std::filesystem::create_symlink(ZM_TEST_DATA "/shop.xls", path);
    zelfeed::ExcelWorkbook::on_file_read(count_workbook_read);
    g_workbook_reads = 0;
    zelfeed::CAllDataBase_SQLite set;
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text = excel_text(path.string());
    xls->get_setting_from_wizard({}, {});
    std::vector<zelfeed::TableInfo> tables;
    ASSERT_EQ(xls->enum_tables_in_database(xls->connection_text, &tables), 0);
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    zelfeed::CEachTable* orders = nullptr;
    ASSERT_EQ(xls->create_table(zelfeed::TableInfo{"Orders$", "TABLE", ""}, "Orders$", &orders), 0);
    xls->cut_connection();
    for (int print = 0; print < 2; ++print) {
        ASSERT_EQ(set.open(), 0);
        int rows = 0, columns = 0;
        EXPECT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
        EXPECT_EQ(rows, 20);
        unsigned counter = 1;
        set.first(&counter, rows, columns);
        std::string customer;
        set.get_field_value(&customer, "Orders__Customer");
        EXPECT_EQ(customer, "Zoë Adler");
        set.close();
    }
    EXPECT_EQ(g_workbook_reads, 1);
    zelfeed::ExcelWorkbook::on_file_read(nullptr);
    EXPECT_TRUE(messages.dialogs.empty());
}

// A connection to a workbook whose copy is kept, saved too lately for its stamp to tell, reads the
// file to know it unchanged a piece at a time: it holds no copy of the file's bytes (here 4 MB, most
// of them a stream of another kind beside the workbook's).
TEST(ExcelWorkbook, AConnectionToAKeptCopyHoldsNoCopyOfTheFile) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    xlstest::Workbook book;
    book.sheet("Labels", 2, 2,
               xlstest::label(0, 0, "id") + xlstest::label(0, 1, "name") + xlstest::number(1, 0, 15, 1) +
                   xlstest::label(1, 1, "Bolt"));
    const auto path = dir / "padded.xls";
    xlstest::write_compound(path, {{"Workbook", book.stream()}, {"Padding", std::string(std::size_t(4) << 20, 'p')}});
    ASSERT_EQ(rows_of(path.string(), "Labels").rows, (std::vector<std::vector<std::string>>{{"1.0", "Bolt"}}));
    zelfeed::ExcelWorkbook::on_file_read(count_workbook_read);
    g_workbook_reads = 0;
    zelfeed::CCtrlDatasource ds;
    std::string error;
    const std::optional<long long> peak = peak_heap([&] {
        if (ds.setup_connection(excel_text(path.string())) != 0) error = ds.last_error();
        ds.cut_connection();
    });
    zelfeed::ExcelWorkbook::on_file_read(nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(g_workbook_reads, 1);
    if (!peak) GTEST_SKIP() << "the heap is counted by AddressSanitizer's allocator hooks";
    EXPECT_LT(*peak, 1LL << 20) << *peak;
}
