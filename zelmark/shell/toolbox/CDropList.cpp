#include "zelmark/shell/toolbox/CDropList.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>

#include "platform/resources/MenuBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/services/CToolBoxTarget.h"
#include "zelmark/shell/toolbox/CKWDataSource.h"
#include "zelmark/shell/toolbox/ToolBoxArt.h"
#include "zelmark/shell/toolbox/resource.h"

namespace zelmark {

namespace {

struct InsertionPoint {
    bool set = false;
    int x = 0;
    int y = 0;
};

InsertionPoint& insertion() {
    static InsertionPoint p;
    return p;
}

} // namespace

CDropList::CDropList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::ListMode);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

bool CDropList::insertion_point(int* x, int* y) {
    *x = insertion().x;
    *y = insertion().y;
    return insertion().set;
}

void CDropList::reset_insertion_point() { insertion() = InsertionPoint{}; }

void CDropList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QModelIndex hit = indexAt(event->position().toPoint());
        m_nClickedItem = hit.isValid() ? hit.row() : -1;
    }
    QListWidget::mousePressEvent(event);
}

void CDropList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    m_nCommandItem = hit.isValid() ? hit.row() : -1;
    add_to_label();
}

void CDropList::build_context_menu(QMenu* menu, const QPoint& pos) {
    const QModelIndex hit = indexAt(pos);
    m_nCommandItem = hit.isValid() ? hit.row() : -1;
    if (hit.isValid()) setCurrentRow(hit.row());
    platform::resources::MenuBuilder::build(menu, zelmark_resources(), IDR_TOOLBOX_OBJECT_MENU);
    zelfeed::CLanguage::TranslateMenu(menu, IDR_TOOLBOX_OBJECT_MENU);
    for (unsigned id : {ID_TOOLBOX_ADD_TO_LABEL, ID_TOOLBOX_PROPERTY})
        if (QAction* a = platform::resources::find_command(menu, id)) a->setEnabled(hit.isValid());
}

void CDropList::contextMenuEvent(QContextMenuEvent* event) {
    setFocus();
    QPoint pos = event->pos(), at = event->globalPos();
    // The keys' menu (the Menu key, Shift+F10) is the current item's, shown at that item; without
    // one it is the menu of no item.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) scrollTo(current);
        pos = current.isValid() ? visualRect(current).center() : QPoint(-1, -1);
        at = viewport()->mapToGlobal(current.isValid() ? pos : viewport()->rect().center());
    }
    QMenu menu(this);
    build_context_menu(&menu, pos);
    // The template's first popup is the menu shown.
    QMenu* shown = &menu;
    if (!menu.actions().isEmpty() && menu.actions().first()->menu()) shown = menu.actions().first()->menu();
    if (QAction* chosen = shown->exec(at)) on_command(platform::resources::command_id(chosen));
}

bool CDropList::on_command(unsigned id) {
    if (id == ID_TOOLBOX_ADD_TO_LABEL) add_to_label();
    else if (id == ID_TOOLBOX_PROPERTY) edit_property();
    else return false;
    return true;
}

void CDropList::add_to_label() {
    CToolBoxTarget none;
    CToolBoxTarget& target = target_ ? *target_ : none;
    double zoom = 0.0;
    if (!target.active_view_zoom(&zoom)) return;
    InsertionPoint& p = insertion();
    if (!p.set) {
        p.set = true;
        p.x = p.y = static_cast<int>(100 * zoom);
    }
    if (m_nCommandItem < 0 || m_nCommandItem > 5) return;
    target.add_object(kObjectTypeNames[m_nCommandItem], p.x, p.y);
    const int step = static_cast<int>(40 * zoom);
    p.x += step;
    p.y += step;
}

void CDropList::edit_property() {
    CToolBoxTarget none;
    CToolBoxTarget& target = target_ ? *target_ : none;
    double zoom = 0.0;
    if (m_nCommandItem < 0 || m_nCommandItem >= 7 || !target.active_view_zoom(&zoom)) return;
    target.edit_template_properties(m_nCommandItem);
}

void CDropList::startDrag(Qt::DropActions) {
    if (m_nClickedItem < 0 || m_nClickedItem > 5) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new CKWDataSource(object_drag_payload::kObjectType, kObjectTypeNames[m_nClickedItem]));
    drag->setPixmap(toolbox_art::drag_pixmap(devicePixelRatioF()));
    drag->setHotSpot(QPoint(16, 12));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace zelmark
