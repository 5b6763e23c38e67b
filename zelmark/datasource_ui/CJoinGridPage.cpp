/*
 * Drives a grid of join conditions for two kinds of page, whose differences come in through
 * `kind_`. The grid reports a pick from its in-place list as a NotifyEvent; event() filters it and
 * OnGridChoice reacts by offering fields or completing the row. The tables and fields come from
 * the database set of the surrounding dialog.
 */
#include "zelmark/datasource_ui/CJoinGridPage.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

CJoinGridPage::CJoinGridPage(const Kind& kind) : kind_(kind) {}
CJoinGridPage::~CJoinGridPage() = default;

bool CJoinGridPage::OnInitDialog() {
    grid = dsui::replace_control<CComboGridCtrl>(this, IDC_GRID);
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    dsui::on_clicked(delete_all_button, this, kind_.delete_all_guard, [this] { OnDeleteAll(); });
    if (grid) dsui::join_grid_setup(*grid, kind_.first_row_heading);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(kind_.template_id));
    return true;
}

bool CJoinGridPage::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        // `extra` is cast without a type check, so the list id and the code must both match before
        // it is read as a GV_DISPINFO.
        if (n->hdr.idFrom == CComboGridCtrl::kInPlaceListId && n->hdr.code == CComboGridCtrl::GVN_SELCHANGING &&
            n->extra) {
            const auto& record = *static_cast<const GV_DISPINFO*>(n->extra);
            CGlobal::guard(kind_.choice_guard, [&] { OnGridChoice(record); });
            return true;
        }
    }
    return QWidget::event(e);
}

void CJoinGridPage::OnGridChoice(const GV_DISPINFO& record) {
    CDatabaseSetHost* dlg = page_dialog(this, kind_.wrong_dialog);
    const int row = record.item.row;
    const int col = record.item.col;
    if (kind_.across_databases) {
        QTreeWidgetItem* selected = dlg->database_tree().currentItem();
        if (!selected || selected->parent()) return;
    }
    // Columns 1 and 4 hold the tables, and the fields belong one column to the right: a pick in
    // column 1 fills the list of column 2, one in column 4 that of column 5.
    if (col == 1 || col == 4) {
        const std::string& text = record.item.strText;
        // The lookup takes a bare table name, so "stock.items" is searched as "items".
        const std::string table_name = kind_.across_databases ? dsui::split_domain(text).second : text;
        zelfeed::CEachTable* table = nullptr;
        zelfeed::CEachDataBase_Base* db = dlg->database_set().GetEachDataBase_Base(table_name, &table);
        if (db && table) {
            std::vector<std::string> fields;
            for (const auto& f : table->fields)
                if (f) fields.push_back(f->name);
            grid->SetColumnCombo(col + 1, fields);
        }
    }
    // Column 5, the right field, is the pick that can complete a row. The last argument says
    // whether the operator is required too.
    if (col == 5) dsui::complete_join_row(*grid, row, !kind_.across_databases);
}

void CJoinGridPage::OnDeleteAll() {
    if (grid) dsui::grid_reset(*grid);
}

} // namespace zelmark
