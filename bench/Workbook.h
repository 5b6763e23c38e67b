#pragma once
// The workbook the benchmarks attach: sheet "Items" of 65,535 records, each its number, id, name
// and price (numbers and texts), saved as Excel 97-2003 does. Every benchmark program writes the
// same bytes, so xlrd's read of it (bench_cache_fill) stands beside the attach and print of
// bench_print.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/XlsBuilder.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_excel.h"

namespace benchbook {

inline constexpr int kRecords = 65535;

inline std::string id_of(int record) { return "A" + std::to_string(100000 + record); }
inline std::string name_of(int record) { return "Name " + std::to_string(record); }

inline void write(const std::filesystem::path& path) {
    std::string cells = xlstest::label(0, 0, "No") + xlstest::label(0, 1, "Id") + xlstest::label(0, 2, "Name") +
                        xlstest::label(0, 3, "Price");
    cells.reserve(static_cast<std::size_t>(kRecords) * 80);
    for (unsigned r = 1; r <= kRecords; ++r) {
        const int record = static_cast<int>(r);
        cells += xlstest::number(r, 0, 15, r) + xlstest::label(r, 1, id_of(record)) +
                 xlstest::label(r, 2, name_of(record)) + xlstest::number(r, 3, 15, r * 0.25);
    }
    xlstest::Workbook book;
    book.sheet("Items", kRecords + 1, 4, cells);
    book.write(path);
}

// Attaches the workbook at `path` to `set` as the database wizard's Excel kind does (its sheets
// listed, sheet "Items" chosen and its fields read); "" when attached, else what went wrong.
inline std::string attach(zelfeed::CAllDataBase_SQLite& set, const std::string& path, zelfeed::CEachTable** table) {
    auto* xls = static_cast<zelfeed::CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    if (!xls) return "the Excel kind could not be made";
    xls->alias = "Excel1";
    xls->connection_text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Extended Properties=Excel 8.0";
    xls->get_setting_from_wizard({}, {});
    std::vector<zelfeed::TableInfo> tables;
    if (xls->enum_tables_in_database(xls->connection_text, &tables) != 0 || tables.size() != 1)
        return "the sheets were not listed";
    if (xls->setup_connection() != 0) return "not connected: " + xls->connection.last_error();
    *table = nullptr;
    const bool read = xls->create_table(tables.front(), "Items$", table) == 0 && *table;
    xls->cut_connection();
    return read ? std::string() : "the fields were not read";
}

} // namespace benchbook
