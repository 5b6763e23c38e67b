/*
 * Lets the user switch a database between its chosen tables and a select text typed by hand.
 * Ticking the box empties the current tree node and narrows the tabs; clearing it drops the stored
 * text and rebuilds the node from the database's own table list, which ticking leaves alone.
 * OnInitDialog has to run first, since it finds the controls.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_SQL.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace res = platform::resources;

CDatasource_property_page_SQL::CDatasource_property_page_SQL() {
    // The lambda reads use_sql_check when it is called, because the pointer is still null during
    // construction.
    platform::focus_on_show(this, [this] { return use_sql_check; });
}
CDatasource_property_page_SQL::~CDatasource_property_page_SQL() = default;

bool CDatasource_property_page_SQL::OnInitDialog() {
    use_sql_check = res::control<QCheckBox>(this, IDC_USE_SQL);
    sql_edit = res::control<QPlainTextEdit>(this, IDC_SQL);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    if (use_sql_check) {
        // setChecked does not emit clicked, so this reset cannot start the handler.
        use_sql_check->setChecked(false);
        connect(use_sql_check, &QCheckBox::clicked, this,
                [this] { CGlobal::guard(0x3B7, [&] { on_use_custom_sql(); }); });
    }
    return true;
}

void CDatasource_property_page_SQL::on_use_custom_sql() {
    CDatabaseSetHost* dlg = page_dialog(this, kWrongDialog);
    QTreeWidget* tree = &dlg->database_tree();
    QTreeWidgetItem* node = tree->currentItem();
    if (use_sql_check->isChecked()) {
        sql_edit->setEnabled(true);
        // takeChild only detaches a node, so each one is deleted here.
        if (node)
            while (node->childCount() > 0) delete node->takeChild(0);
        dlg->tabs().show_pages_one_table();
        dlg->tabs().select_tab(3);
        dlg->tabs().hide_tabs(0, 2);
        return;
    }
    zelfeed::CEachDataBase_Base* db = dlg->database_set().GetEachDataBase_Base(dlg->tree_alias());
    // A null db casts to null, so this line may come before the null check.
    if (auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(db)) sql->custom_sql.clear();
    sql_edit->setEnabled(false);
    if (!db || !node) return;
    for (const auto& table : db->tables) {
        if (!table) continue;
        auto* t = new QTreeWidgetItem(node, QStringList(QString::fromStdString(table->name)));
        for (const auto& f : table->fields)
            if (f) new QTreeWidgetItem(t, QStringList(QString::fromStdString(f->name)));
    }
    node->setExpanded(true);
    // A single table leaves the tabs as they are.
    if (db->GetEachTableCount() > 1) dlg->tabs().show_pages_several_tables();
    tree->setCurrentItem(node);
    for (int i = 0; i < 3; ++i) dlg->tabs().show_tab(i, true);
}

} // namespace zelmark
