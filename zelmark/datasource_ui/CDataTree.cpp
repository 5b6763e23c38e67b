#include "zelmark/datasource_ui/CDataTree.h"

#include <QMenu>
#include <QMouseEvent>

#include "zelmark/datasource_ui/DatabaseSetup.h"
#include "zelmark/datasource_ui/DatasourceUi.h"

namespace zelmark {

CDataTree::CDataTree(QWidget* parent) : QTreeWidget(parent) { setHeaderHidden(true); }

CDataTree::~CDataTree() = default;

void CDataTree::fill_datasource_kinds() {
    kind_tree_ = true;
    auto root = [this](const char* text) { return new QTreeWidgetItem(this, QStringList(QString::fromUtf8(text))); };
    root("Date");
    root("Time");
    root("Screen data");
    database_node = root("Database");
    new QTreeWidgetItem(database_node, QStringList(QStringLiteral("Empty")));
    label_object_node = root("Label object string");
    new QTreeWidgetItem(label_object_node, QStringList(QStringLiteral("Empty")));
}

void CDataTree::mousePressEvent(QMouseEvent* e) {
    if (!kind_tree_ || e->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(e);
        return;
    }
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (!item) return;
    setCurrentItem(item);
    if (item != database_node) {
        QTreeWidget::mousePressEvent(e);
        return;
    }
    QMenu menu(this);
    QAction* setup = menu.addAction(QString::fromStdString(dsui::tr("Database Setup")));
    setup->setData(int(ID_DATABASE_SETUP));
    if (menu.exec(e->globalPosition().toPoint()) == setup) on_database_setup();
}

void CDataTree::on_database_setup() { run_database_setup(nullptr); }

} // namespace zelmark
