#pragma once
// The object list of the tool box: the six object kinds, dragged onto the label or added with
// the context menu's "AddToLabel" at a point that moves along a diagonal.
#include <QListWidget>

#include <string>

class QMenu;

namespace zelmark {

class CToolBoxTarget;

class CDropList : public QListWidget {
public:
    explicit CDropList(QWidget* parent = nullptr);

    // The active view as the commands reach it (not owned); none until the main frame gives its
    // own, and without one the commands that need a view do nothing.
    void set_target(CToolBoxTarget* target) { target_ = target; }

    // The item the menu commands act on (-1 none).
    int command_item() const { return m_nCommandItem; }
    void set_command_item(int item) { m_nCommandItem = item; }
    // Fills `menu` with the context menu for the item under `pos` (which becomes the command
    // item): "AddToLabel" and "Property" enabled only over an item.
    void build_context_menu(QMenu* menu, const QPoint& pos);
    // "AddToLabel": the command item's object at the insertion point of the active view, then the
    // point moves 40 x zoom along the diagonal. Nothing without an active view or an item.
    void add_to_label();
    // "Property": the template property sheet of the command item's kind in the active view.
    void edit_property();
    // Runs a menu command by id; false for another id.
    bool on_command(unsigned id);

    // The insertion point of "AddToLabel", shared by every view for the whole run; unset until
    // the first use.
    static bool insertion_point(int* x, int* y);
    static void reset_insertion_point();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supported) override;

private:
    CToolBoxTarget* target_ = nullptr;
    int m_nCommandItem = -1;
    int m_nClickedItem = -1;
};

} // namespace zelmark
