/*
 * Shows the barcode symbologies as groups below one root and starts drags of the entries.
 * fill_symbologies builds the tree from the symbology table and stores a type number with each
 * item, while a drag sends the item's text and not that number. Nothing is edited or dropped here,
 * so the tree changes only through fill_symbologies and set_root_text.
 */
#include "zelmark/shell/toolbox/CKWTreeCtrl1.h"

#include <QDrag>
#include <QHeaderView>
#include <QMouseEvent>

#include <span>

#include "zelmark/components/ObjectDragPayload.h"
#include "zelmark/components/SymbologyItems.h"
#include "zelmark/shell/toolbox/CKWDataSource.h"
#include "zelmark/shell/toolbox/CKWTreeCtrl.h"
#include "zelmark/shell/toolbox/ToolBoxArt.h"

namespace zelmark {

namespace {

constexpr int kTypeRole = Qt::UserRole;

} // namespace

CKWTreeCtrl1::CKWTreeCtrl1(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    size_columns_by_items(this);
    // Long names scroll sideways instead of being cut, as in a plain tree control.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would override ResizeToContents for this single column.
    header()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAutoExpandDelay(800);
    setIconSize(QSize(16, 16));
}

void CKWTreeCtrl1::fill_symbologies() {
    // Deletes the items of an earlier call, the old root included; m_hRoot is set anew before it
    // is used.
    clear();
    const QIcon folder = toolbox_art::tree_item_icon(toolbox_art::symbology_icon(0), toolbox_art::symbology_icon(1));
    const QIcon symbol = toolbox_art::symbology_icon(2);
    m_hRoot = new QTreeWidgetItem(this, QStringList{QStringLiteral("Standard barcode")});
    m_hRoot->setIcon(0, toolbox_art::symbology_icon(0));
    // -1 marks the root and the groups as having no symbology type, the same value item_type gives
    // for a null item.
    m_hRoot->setData(0, kTypeRole, -1);
    int count = 0;
    const SymbologyGroup* groups = symbology_groups(&count);
    for (const SymbologyGroup& g : std::span(groups, std::size_t(count))) {
        auto* group = new QTreeWidgetItem(m_hRoot, QStringList{QString::fromLatin1(g.text)});
        group->setIcon(0, folder);
        group->setData(0, kTypeRole, -1);
        for (int i = 0; i < g.count; ++i) {
            auto* item = new QTreeWidgetItem(group, QStringList{QString::fromLatin1(g.items[i].text)});
            item->setIcon(0, symbol);
            item->setData(0, kTypeRole, g.items[i].type);
        }
    }
    m_hRoot->setExpanded(true);
}

void CKWTreeCtrl1::set_root_text(const std::string& text) {
    // Does nothing until fill_symbologies has made the root, and a later fill brings the default
    // text back.
    if (m_hRoot) m_hRoot->setText(0, QString::fromStdString(text));
}

int CKWTreeCtrl1::item_type(const QTreeWidgetItem* item) { return item ? item->data(0, kTypeRole).toInt() : -1; }

void CKWTreeCtrl1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_ButtonDown.start();
    QTreeWidget::mousePressEvent(event);
}

void CKWTreeCtrl1::keyboardSearch(const QString&) {}

void CKWTreeCtrl1::startDrag(Qt::DropActions) {
    // A drag that starts less than 60 ms after the button went down is ignored.
    if (m_ButtonDown.isValid() && m_ButtonDown.elapsed() < 60) return;
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    auto* drag = new QDrag(this);
    // The displayed text is the payload name, so changing an item's text also changes what a drop
    // receives.
    drag->setMimeData(new CKWDataSource(object_drag_payload::kBuiltinComponent, item->text(0).toStdString()));
    drag->setPixmap(item->icon(0).pixmap(QSize(16, 16), devicePixelRatioF()));
    drag->setHotSpot(QPoint(8, 8));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace zelmark
