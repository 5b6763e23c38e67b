#pragma once
// The workbook the benchmarks attach: sheet "Items" of 65,535 records, each its number, id, name
// and price (numbers and texts), saved as Excel 97-2003 does. Every benchmark program writes the
// same bytes, so xlrd's read of it (bench_cache_fill) stands beside the attach and print of
// bench_print.
#include <filesystem>
#include <string>

#include "tests/common/XlsBuilder.h"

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

} // namespace benchbook
