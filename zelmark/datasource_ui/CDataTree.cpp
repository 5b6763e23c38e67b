/*
 * Keeps a tree of names in which two root items, Database and Label object string, can be refilled
 * by node code. fill_datasource_kinds builds the roots and sets the two node pointers; until then
 * node_of gives null and the node operations do nothing. translate_items rewrites the shown texts
 * from a key stored in each item, while find_item and its callers compare the shown text. The
 * right-press and context menu handling applies only once kind_tree_ is set.
 */
#include "zelmark/datasource_ui/CDataTree.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "zelmark/datasource_ui/DatasourceUi.h"

namespace zelmark {

namespace {
// The placeholder is known by this mark, so that it is found again after translation.
constexpr int kPlaceholderRole = Qt::UserRole + 1;
// Holds the item's untranslated text, the source for each translation.
constexpr int kKeyRole = Qt::UserRole + 2;

QTreeWidgetItem* add_placeholder(QTreeWidgetItem* node) {
    auto* item = new QTreeWidgetItem(node, QStringList(QStringLiteral("Empty")));
    item->setData(0, kPlaceholderRole, true);
    return item;
}

QTreeWidgetItem* child_named(QTreeWidgetItem* parent, const std::string& text) {
    return new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
}
} // namespace

CDataTree::CDataTree(QWidget* parent) : QTreeWidget(parent) { setHeaderHidden(true); }

CDataTree::~CDataTree() = default;

// Call it once per tree: it appends the roots without clearing earlier ones.
void CDataTree::fill_datasource_kinds() {
    kind_tree_ = true;
    auto root = [this](const char* text) { return new QTreeWidgetItem(this, QStringList(QString::fromUtf8(text))); };
    root("Date");
    root("Time");
    root("Screen data");
    database_node = root("Database");
    add_placeholder(database_node);
    label_object_node = root("Label object string");
    add_placeholder(label_object_node);
}

int CDataTree::translate_items(QTreeWidgetItem* item) {
    const std::string ini = platform::paths::program_ini().string();
    // The lambda receives itself as self because it has no name of its own to recurse with. For
    // root items parent is null and the siblings come from the tree.
    auto translate_level = [&](auto& self, QTreeWidgetItem* first, QTreeWidgetItem* parent, int index) -> void {
        for (QTreeWidgetItem* it = first; it;) {
            // The text the item had before its first translation stays its key, so that a
            // later translation (another language) starts from it again.
            if (!it->data(0, kKeyRole).isValid()) it->setData(0, kKeyRole, it->text(0));
            // Starting from the key means that a text set directly on an item after its first
            // translation is overwritten by the next one.
            std::string text = it->data(0, kKeyRole).toString().toStdString();
            // A configured name holds at most 31 characters.
            const std::string configured =
                platform::text::cut_utf8(platform::profile::GetPrivateProfileString("00000", text, "", ini), 31);
            // The configured name replaces the key only as input to the translation; the stored
            // key does not change.
            if (!configured.empty()) text = configured;
            it->setText(0, QString::fromStdString(dsui::tr(text)));
            if (it->childCount() > 0) self(self, it->child(0), it, 0);
            ++index;
            if (parent) it = index < parent->childCount() ? parent->child(index) : nullptr;
            else it = index < topLevelItemCount() ? topLevelItem(index) : nullptr;
        }
    };
    if (!item) item = topLevelItem(0);
    if (!item) return 1;
    QTreeWidgetItem* parent = item->parent();
    // Starting at the item's own index leaves its earlier siblings alone: from index 2 of 5, items
    // 2, 3 and 4 are translated.
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    translate_level(translate_level, item, parent, index);
    return 1;
}

QTreeWidgetItem* CDataTree::node_of(int code) const {
    if (code == kDatabaseNode) return database_node;
    if (code == kLabelObjectNode) return label_object_node;
    return nullptr;
}

QTreeWidgetItem* CDataTree::find_item(QTreeWidgetItem* node, const std::string& text) {
    if (!node) return nullptr;
    const QString wanted = QString::fromStdString(text);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (child->text(0) == wanted) return child;
        // A child's whole subtree is searched before its next sibling, so a deeper match under the
        // first child wins over a direct match on the second.
        if (QTreeWidgetItem* found = find_item(child, text)) return found;
    }
    return nullptr;
}

void CDataTree::add_item(int node, const std::string& name) {
    QTreeWidgetItem* parent = node_of(node);
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->data(0, kPlaceholderRole).toBool()) {
            // takeChild shifts the later indexes, so the loop ends right after the removal.
            delete parent->takeChild(i);
            break;
        }
    // Names are not checked for duplicates; adding one twice gives two items.
    child_named(parent, name);
}

void CDataTree::set_items(int node, const std::vector<std::string>& texts) {
    QTreeWidgetItem* parent = node_of(node);
    if (!parent) return;
    clear_items(node);
    if (node == kLabelObjectNode) {
        for (const std::string& t : texts) child_named(parent, t);
        return;
    }
    if (texts.empty()) return;
    // For "db", "t1", "t2" the item db goes under Database, and t1 and t2 go under db.
    QTreeWidgetItem* first = child_named(parent, texts.front());
    for (std::size_t i = 1; i < texts.size(); ++i) child_named(first, texts[i]);
}

void CDataTree::delete_item(int node, const std::string& name) {
    QTreeWidgetItem* found = find_item(node_of(node), name);
    // Deleting a tree item also takes it out of its parent. If it was the last child, the node
    // stays empty, with no placeholder.
    if (found) delete found;
}

void CDataTree::clear_items(int node) {
    QTreeWidgetItem* parent = node_of(node);
    if (!parent) return;
    // The children are detached first, then deleted with their descendants; pointers to them held
    // elsewhere become invalid.
    qDeleteAll(parent->takeChildren());
}

void CDataTree::select_item(int node, const std::string& name) {
    if (node != kLabelObjectNode || !label_object_node) return;
    if (QTreeWidgetItem* found = find_item(label_object_node, name)) setCurrentItem(found);
}

void CDataTree::mousePressEvent(QMouseEvent* e) {
    // The kind tree's right press on no item changes nothing.
    if (kind_tree_ && e->button() == Qt::RightButton && !itemAt(e->position().toPoint())) return;
    QTreeWidget::mousePressEvent(e);
}

void CDataTree::contextMenuEvent(QContextMenuEvent* e) {
    // The mouse's menu is the item's under it (the press made it current); the keyboard's (the
    // Menu key, Shift+F10) the current item's, shown at that item.
    const bool keys = e->reason() == QContextMenuEvent::Keyboard;
    QTreeWidgetItem* item = keys ? currentItem() : itemAt(e->pos());
    if (!kind_tree_ || !item || item != database_node) {
        QTreeWidget::contextMenuEvent(e);
        return;
    }
    e->accept();
    setCurrentItem(item);
    // A keyboard event has no useful mouse position, so the middle of the item is used.
    const QPoint at = keys ? viewport()->mapToGlobal(visualItemRect(item).center()) : e->globalPos();
    QMenu menu(this);
    QAction* setup = menu.addAction(QString::fromStdString(dsui::tr("Database Setup")));
    setup->setData(int(ID_DATABASE_SETUP));
    // exec returns the chosen action, or null when the menu is dismissed, so dismissing it runs
    // nothing.
    if (menu.exec(at) == setup) on_database_setup();
}

void CDataTree::on_database_setup() {
    if (database_setup) database_setup();
}

} // namespace zelmark
