/*
 * Presents a grid with fixed rows and columns through a Qt table view whose model counts only the
 * other cells. The size setters store the counts and call apply_sizes, which shows or hides the
 * headers and resets the model. Painting runs the other way: the view asks the model, which adds
 * the fixed counts back and calls the owner's function with grid coordinates. m_focus is held in
 * grid coordinates too, apart from the view's current index.
 */
#include "zelmark/datasource_ui/CBrowseGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>

namespace zelmark {

class CBrowseGrid::Model : public QAbstractTableModel {
public:
    explicit Model(CBrowseGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        // The clamp is needed because SetRowCount may leave m_rows below m_fixedRows. With 101
        // grid rows and 1 fixed row the model has 100 rows.
        return parent.isValid() ? 0 : std::max(0, grid_->m_rows - grid_->m_fixedRows);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : std::max(0, grid_->m_cols - grid_->m_fixedCols);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return ask(index.row() + grid_->m_fixedRows, index.column() + grid_->m_fixedCols);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Only grid row 0 supplies headings, however many rows are fixed: with one fixed column,
        // section 0 asks for cell (0, 1).
        if (o == Qt::Horizontal) return grid_->m_fixedRows > 0 ? ask(0, section + grid_->m_fixedCols) : QVariant();
        return grid_->m_fixedCols > 0 ? ask(section + grid_->m_fixedRows, 0) : QVariant();
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    QVariant ask(int row, int col) const {
        if (!grid_->m_virtual || !cell_) return {};
        // Counts only the calls that reach the owner; outside virtual mode, or without a function,
        // a cell stays empty and uncounted.
        ++grid_->cells_asked;
        const std::string s = cell_(row, col);
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }

public:
    CellText cell_;

private:
    CBrowseGrid* grid_;
};

CBrowseGrid::CBrowseGrid(QWidget* parent) : QTableView(parent), m_model(new Model(this)) {
    setModel(m_model);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Must come after setModel, which creates the selection model connected here. An invalid
    // current index leaves m_focus as it was.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        if (cur.isValid()) m_focus = {cur.row() + m_fixedRows, cur.column() + m_fixedCols};
    });
    apply_sizes();
}

CBrowseGrid::~CBrowseGrid() = default;

void CBrowseGrid::set_cell_text(CellText f) { m_model->cell_ = std::move(f); }

void CBrowseGrid::apply_sizes() {
    horizontalHeader()->setVisible(m_fixedRows > 0);
    verticalHeader()->setVisible(m_fixedCols > 0);
    m_model->reset();
}

void CBrowseGrid::SetVirtualMode(bool on) {
    m_virtual = on;
    m_rows = m_cols = m_fixedRows = m_fixedCols = 0;
    m_focus = {};
    apply_sizes();
}

void CBrowseGrid::SetRowCount(int rows) {
    m_rows = std::max(0, rows);
    apply_sizes();
}

void CBrowseGrid::SetColumnCount(int cols) {
    m_cols = std::max(0, cols);
    apply_sizes();
}

void CBrowseGrid::SetFixedRowCount(int rows) {
    m_fixedRows = std::max(0, rows);
    // The total includes the fixed rows, so it is raised to hold them: 0 rows with 1 fixed row
    // become 1.
    m_rows = std::max(m_rows, m_fixedRows);
    apply_sizes();
}

void CBrowseGrid::SetFixedColumnCount(int cols) {
    m_fixedCols = std::max(0, cols);
    m_cols = std::max(m_cols, m_fixedCols);
    apply_sizes();
}

void CBrowseGrid::SetColumnWidth(int col, int width) {
    // Fixed columns have no model column, so their width goes to the whole row header. With 1
    // fixed column, grid column 3 is view column 2.
    if (col < m_fixedCols) verticalHeader()->setFixedWidth(width);
    else setColumnWidth(col - m_fixedCols, width);
}

int CBrowseGrid::GetColumnWidth(int col) const {
    if (col < m_fixedCols) return verticalHeader()->width();
    return columnWidth(col - m_fixedCols);
}

int CBrowseGrid::GetRowHeight(int row) const {
    if (row < m_fixedRows)
        return horizontalHeader()->isVisible() ? horizontalHeader()->height() : horizontalHeader()->sizeHint().height();
    return verticalHeader()->defaultSectionSize();
}

void CBrowseGrid::SetFocusCell(int row, int col) {
    m_focus = {row, col};
    if (row >= m_fixedRows && row < m_rows) {
        // A focus in a fixed column selects the row's first model column, while m_focus keeps the
        // column asked for.
        const QModelIndex i = m_model->index(row - m_fixedRows, std::max(0, col - m_fixedCols));
        // Without the blocker the currentChanged handler would write the clamped column back into
        // m_focus.
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    }
}

void CBrowseGrid::SetScrollPos(int pos) { verticalScrollBar()->setValue(pos); }

int CBrowseGrid::GetScrollPos() const { return verticalScrollBar()->value(); }

void CBrowseGrid::ResetScrollBars() { updateGeometries(); }

void CBrowseGrid::Redraw() { viewport()->update(); }

} // namespace zelmark
