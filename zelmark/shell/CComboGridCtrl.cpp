/*
 * A grid whose columns can be tied to a fixed list of texts, edited through a drop-down list in
 * the cell. SetColumnCombo stores the list; SetCellChoice, SetItem and the in-place editor all
 * look it up through column_choices, and a column without one behaves as in the base grid.
 */
#include "zelmark/shell/CComboGridCtrl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <algorithm>

#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {

// The in-place drop-down list of a cell.
class CInPlaceList : public QComboBox {
public:
    CInPlaceList(QWidget* parent, const QRect& rect, const std::vector<std::string>& choices, const std::string& text)
        : QComboBox(parent) {
        setGeometry(rect);
        for (const std::string& c : choices) addItem(QString::fromStdString(c));
        // A cell text that is not among the choices gives index -1, so the list opens with nothing
        // selected.
        setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
};

} // namespace

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(parent) {}

const std::vector<std::string>* CComboGridCtrl::column_choices(int col) const {
    for (const _combocol& c : m_arColCombo)
        if (c.nCol == col) return c.pChoices.get();
    return nullptr;
}

bool CComboGridCtrl::SetColumnCombo(int col, const std::vector<std::string>& choices) {
    if (col < GetFixedColumnCount()) return false;
    // An earlier list of the same column is dropped first, so a column has at most one. Pointers
    // got from column_choices for that column end here.
    std::erase_if(m_arColCombo, [col](const _combocol& c) { return c.nCol == col; });
    m_arColCombo.push_back(_combocol{col, std::make_unique<std::vector<std::string>>(choices)});
    return true;
}

bool CComboGridCtrl::SetCellChoice(int row, int col, int index) {
    const auto* choices = column_choices(col);
    if (!choices || index < 0 || std::size_t(index) >= choices->size()) return false;
    return SetItemText(row, col, (*choices)[std::size_t(index)]);
}

bool CComboGridCtrl::SetItemText(int row, int col, const std::string& text) {
    Redraw();
    return CGridCtrl::SetItemText(row, col, text);
}

bool CComboGridCtrl::SetItem(const GV_ITEM* item) {
    // Rows below the fixed ones accept only a text that equals one of the column's choices, case
    // included. Header rows are exempt, since their titles are not choices.
    if (item && (item->mask & GVIF_TEXT) && item->row >= GetFixedRowCount()) {
        if (const auto* choices = column_choices(item->col)) {
            if (std::find(choices->begin(), choices->end(), item->strText) == choices->end()) return false;
        }
    }
    return CGlobal::guard_or(0, false, [&] { return CGridCtrl::SetItem(item); });
}

QWidget* CComboGridCtrl::CreateInPlaceEditControl(QWidget* parent, const QRect& rect, unsigned style, int id, int row,
                                                  int col, const std::string& text, int first_char) {
    if (const auto* choices = column_choices(col)) return new CInPlaceList(parent, rect, *choices, text);
    return CGridCtrl::CreateInPlaceEditControl(parent, rect, style, id, row, col, text, first_char);
}

void CComboGridCtrl::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const CCellID cell = GetFocusCell();
        // Row 0 is left alone. Deleting the last data row takes the count from 2 to 1, so a blank
        // row is put in and the grid keeps a row to edit.
        if (cell.row > 0) {
            DeleteRow(cell.row);
            if (GetRowCount() < 2) InsertRow(" ");
            Redraw();
        }
    }
    CGridCtrl::keyReleaseEvent(e);
}

} // namespace zelmark
