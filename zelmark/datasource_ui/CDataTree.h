#pragma once
// The tree of data-source kinds of the tool box's "Datasource" page, and the base of the Database
// set dialog's tree. A right click on "Database" offers "Database Setup", which opens the
// Database set dialog for the active document.
#include <QTreeWidget>

namespace zelmark {

class CDataTree : public QTreeWidget {
public:
    enum { ID_DATABASE_SETUP = 111 };

    explicit CDataTree(QWidget* parent = nullptr);
    ~CDataTree() override;

    // The five kinds as root items, "Empty" under "Database" and "Label object string".
    void fill_datasource_kinds();
    // Command 111.
    void on_database_setup();

    QTreeWidgetItem* database_node = nullptr;
    QTreeWidgetItem* label_object_node = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // The kind tree's right click; the Database set dialog's tree keeps the plain tree's.
    bool kind_tree_ = false;
};

} // namespace zelmark
