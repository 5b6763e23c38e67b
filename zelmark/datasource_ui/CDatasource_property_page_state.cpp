/*
 * Builds the State page's controls for the selected tree node and renames the database, table or
 * field behind that node. rebuild swaps in the controls of one template and connects the alias
 * button; set_text then writes values into them. on_alias asks for a name, finds the object by the
 * node's depth and old text, and carries the new name into the conditions that refer to it by
 * name. The working copy and the tree node must change together, because lookups use the node's
 * text as their key.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_state.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_edit_alias_dlg.h"
#include "zelmark/datasource_ui/DatasourceUi.h"

namespace zelmark {

namespace res = platform::resources;

CDatasource_property_page_state::CDatasource_property_page_state() {
    platform::focus_on_show(this, [this] { return this; });
}
CDatasource_property_page_state::~CDatasource_property_page_state() = default;

void CDatasource_property_page_state::rebuild(unsigned template_id) {
    PostNcDestroy();
    // Template 0 stops here, after the old controls are removed, so the page stays empty and there
    // is no button to connect.
    if (template_id == 0) return;
    create_controls_from_template(template_id, IDC_PLACEHOLDER, &dsui::resources());
    // The button belongs to the template just built, so it has to be connected again after each
    // rebuild.
    dsui::on_clicked(res::control<QPushButton>(this, IDC_ALIAS_BUTTON), this, 0x3B8, [this] { on_alias(); });
}

bool CDatasource_property_page_state::set_text(int control, const std::string& text) {
    QWidget* w = res::find_control(this, control);
    if (!w) return false;
    res::set_window_text(w, text);
    return true;
}

void CDatasource_property_page_state::on_alias() {
    CDatabaseSetHost* dlg = page_dialog(this, kWrongDialog);
    CDatasource_edit_alias_dlg alias_dlg(&dlg->dialog_window());
    // An empty name confirmed with OK counts as a cancel.
    if (alias_dlg.DoModal() != platform::IDOK || alias_dlg.alias.empty()) return;
    const std::string new_name = alias_dlg.alias;
    QTreeWidgetItem* node = dlg->database_tree().currentItem();
    if (!node) return;
    // The old name, copied before setText replaces it, since it is the key for the lookups and for
    // the conditions to rename.
    const std::string text = dsui::node_text(node);
    zelfeed::CAllDataBase_SQLite& set = dlg->database_set();
    switch (dsui::node_depth(node)) {
    case 1: {
        zelfeed::CEachDataBase_Base* db = set.GetEachDataBase_Base(text);
        if (!db) return;
        db->alias = new_name;
        node->setText(0, QString::fromStdString(new_name));
        if (!set_text(IDC_ALIAS, new_name)) platform::throw_code(0xE80003B8u);
        break;
    }
    case 2: {
        zelfeed::CEachTable* table = nullptr;
        zelfeed::CEachDataBase_Base* db = set.GetEachDataBase_Base(text, &table);
        if (!db || !table) return;
        // Joins and sorts refer to a table by its name, so they change along with it; sorts exist
        // only on databases derived from CEachDataBase_Sql.
        db->joins.modify_table_alias(text, new_name);
        if (auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(db)) sql->sorts.modify_table_alias(text, new_name);
        table->name = new_name;
        node->setText(0, QString::fromStdString(new_name));
        if (!set_text(IDC_ALIAS, new_name)) platform::throw_code(0xE80003BAu);
        break;
    }
    case 3: {
        const std::string table_name = dsui::node_text(node->parent());
        zelfeed::CEachTable* table = nullptr;
        zelfeed::CEachDataBase_Base* db = set.GetEachDataBase_Base(table_name, &table);
        if (!db || !table) return;
        zelfeed::CEachField* field = table->GetEachField(text);
        if (!field) return;
        // Field names can repeat between tables, so joins are matched on table and field together:
        // renaming Id in Orders must leave Id in Items as it is.
        table->searches.modify_field_name(text, new_name);
        db->joins.modify_field_name(table_name, text, new_name);
        // Only the sort conditions on this table's field.
        if (auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(db))
            for (const auto& s : sql->sorts.list)
                if (s && s->table == table_name && s->field == text) s->field = new_name;
        field->name = new_name;
        node->setText(0, QString::fromStdString(new_name));
        if (!set_text(IDC_ALIAS, new_name)) platform::throw_code(0xE80003B9u);
        break;
    }
    default: break;
    }
}

} // namespace zelmark
