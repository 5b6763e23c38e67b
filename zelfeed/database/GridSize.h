#pragma once

namespace zelfeed {

// Size of a query result: rows (from the count query), then columns.
struct GridSize {
    int rows = 0;
    int columns = 0;
};

} // namespace zelfeed
