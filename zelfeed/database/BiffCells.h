#pragma once
// The cells of an Excel 97-2003 (BIFF8) or Excel 5.0/95 (BIFF5) workbook stream, read record by
// record with every length and offset checked against the stream: numbers, texts (shared strings
// included), booleans, error values and the result each formula cell last showed (FORMULA, a text
// result in the STRING record after it, shared and array formulas alike). Numbers in a date or time
// format become texts ("2026-02-06", "2026-02-06 12:30:00", "12:30:00", and "36:00:00" in a format
// of the time elapsed); booleans are the numbers 1 and 0; errors are their texts as the sheet shows
// them ("#DIV/0!").
//
// Only the cells that exist are kept, whatever a sheet's dimension record claims: memory follows
// the stream's records.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelfeed::biff {

struct Cell {
    std::uint16_t row = 0;
    std::uint16_t column = 0;
    bool number = false;    // a number in C-locale text
    std::uint32_t text = 0; // index into Workbook::texts
};

struct Sheet {
    std::string name;
    // The cells that hold a value, by row then column, one for each (the last record of a cell
    // wins).
    std::vector<Cell> cells;
    // One more than the last row and the last column that a cell record names (blank cells
    // included); 0 and 0 for a sheet without cells.
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
};

struct Workbook {
    // The worksheets (no charts or modules), in the order of the workbook's sheet records.
    std::vector<Sheet> sheets;
    // The cells' texts; a shared string is held once however many cells show it.
    std::vector<std::string> texts;
    // Why the stream cannot be read, in English, to follow "cannot be read: "; empty when it can.
    std::string failure;
};

Workbook read_workbook(std::string_view stream);

// Why a workbook of Excel 4.0 or older is not read, to follow "cannot be read: ".
extern const char kOlderExcel[];

} // namespace zelfeed::biff
