/*
 * Ties choice lists to grid columns and makes every lookup through column_choices. A column with a
 * list gets a drop-down editor; picking an entry closes that editor, writes the cell and posts an
 * event to the parent. SetItem checks texts against the same list before the base grid stores
 * them.
 */
#include "zelmark/widgets/CComboGridCtrl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {

// The in-place drop-down list of a cell: a pick ends the editing and reaches the grid as a choice.
class CInPlaceList : public QComboBox {
public:
    CInPlaceList(CComboGridCtrl* grid, QWidget* parent, const QRect& rect, const std::vector<std::string>& choices,
                 const std::string& text, int row, int col)
        : QComboBox(parent) {
        setGeometry(rect);
        for (const std::string& c : choices) addItem(QString::fromStdString(c));
        // A text that is not among the choices gives index -1, so the list opens with nothing
        // selected.
        setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Becomes null if the grid is destroyed first, which the handler tests before using it.
        QPointer<CComboGridCtrl> owner(grid);
        connect(this, &QComboBox::activated, this, [this, owner, row, col](int index) {
            if (!owner) return;
            // Read while the editor is still in use; on_list_choice then writes the cell after the
            // editor is closed.
            const std::string picked = itemText(index).toStdString();
            owner->close_in_place_editor(this);
            owner->on_list_choice(row, col, picked);
        });
    }
};

} // namespace

// The base is initialised before the member, so r still holds the record when its header and
// address are passed on.
GridChoiceEvent::GridChoiceEvent(std::unique_ptr<GV_DISPINFO> r)
    : NotifyEvent(r->hdr.idFrom, r->hdr, r.get()), record(std::move(r)) {}

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(parent) {}

void CComboGridCtrl::on_list_choice(int row, int col, const std::string& text, int last_key) {
    SetItemText(row, col, text);
    auto record = std::make_unique<GV_DISPINFO>();
    record->hdr = NMHDR{this, kInPlaceListId, GVN_SELCHANGING};
    record->item.row = row;
    record->item.col = col;
    record->item.mask = GVIF_TEXT | GVIF_PARAM;
    record->item.lParam = last_key;
    record->item.strText = text;
    // The cell is already set when the parent handles the event. postEvent takes ownership of the
    // event; without a parent the record is simply freed here.
    if (QWidget* parent = parentWidget()) QCoreApplication::postEvent(parent, new GridChoiceEvent(std::move(record)));
}

void CComboGridCtrl::close_in_place_editor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }

// The result stays valid while other columns gain lists, since each list has its own allocation,
// but not once this column's list is replaced.
const std::vector<std::string>* CComboGridCtrl::column_choices(int col) const {
    for (const _combocol& c : m_arColCombo)
        if (c.nCol == col) return c.pChoices.get();
    return nullptr;
}

bool CComboGridCtrl::SetColumnCombo(int col, const std::vector<std::string>& choices) {
    if (col < GetFixedColumnCount()) return false;
    // Keeps one entry per column, which column_choices relies on when it returns the first match.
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
    // Only schedules a repaint, so calling it before the text changes still shows the new text.
    Redraw();
    return CGridCtrl::SetItemText(row, col, text);
}

bool CComboGridCtrl::SetItem(const GV_ITEM* item) {
    // Header rows are exempt, so a column's title need not be one of its choices. A text that is
    // not an exact match refuses the whole record, including its colours and other parts.
    if (item && (item->mask & GVIF_TEXT) && item->row >= GetFixedRowCount()) {
        if (const auto* choices = column_choices(item->col)) {
            if (std::find(choices->begin(), choices->end(), item->strText) == choices->end()) return false;
        }
    }
    return CGlobal::guard_or(0, false, [&] { return CGridCtrl::SetItem(item); });
}

QWidget* CComboGridCtrl::CreateInPlaceEditControl(QWidget* parent, const QRect& rect, unsigned style, int id, int row,
                                                  int col, const std::string& text, int first_char) {
    if (const auto* choices = column_choices(col))
        return new CInPlaceList(this, parent, rect, *choices, text, row, col);
    return CGridCtrl::CreateInPlaceEditControl(parent, rect, style, id, row, col, text, first_char);
}

void CComboGridCtrl::keyReleaseEvent(QKeyEvent* e) {
    // During editing the Delete key belongs to the editor and must not remove the row.
    if (e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const CCellID cell = GetFocusCell();
        // Row 0 is the header, and without a current cell the row is -1; neither is deleted.
        // Deleting the only data row leaves a count of 1, so a row holding a single space is added
        // at index 1.
        if (cell.row > 0) {
            DeleteRow(cell.row);
            if (GetRowCount() < 2) InsertRow(" ");
            Redraw();
        }
    }
    CGridCtrl::keyReleaseEvent(e);
}

} // namespace zelmark
