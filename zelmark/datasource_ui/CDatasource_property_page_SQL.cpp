#include "zelmark/datasource_ui/CDatasource_property_page_SQL.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace res = platform::resources;

CDatasource_property_page_SQL::CDatasource_property_page_SQL() {
    platform::focus_on_show(this, [this] { return use_sql_check; });
}
CDatasource_property_page_SQL::~CDatasource_property_page_SQL() = default;

bool CDatasource_property_page_SQL::OnInitDialog() {
    use_sql_check = res::control<QCheckBox>(this, IDC_USE_SQL);
    sql_edit = res::control<QPlainTextEdit>(this, IDC_SQL);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    if (use_sql_check) {
        use_sql_check->setChecked(false);
        connect(use_sql_check, &QCheckBox::clicked, this,
                [this] { CGlobal::guard(0x3B7, [&] { on_use_custom_sql(); }); });
    }
    return true;
}

void CDatasource_property_page_SQL::on_use_custom_sql() {
    CDatasource_property_dialog* dlg = page_dialog(this, kWrongDialog);
    CDatasource_tree_ctrl* tree = dlg->tree;
    QTreeWidgetItem* node = tree->currentItem();
    if (use_sql_check->isChecked()) {
        sql_edit->setEnabled(true);
        if (node)
            while (node->childCount() > 0) delete node->takeChild(0);
        dlg->tab_sheet->show_pages_one_table();
        dlg->tab_sheet->select_tab(3);
        dlg->tab_sheet->hide_tabs(0, 2);
        return;
    }
    zelfeed::CEachDataBase_Base* db = dlg->working_set.GetEachDataBase_Base(tree->current_alias);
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
    if (db->GetEachTableCount() > 1) dlg->tab_sheet->show_pages_several_tables();
    tree->setCurrentItem(node);
    for (int i = 0; i < 3; ++i) dlg->tab_sheet->show_tab(i, true);
}

} // namespace zelmark
