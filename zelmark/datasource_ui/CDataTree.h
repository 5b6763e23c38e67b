#pragma once
// The tree of data-source kinds of the tool box's "Datasource" page, and the base of the Database
// set dialog's tree. Its five root items name the kinds; under "Database" it lists what the
// label's databases offer and under "Label object string" the label's object names. It only keeps
// names: the document and the canvas fill it through the node operations. The context menu of
// "Database" (a right click, the Menu key, Shift+F10) offers "Database Setup", which runs what its
// maker gives it (the Database set dialog for the active document).
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace zelmark {

class CDataTree : public QTreeWidget {
public:
    enum { ID_DATABASE_SETUP = 111 };
    // Node codes of the node operations; any other code names no node.
    enum { kDatabaseNode = 3, kLabelObjectNode = 5 };

    explicit CDataTree(QWidget* parent = nullptr);
    ~CDataTree() override;

    // The five kinds as root items, the placeholder "Empty" under "Database" and "Label object
    // string".
    void fill_datasource_kinds();
    // Gives the item (the first root item for null), its following siblings and all their
    // descendants their configured (section "00000" of the program's ini file) and translated
    // texts; 1.
    int translate_items(QTreeWidgetItem* item = nullptr);

    // Appends a name under the node; the node's placeholder goes.
    void add_item(int node, const std::string& name);
    // Empties the node and inserts the texts: under "Database" the first text is the node's child
    // and every further text a child of that first item; under "Label object string" one list.
    void set_items(int node, const std::vector<std::string>& texts);
    // Deletes the first item of that name below the node, with its descendants.
    void delete_item(int node, const std::string& name);
    // Deletes every child of the node; no placeholder comes back.
    void clear_items(int node);
    // Selects the label object of that name (node 5 only).
    void select_item(int node, const std::string& name);
    // The first item below `node` (depth first, in order) whose text is `text` (case-sensitive).
    static QTreeWidgetItem* find_item(QTreeWidgetItem* node, const std::string& text);

    // Command 111: runs `database_setup` (nothing without it).
    void on_database_setup();
    std::function<void()> database_setup;

    QTreeWidgetItem* database_node = nullptr;
    QTreeWidgetItem* label_object_node = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // The kind tree's context menu (a right click, the Menu key, Shift+F10); the Database set
    // dialog's tree keeps the plain tree's.
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool kind_tree_ = false;

private:
    QTreeWidgetItem* node_of(int code) const;
};

} // namespace zelmark
