/*
 * Stores grid cells as table items: text, font and alignment go into the item itself, the
 * remaining values under private data roles from which GetItem reads them back. Calls that add
 * rows or columns or move the fixed border end in refresh_fixed, which fills empty cells and sets
 * their flags. Editing runs through the delegate, which calls the grid's virtual
 * CreateInPlaceEditControl and SetItemText, so a derived grid can replace both the editor and the
 * storing of its result.
 */
#include "zelmark/widgets/CGridCtrl.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "platform/errors/ErrorCode.h"
#include "zelmark/widgets/ShellHelpers.h"

namespace zelmark {

namespace {

// Roles above Qt::UserRole are free for the application. A role that was never set reads as
// invalid, which lets the code tell an unset value from a stored 0.
constexpr int kImageRole = Qt::UserRole + 1, kParamRole = Qt::UserRole + 2, kStateRole = Qt::UserRole + 3,
              kBkRole = Qt::UserRole + 4, kFgRole = Qt::UserRole + 5, kFormatRole = Qt::UserRole + 6,
              kMarginRole = Qt::UserRole + 7;

// Passes the length, so a zero byte inside the text does not cut it short.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

using shell_detail::qcolor;

// Centre wins when both bits are set: format 3 is centred, 2 is right and 0 is left.
Qt::Alignment alignment_of(unsigned format) {
    const Qt::Alignment h = (format & DT_CENTER)  ? Qt::AlignHCenter
                            : (format & DT_RIGHT) ? Qt::AlignRight
                                                  : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// Hands the editing of a cell to the grid's in-place editor and its result to SetItemText.
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid is also the parent and so owns the delegate; setItemDelegate alone does not take
    // ownership.
    explicit GridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The last 0 means no starting key, so the editor opens with the cell's present text.
        return m_grid->CreateInPlaceEditControl(parent, option.rect, 0, 0, index.row(), index.column(),
                                                m_grid->GetItemText(index.row(), index.column()), 0);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            e->setText(qs(m_grid->GetItemText(index.row(), index.column())));
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(editor)) text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(editor)) text = c->currentText();
        else return;
        // Goes through the virtual SetItemText instead of the model, so an override sees edited
        // texts as well. Editors other than a line edit or a combo box store nothing.
        m_grid->SetItemText(index.row(), index.column(), text.toStdString());
    }

private:
    CGridCtrl* m_grid;
};

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent) {
    // The fixed rows and columns are ordinary cells, so Qt's own headers are hidden and row 0 is
    // the first header row.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new GridDelegate(this));
}

CGridCtrl::~CGridCtrl() = default;

// Makes the item on first use, so callers never get null for a valid cell. The table owns the
// item. Indices must be checked beforehand.
QTableWidgetItem* CGridCtrl::cell(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(row, col, it);
        refresh_fixed();
    }
    return it;
}

// Visits every cell, so its cost grows with the size of the grid at each structural change.
void CGridCtrl::refresh_fixed() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem();
                setItem(r, c, it);
            }
            // Being fixed goes by position, not by content: with one fixed row, a row inserted at
            // 0 becomes the header and the former header becomes editable.
            const bool fixed = r < m_nFixedRows || c < m_nFixedCols;
            Qt::ItemFlags f = Qt::ItemIsEnabled;
            if (!fixed) f |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
            it->setFlags(f);
            // A background recorded through SetItem takes precedence over the button colour.
            if (fixed && !it->data(kBkRole).isValid()) it->setBackground(palette().color(QPalette::Button));
        }
    }
}

bool CGridCtrl::SetRowCount(int rows) {
    if (rows < 0) return false;
    setRowCount(rows);
    refresh_fixed();
    return true;
}

bool CGridCtrl::SetColumnCount(int cols) {
    if (cols < 0) return false;
    setColumnCount(cols);
    refresh_fixed();
    return true;
}

bool CGridCtrl::SetFixedRowCount(int rows) {
    if (rows < 0) return false;
    // The grid grows to hold its fixed rows but does not shrink: an empty grid given 1 fixed row
    // gets 1 row, while one of 5 rows keeps 5.
    if (rowCount() < rows) setRowCount(rows);
    // Must be stored before refresh_fixed, which reads it.
    m_nFixedRows = rows;
    refresh_fixed();
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int cols) {
    if (cols < 0) return false;
    if (columnCount() < cols) setColumnCount(cols);
    m_nFixedCols = cols;
    refresh_fixed();
    return true;
}

int CGridCtrl::InsertRow(const std::string& heading, int before) {
    // Out-of-range positions append: with 3 rows, both -1 and 7 give index 3.
    const int at = (before < 0 || before > rowCount()) ? rowCount() : before;
    insertRow(at);
    refresh_fixed();
    // Without columns there is no cell for the heading, so it is dropped.
    if (columnCount() > 0) cell(at, 0)->setText(qs(heading));
    return at;
}

bool CGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    removeRow(row);
    return true;
}

bool CGridCtrl::SetItemText(int row, int col, const std::string& text) {
    if (!IsValid(row, col)) return false;
    cell(row, col)->setText(qs(text));
    return true;
}

// Gives an empty string both for a cell outside the grid and for one without an item.
std::string CGridCtrl::GetItemText(int row, int col) const {
    const QTableWidgetItem* it = IsValid(row, col) ? item(row, col) : nullptr;
    return it ? it->text().toStdString() : std::string();
}

bool CGridCtrl::SetItem(const GV_ITEM* gi) {
    // Throws where SetItemText and GetItem return false, so callers of SetItem must be ready for
    // an exception.
    if (!gi || !IsValid(gi->row, gi->col)) platform::throw_code(kInvalidCell);
    QTableWidgetItem* it = cell(gi->row, gi->col);
    if (gi->mask & GVIF_TEXT) it->setText(qs(gi->strText));
    if (gi->mask & GVIF_IMAGE) it->setData(kImageRole, gi->iImage);
    if (gi->mask & GVIF_PARAM) it->setData(kParamRole, qlonglong(gi->lParam));
    if (gi->mask & GVIF_STATE) it->setData(kStateRole, gi->nState);
    if (gi->mask & GVIF_BKCLR) {
        // The value is recorded even when it is CLR_INVALID, so GetItem returns what was set; the
        // brush changes only for a real colour.
        it->setData(kBkRole, gi->crBkClr);
        if (gi->crBkClr != platform::CLR_INVALID) it->setBackground(qcolor(gi->crBkClr));
    }
    if (gi->mask & GVIF_FGCLR) {
        it->setData(kFgRole, gi->crFgClr);
        if (gi->crFgClr != platform::CLR_INVALID) it->setForeground(qcolor(gi->crFgClr));
    }
    if (gi->mask & GVIF_FORMAT) {
        it->setData(kFormatRole, gi->nFormat);
        it->setTextAlignment(alignment_of(gi->nFormat));
    }
    if (gi->mask & GVIF_FONT) it->setFont(gi->lfFont);
    if (gi->mask & GVIF_MARGIN) it->setData(kMarginRole, gi->nMargin);
    return true;
}

bool CGridCtrl::GetItem(GV_ITEM* gi) const {
    if (!gi || !IsValid(gi->row, gi->col)) return false;
    const QTableWidgetItem* it = item(gi->row, gi->col);
    // A valid cell that has no item yet succeeds and leaves the caller's fields as they were.
    if (!it) return true;
    if (gi->mask & GVIF_TEXT) gi->strText = it->text().toStdString();
    // An unset role would convert to 0, which is a usable image index, so -1 is given instead. The
    // colours below use CLR_INVALID for the same reason, as 0 is black.
    if (gi->mask & GVIF_IMAGE) gi->iImage = it->data(kImageRole).isValid() ? it->data(kImageRole).toInt() : -1;
    if (gi->mask & GVIF_PARAM) gi->lParam = std::intptr_t(it->data(kParamRole).toLongLong());
    if (gi->mask & GVIF_STATE) gi->nState = it->data(kStateRole).toUInt();
    if (gi->mask & GVIF_BKCLR)
        gi->crBkClr = it->data(kBkRole).isValid() ? it->data(kBkRole).toUInt() : platform::CLR_INVALID;
    if (gi->mask & GVIF_FGCLR)
        gi->crFgClr = it->data(kFgRole).isValid() ? it->data(kFgRole).toUInt() : platform::CLR_INVALID;
    if (gi->mask & GVIF_FORMAT) gi->nFormat = it->data(kFormatRole).toUInt();
    if (gi->mask & GVIF_FONT) gi->lfFont = it->font();
    if (gi->mask & GVIF_MARGIN) gi->nMargin = it->data(kMarginRole).toUInt();
    return true;
}

CCellID CGridCtrl::GetFocusCell() const {
    const QModelIndex i = currentIndex();
    // An empty CCellID is -1, -1, so its IsValid is false.
    if (!i.isValid()) return {};
    return {i.row(), i.column()};
}

void CGridCtrl::SetFocusCell(int row, int col) { setCurrentCell(row, col); }

QWidget* CGridCtrl::CreateInPlaceEditControl(QWidget* parent, const QRect& rect, unsigned, int, int, int,
                                             const std::string& text, int first_char) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(rect);
    e->setFrame(false);
    // A starting key replaces the old text, as when typing over a cell; otherwise the text is
    // offered for editing.
    e->setText(first_char > 0 ? QString(QChar(first_char)) : qs(text));
    return e;
}

} // namespace zelmark
