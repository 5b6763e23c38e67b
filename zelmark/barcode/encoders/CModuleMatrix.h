#pragma once
// A matrix of modules as an encoder returns it: row 0 is the top row, column 0 the left column.
#include <cstdint>
#include <vector>

namespace zelmark {

class CModuleMatrix {
public:
    CModuleMatrix() = default;
    CModuleMatrix(int columns, int rows)
        : columns_(columns), rows_(rows), modules_(static_cast<std::size_t>(columns) * rows, 0) {}

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool empty() const { return modules_.empty(); }

    // 1 = dark module (a bar), 0 = light.
    std::uint8_t at(int row, int column) const { return modules_[index(row, column)]; }
    void set(int row, int column, bool dark) { modules_[index(row, column)] = dark ? 1 : 0; }
    // The modules of one row, left to right.
    const std::uint8_t* row(int r) const { return modules_.data() + static_cast<std::size_t>(r) * columns_; }
    std::uint8_t* row(int r) { return modules_.data() + static_cast<std::size_t>(r) * columns_; }
    // All light, columns x rows modules, keeping the storage.
    void reset(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        modules_.assign(static_cast<std::size_t>(columns) * rows, 0);
    }

    bool operator==(const CModuleMatrix&) const = default;

private:
    std::size_t index(int row, int column) const { return static_cast<std::size_t>(row) * columns_ + column; }
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> modules_;
};

} // namespace zelmark
