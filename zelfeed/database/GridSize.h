#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

namespace zelfeed {

// Size of a query result: rows (from the count query), then columns.
struct GridSize {
    // The most rows a grid or a job counts (an int, with room for a grid's header row).
    static constexpr std::int64_t kMostRows = INT_MAX - 1;

    std::int64_t rows = 0;
    int columns = 0;

    // The rows as a grid or a job counts them: a count beyond kMostRows is kMostRows.
    int counted_rows() const { return static_cast<int>(std::clamp<std::int64_t>(rows, 0, kMostRows)); }
};

} // namespace zelfeed
