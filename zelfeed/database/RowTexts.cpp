/*
 * Finds one grid cell in a page of row texts held by the caller. A row missing from the page is
 * fetched once and looked up again, then the text is walked separator by separator.
 */
#include "zelfeed/database/RowTexts.h"

#include "platform/text/Text.h"

namespace zelfeed::dbset {

int row_text_cell(const std::map<int, std::string>& row_texts, int row, int column, std::string& out,
                  const std::function<int(int first_row)>& fetch) {
    auto it = row_texts.find(row);
    if (it == row_texts.end()) {
        if (int r = fetch(row); r != 0) return r;
        it = row_texts.find(row);
        if (it == row_texts.end()) return 1;
    }
    const std::string& text = it->second;
    std::size_t start = 0;
    // Each value is closed by its own "^~". In "a^~b^~" column 2 is "b", column 3 is set to empty,
    // and column 4 leaves `out` untouched.
    for (int k = 1; k < column; ++k) {
        std::size_t sep = text.find("^~", start);
        if (sep == std::string::npos) return 0;
        start = sep + 2;
    }
    std::size_t end = text.find("^~", start);
    out = end == std::string::npos ? std::string() : text.substr(start, end - start);
    return 0;
}

bool grid_cell(std::string& out, int row, int column, const std::function<int()>& cell) {
    if (row == 0 && column <= 0) return true;
    if (row != 0 && column == 0) {
        out = platform::text::format("%d", row);
        return true;
    }
    if (cell() != 0) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace zelfeed::dbset
