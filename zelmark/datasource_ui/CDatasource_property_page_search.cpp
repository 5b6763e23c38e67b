/*
 * Runs a grid in which the user builds search conditions row by row. The grid reports each choice
 * from a drop-down list as a NotifyEvent, which event passes to on_choice_made. Choosing a field
 * loads that field's values as choices for the condition column, and choosing a connective on a
 * filled row adds the next row.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_search.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/errors/ErrorCode.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

CDatasource_property_page_search::CDatasource_property_page_search() = default;
CDatasource_property_page_search::~CDatasource_property_page_search() = default;

bool CDatasource_property_page_search::OnInitDialog() {
    condition_grid = dsui::replace_control<CComboGridCtrl>(this, IDC_GRID);
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    dsui::on_clicked(delete_all_button, this, 0x3B4, [this] { on_delete_all(); });
    if (condition_grid) {
        dsui::grid_setup(
            *condition_grid,
            {"   (   ", dsui::tr("   Domain  "), dsui::tr("Operator"), dsui::tr(" Condition "), "   )   ", "And/Or"},
            "1");
        // Columns count from 1 here: 2 is the domain, 3 the operator, 4 the condition and 6 the
        // connective.
        condition_grid->SetColumnCombo(3, {"=", ">", "<", "<>", ">=", "<="});
        condition_grid->SetColumnCombo(6, {"end", "And", "Or"});
    }
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

bool CDatasource_property_page_search::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        // Only a choice from the in-place list that carries a record is handled; other
        // notifications go on to QWidget.
        if (n->hdr.idFrom == CComboGridCtrl::kInPlaceListId && n->hdr.code == CComboGridCtrl::GVN_SELCHANGING &&
            n->extra) {
            const auto& record = *static_cast<const GV_DISPINFO*>(n->extra);
            // on_choice_made can throw, and an exception must not leave a Qt event handler, hence
            // the guard.
            CGlobal::guard(0x3B5, [&] { on_choice_made(record); });
            return true;
        }
    }
    return QWidget::event(e);
}

void CDatasource_property_page_search::on_delete_all() {
    if (condition_grid) dsui::grid_reset(*condition_grid);
}

void CDatasource_property_page_search::on_choice_made(const GV_DISPINFO& record) {
    CDatabaseSetHost* dlg = page_dialog(this, kWrongDialog);
    const int row = record.item.row;
    const int col = record.item.col;
    const std::string& text = record.item.strText;
    const QTreeWidgetItem* selected = dlg->database_tree().currentItem();
    // Values are loaded only while a node of depth 1 is selected and the domain column changed.
    if (selected && dsui::node_depth(selected) == 1 && col == 2) {
        const auto [table_name, field_name] = dsui::split_domain(text);
        zelfeed::CEachTable* table = nullptr;
        zelfeed::CEachDataBase_Base* db = dlg->database_set().GetEachDataBase_Base(table_name, &table);
        if (!db) platform::throw_code(kNoDatabase);
        std::vector<std::string> values;
        db->get_column_data(table_name, field_name, values);
        // A text file that cannot be read offers no values: why is said.
        if (const auto* file = dynamic_cast<const zelfeed::CEachDataBase_File*>(db)) {
            if (const std::string why = file->read_failure(); !why.empty()) {
                // The combo is still set below, with no values, so those of a previously chosen
                // field do not linger.
                values.clear();
                dsui::message("Fail to open the file!", why);
            }
        }
        condition_grid->SetColumnCombo(col + 2, values);
    }
    // The brackets in columns 1 and 5 may stay empty. A row with "orders.id", "=", "5" and "And"
    // gets a successor; with "end", or without the "5", it does not.
    if (col == 6 && condition_grid->GetItemText(row, 6) != "end" && !condition_grid->GetItemText(row, 4).empty() &&
        !condition_grid->GetItemText(row, 3).empty() && !condition_grid->GetItemText(row, 2).empty())
        dsui::grid_append_row(*condition_grid);
}

} // namespace zelmark
