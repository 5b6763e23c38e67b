/*
 * Moves tables between the list of available ones and the list of chosen ones, and keeps name_map
 * in step so that every chosen name leads back to its source table. Choosing goes through
 * dsui::choose_table() with the label's database set, and removing goes through
 * dsui::unchoose_table(), which gives back the source name. After each move the wizard's Next and
 * Finish are set from the number of chosen tables. Changing the table types reads the source again
 * and rebuilds only the available list.
 */
#include "zelmark/datasource_ui/CWizard_datasource_select_table_odbc.h"

#include <QPushButton>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_table_type_dlg.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/TableLists.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

namespace {
using dsui::qs;
} // namespace

CWizard_datasource_select_table_odbc::CWizard_datasource_select_table_odbc(zelfeed::CAllDataBase_SQLite* set)
    : database_set(set) {}

CWizard_datasource_select_table_odbc::~CWizard_datasource_select_table_odbc() = default;

bool CWizard_datasource_select_table_odbc::OnInitDialog() {
    table_type_button = CMyButton::SubclassDlgItem(IDC_TABLE_TYPE, this);
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    delete_button = CMyButton::SubclassDlgItem(IDC_DELETE, this);
    add_all_button = CMyButton::SubclassDlgItem(IDC_ADD_ALL, this);
    add_button = CMyButton::SubclassDlgItem(IDC_ADD, this);
    available_list = res::control<QTreeWidget>(this, IDC_AVAILABLE);
    chosen_list = res::control<QTreeWidget>(this, IDC_CHOSEN);
    for (QTreeWidget* list : {available_list, chosen_list}) dsui::setup_table_list(list, 97, 95);
    dsui::on_clicked(add_button, this, 0x540, [this] { add_table(); });
    dsui::on_clicked(add_all_button, this, 0x541, [this] { add_all_tables(); });
    dsui::on_clicked(delete_button, this, 0x542, [this] { remove_table(); });
    dsui::on_clicked(delete_all_button, this, 0x543, [this] { remove_all_tables(); });
    dsui::on_clicked(table_type_button, this, 0x544, [this] { select_table_types(); });
    // Double clicks run the same code as the Add and Delete buttons, under the same guard codes.
    if (available_list)
        connect(available_list, &QTreeWidget::itemDoubleClicked, this,
                [this] { CGlobal::guard(0x540, [&] { add_table(); }); });
    if (chosen_list)
        connect(chosen_list, &QTreeWidget::itemDoubleClicked, this,
                [this] { CGlobal::guard(0x542, [&] { remove_table(); }); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

std::vector<std::pair<std::string, std::string>>
CWizard_datasource_select_table_odbc::rows(const QTreeWidget* list) const {
    std::vector<std::pair<std::string, std::string>> out;
    // The null test sits in the loop condition, so a missing list gives an empty result.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        out.emplace_back(list->topLevelItem(i)->text(0).toStdString(), list->topLevelItem(i)->text(1).toStdString());
    return out;
}

void CWizard_datasource_select_table_odbc::add_available(const std::string& name, const std::string& type) {
    if (available_list) available_list->addTopLevelItem(new QTreeWidgetItem(QStringList{qs(name), qs(type)}));
}

int CWizard_datasource_select_table_odbc::clear_available() {
    if (available_list) available_list->clear();
    return 0;
}

int CWizard_datasource_select_table_odbc::clear_chosen() {
    if (chosen_list) chosen_list->clear();
    return 0;
}

void CWizard_datasource_select_table_odbc::update_buttons() {
    CDatabaseWizardHost* wizard = wizard_of(this);
    if (!wizard) return;
    const int n = chosen_list ? chosen_list->topLevelItemCount() : 0;
    // With no table chosen both buttons are off; one table allows Finish, since there is nothing
    // to join; two or more allow Next, which leads on to joining them.
    wizard->enable_next_finish(n >= 2, n == 1);
}

// Enters the item's name and type on the chosen side but leaves the item in the available list;
// the caller has to remove it.
void CWizard_datasource_select_table_odbc::move_to_chosen(QTreeWidgetItem* item) {
    dsui::choose_table(*database_set, name_map, chosen_list, item->text(0).toStdString(), item->text(1).toStdString());
}

void CWizard_datasource_select_table_odbc::add_table() {
    QTreeWidgetItem* item = nullptr;
    // Takes the first selected row. Without a selection nothing moves, and the buttons are still
    // refreshed.
    for (int i = 0; available_list && i < available_list->topLevelItemCount() && !item; ++i)
        if (available_list->topLevelItem(i)->isSelected()) item = available_list->topLevelItem(i);
    if (item) {
        move_to_chosen(item);
        // Deleting a tree item also takes it out of its list, so this completes the move.
        delete item;
    }
    update_buttons();
}

void CWizard_datasource_select_table_odbc::add_all_tables() {
    // The items stay in place during the loop, so the indexes hold, and the whole list is cleared
    // afterwards.
    for (int i = available_list->topLevelItemCount() - 1; i >= 0; --i) move_to_chosen(available_list->topLevelItem(i));
    clear_available();
    update_buttons();
}

void CWizard_datasource_select_table_odbc::remove_table() {
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; chosen_list && i < chosen_list->topLevelItemCount() && !item; ++i)
        if (chosen_list->topLevelItem(i)->isSelected()) item = chosen_list->topLevelItem(i);
    if (item) {
        // The table returns under its source name, not the shown one: a table shown as Orders1 for
        // the source Orders goes back as Orders. Both texts are read before the item that holds
        // them is deleted.
        const std::string source = dsui::unchoose_table(name_map, item->text(0).toStdString());
        const std::string type = item->text(1).toStdString();
        delete item;
        add_available(source, type);
    }
    update_buttons();
}

void CWizard_datasource_select_table_odbc::remove_all_tables() {
    for (int i = chosen_list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = chosen_list->topLevelItem(i);
        add_available(dsui::unchoose_table(name_map, item->text(0).toStdString()), item->text(1).toStdString());
    }
    clear_chosen();
    // Called only for its check: it throws when the parent is not the wizard, a case in which
    // update_buttons() would return quietly.
    wizard(kWrongParent);
    update_buttons();
}

// Reads the tables again with the types picked in the dialog; cancelling leaves the types and the
// lists alone. The connection text and the shared driver map must be filled beforehand, as the
// reader works from both. The chosen list does not change, so the wizard's buttons need no update.
void CWizard_datasource_select_table_odbc::select_table_types() {
    CDatasource_ODBC_table_type_dlg dlg(table_types);
    if (dlg.DoModal() != platform::IDOK) return;
    table_types = dlg.table_types;
    clear_available();
    wizard(kWrongParent);
    zelfeed::CEachDataBase_ODBC reader(&wizard_odbc_drivers());
    reader.table_types = table_types;
    reader.enum_tables_in_database(connection_text, &table_infos);
    for (const zelfeed::TableInfo& t : table_infos) {
        bool chosen = false;
        // Compares source names, not shown ones, so a table chosen under another name is still
        // recognised and is not offered a second time.
        for (const auto& [shown, source] : name_map)
            if (source == t.table_name) chosen = true;
        if (!chosen) add_available(t.table_name, t.table_type);
    }
}

QWidget* CWizard_datasource_select_table_odbc::first_control() const { return add_button; }

} // namespace zelmark
