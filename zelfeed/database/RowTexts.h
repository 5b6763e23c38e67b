#pragma once
// The page of "^~" row texts the database sets and the outside databases read grid cells from.
#include <functional>
#include <map>
#include <string>

namespace zelfeed::dbset {

// Column `column` (1-based) of row `row` of a page of "^~" row texts; `fetch` fills the page
// from that row when the row is not in it. Its result when nonzero, 1 when the row is still
// missing; `out` is left as it is when the row has fewer columns.
int row_text_cell(const std::map<int, std::string>& row_texts, int row, int column, std::string& out,
                  const std::function<int(int first_row)>& fetch);
// A grid cell: nothing for row 0 column 0, the row number in column 0, otherwise `cell`;
// false (with `out` emptied) when `cell` fails.
bool grid_cell(std::string& out, int row, int column, const std::function<int()>& cell);

} // namespace zelfeed::dbset
