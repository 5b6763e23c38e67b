// Excel 97-2003 workbooks of the Excel database kind: the input is the ".xls" file, written to a
// temporary file and copied sheet by sheet into the private SQLite copy that queries run on.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "zelfeed/database/ExcelWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    const std::string path =
        fuzz::write_temp("book.xls", std::string_view(reinterpret_cast<const char*>(data), size)).string();
    zelfeed::ExcelWorkbook book;
    std::string error;
    fuzz::note(book.load(path, &error) ? "loaded" : "refused");
    return 0;
}
