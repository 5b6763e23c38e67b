#pragma once
// What FreeXL 1.0 leaves out of an Excel 97-2003 (BIFF8) or Excel 5/95 (BIFF5) workbook stream: the
// result each formula cell last showed (FORMULA, a text result in the STRING record after it,
// shared and array formulas alike) and the error values of BOOLERR cells, which FreeXL gives as 1.
// Numbers in a date or time format become the texts FreeXL gives such numbers ("2026-02-06",
// "2026-02-06 12:30:00", "12:30:00"); booleans are 1 and 0 as FreeXL gives them; errors are their
// texts as the sheet shows them ("#DIV/0!").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelfeed::biff {

struct CellValue {
    bool number = false; // a number in C-locale text
    std::string text;
};

// The values of one sheet by (row, column).
using SheetCells = std::map<std::pair<std::uint32_t, std::uint16_t>, CellValue>;

// The cells above of every sheet of the workbook stream, in the order of its sheet records (FreeXL's
// sheet order). What a damaged stream leaves unreadable is missing; not a BIFF5/BIFF8 stream: empty.
std::vector<SheetCells> formula_cells(std::string_view stream);

} // namespace zelfeed::biff
