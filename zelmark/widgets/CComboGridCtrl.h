#pragma once
// The grid of the database dialogs: a column may carry a list of choices; such a column is edited
// with a drop-down list and takes only texts from its list. A pick from the list sets the cell and
// posts a choice notification to the grid's parent. The Delete key removes the current row,
// keeping at least one row below the header row.
#include <memory>
#include <string>
#include <vector>

#include "zelmark/widgets/CGridCtrl.h"
#include "zelmark/widgets/NotifyEvent.h"

namespace zelmark {

// The record of a choice notification: the header (the in-place list, id 8, GVN_SELCHANGING) and
// the cell (row, column, item mask 5, the last key, the picked text).
struct GV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
};

// The choice notification as it is posted; the event owns its record, so the receiver's handling
// frees it on every path.
class GridChoiceEvent : public NotifyEvent {
public:
    explicit GridChoiceEvent(std::unique_ptr<GV_DISPINFO> record);
    std::unique_ptr<GV_DISPINFO> record;
};

struct _combocol {
    int nCol = 0;
    std::unique_ptr<std::vector<std::string>> pChoices;
};

class CComboGridCtrl : public CGridCtrl {
public:
    static constexpr int GVN_SELCHANGING = -100;
    static constexpr int kInPlaceListId = 8;

    explicit CComboGridCtrl(QWidget* parent = nullptr);

    // What the drop-down list of a cell does when the user picks an entry: the cell takes the
    // text, then the choice is posted to the grid's parent (not sent).
    void on_list_choice(int row, int col, const std::string& text, int last_key = 0);

    // Gives column `col` a choice list (a copy), replacing an earlier one. False for a fixed column.
    bool SetColumnCombo(int col, const std::vector<std::string>& choices);
    // Sets the cell to choice `index` of its column's list; false without a list or index.
    bool SetCellChoice(int row, int col, int index);
    // The choices of a column, nullptr when it has none.
    const std::vector<std::string>* column_choices(int col) const;

    bool SetItemText(int row, int col, const std::string& text) override;
    // As the grid, except that a data cell of a column with choices takes only one of them.
    // Failures are shown in the error box and give false.
    bool SetItem(const GV_ITEM* item) override;
    // A drop-down list of the column's choices for a column with choices; the edit box otherwise.
    QWidget* CreateInPlaceEditControl(QWidget* parent, const QRect& rect, unsigned style, int id, int row, int col,
                                      const std::string& text, int first_char) override;

    // Ends the editing of a cell by its in-place control.
    void close_in_place_editor(QWidget* editor);

protected:
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    std::vector<_combocol> m_arColCombo;
    unsigned m_dwListStyle = 0;
};

} // namespace zelmark
