#include "zelmark/datasource_ui/CDatasource_property_page_mult_database_join.h"

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include <QTreeWidgetItem>

#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/shell/CComboGridCtrl.h"
#include "zelmark/shell/CMyButton.h"

namespace zelmark {

namespace {

const std::vector<std::string> kOperators = {"=", ">", "<", "<>", ">=", "<="};

} // namespace

CDatasource_property_page_mult_database_join::CDatasource_property_page_mult_database_join() = default;
CDatasource_property_page_mult_database_join::~CDatasource_property_page_mult_database_join() = default;

bool CDatasource_property_page_mult_database_join::OnInitDialog() {
    grid = dsui::replace_control<CComboGridCtrl>(this, IDC_GRID);
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    if (delete_all_button)
        connect(delete_all_button, &QPushButton::clicked, this,
                [this] { CGlobal::guard(0x3B2, [&] { OnDeleteAll(); }); });
    if (grid) {
        dsui::grid_setup(*grid,
                         {dsui::tr("Left table"), dsui::tr("Left field"), dsui::tr("Operator"), dsui::tr("Right table"),
                          dsui::tr("Right field"), dsui::tr("Connection type")},
                         " ");
        grid->SetColumnCombo(3, kOperators);
    }
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

bool CDatasource_property_page_mult_database_join::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        if (n->hdr.idFrom == CComboGridCtrl::kInPlaceListId && n->hdr.code == CComboGridCtrl::GVN_SELCHANGING &&
            n->extra) {
            const auto& record = *static_cast<const GV_DISPINFO*>(n->extra);
            CGlobal::guard(0x3B3, [&] { OnGridChoice(record); });
            return true;
        }
    }
    return QWidget::event(e);
}

void CDatasource_property_page_mult_database_join::OnGridChoice(const GV_DISPINFO& record) {
    CDatasource_property_dialog* dlg = page_dialog(this, kWrongDialog);
    const int row = record.item.row;
    const int col = record.item.col;
    // Only while the root is the selected node.
    QTreeWidgetItem* selected = dlg->tree->currentItem();
    if (!selected || selected->parent()) return;
    if (col == 1 || col == 4) {
        const std::string& text = record.item.strText;
        const std::size_t dot = text.find('.');
        const std::string table_name = dot == std::string::npos ? text : text.substr(dot + 1);
        zelfeed::CEachTable* table = nullptr;
        zelfeed::CEachDataBase_Base* db = dlg->working_set.GetEachDataBase_Base(table_name, &table);
        if (db && table) {
            std::vector<std::string> fields;
            for (const auto& f : table->fields)
                if (f) fields.push_back(f->name);
            grid->SetColumnCombo(col + 1, fields);
        }
    }
    if (col == 5) {
        // The operator is not required here.
        bool complete = true;
        for (int c : {5, 4, 2, 1})
            if (grid->GetItemText(row, c).empty()) complete = false;
        if (complete) {
            grid->SetItemText(row, 6, "Inner Join");
            dsui::grid_append_row(*grid);
        }
    }
}

void CDatasource_property_page_mult_database_join::OnDeleteAll() {
    if (!grid) return;
    dsui::grid_delete_data_rows(*grid);
    dsui::grid_append_row(*grid);
    grid->Redraw();
}

} // namespace zelmark
