#pragma once
// The record grid of the Browse page in virtual mode: it holds no data and asks its owner for the
// text of each cell it draws, so only the rows on screen are read. Grid row 0 is the fixed
// heading row (the view's column headers) and grid column 0 the fixed column of record numbers
// (the view's row headers); record r is grid row r.
#include <QTableView>
#include <functional>
#include <string>

#include "zelmark/widgets/CGridCtrl.h"

namespace zelmark {

class CBrowseGrid : public QTableView {
public:
    using CellText = std::function<std::string(int row, int col)>;

    explicit CBrowseGrid(QWidget* parent = nullptr);
    ~CBrowseGrid() override;

    void set_cell_text(CellText f);
    // Switching either way removes all rows and columns.
    void SetVirtualMode(bool on);
    bool GetVirtualMode() const { return m_virtual; }
    void SetRowCount(int rows);
    void SetColumnCount(int cols);
    void SetFixedRowCount(int rows);
    void SetFixedColumnCount(int cols);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    // Pixel height of grid row `row` (row 0: the heading row).
    int GetRowHeight(int row) const;
    CCellID GetFocusCell() const { return m_focus; }
    void SetFocusCell(int row, int col);
    // The vertical scroll position in pixels of the record rows.
    void SetScrollPos(int pos);
    int GetScrollPos() const;
    // Recomputes the scroll bars.
    void ResetScrollBars();
    void Redraw();

    // Counters for the measurements of the tests and benchmarks: cells asked since the last reset.
    long cells_asked = 0;
    void reset_counters() { cells_asked = 0; }

private:
    class Model;
    void apply_sizes();
    Model* m_model;
    bool m_virtual = false;
    int m_rows = 0, m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
    CCellID m_focus;
};

} // namespace zelmark
