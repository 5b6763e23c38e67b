// Excel 97-2003 workbooks of the Excel database kind: the input is the ".xls" file, written to a
// temporary file and copied sheet by sheet into the private SQLite copy that queries run on; and,
// read as a workbook stream itself, its records and cells.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "zelfeed/database/BiffCells.h"
#include "zelfeed/database/ExcelWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::write_temp("book.xls", bytes).string();
    zelfeed::ExcelWorkbook book;
    std::string error;
    fuzz::note(book.load(path, &error) ? "loaded" : "refused");
    const zelfeed::biff::Workbook stream = zelfeed::biff::read_workbook(bytes);
    std::size_t cells = 0;
    for (const auto& sheet : stream.sheets) cells += sheet.cells.size();
    fuzz::note(!stream.failure.empty() ? "stream refused" : cells ? "stream cells" : "no stream cells");
    return 0;
}
