/*
 * Fills the field choices of the join grid from the live data source. A choice in a grid cell
 * arrives through event() as a notification and goes to on_cell_choice(), which opens a
 * short-lived database made by wizard_database(), reads the column names of the chosen table and
 * closes it again. The table page must have filled its name map first, because the grid shows
 * names that may differ from those in the source.
 */
#include "zelmark/datasource_ui/CWizard_datasource_ODBC_join_table.h"

#include <memory>

#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_table_odbc.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

bool CWizard_datasource_ODBC_join_table::OnInitDialog() {
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    grid = dsui::replace_control<CComboGridCtrl>(this, IDC_GRID);
    dsui::on_clicked(delete_all_button, this, 0x550, [this] { delete_all_joins(); });
    if (grid) dsui::join_grid_setup(*grid, "1");
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

bool CWizard_datasource_ODBC_join_table::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        // Only a choice made in the grid's in-place list, with its record attached, is handled
        // here; other notifications go on to the base class.
        if (n->hdr.idFrom == CComboGridCtrl::kInPlaceListId && n->hdr.code == CComboGridCtrl::GVN_SELCHANGING &&
            n->extra) {
            const auto& record = *static_cast<const GV_DISPINFO*>(n->extra);
            CGlobal::guard(0x551, [&] { on_cell_choice(record.item.row, record.item.col, record.item.strText); });
            return true;
        }
    }
    return CWizardPage::event(e);
}

void CWizard_datasource_ODBC_join_table::delete_all_joins() {
    if (grid) dsui::grid_reset(*grid);
}

// Creates the database object without connecting it. Kinds follow the rows of the wizard's first
// page, so 4 (regular OLE DB) falls to the default branch, as does every value without its own
// case. The driver matters only for kind 5 and the provider only for the default branch; the
// connection text is set for all.
std::unique_ptr<zelfeed::CEachDataBase_Sql> CWizard_datasource_ODBC_join_table::wizard_database(
    int kind, const std::string& odbc_driver, const std::string& oledb_provider, const std::string& connection_text) {
    std::unique_ptr<zelfeed::CEachDataBase_Sql> db;
    switch (kind) {
    case 0: db = std::make_unique<zelfeed::CEachDataBase_access>(); break;
    case 1: db = std::make_unique<zelfeed::CEachDataBase_excel>(); break;
    case 2: db = std::make_unique<zelfeed::CEachDataBase_SqlServer>(); break;
    case 3: db = std::make_unique<zelfeed::CEachDataBase_oracle>(); break;
    case 5: {
        auto odbc = std::make_unique<zelfeed::CEachDataBase_ODBC>();
        odbc->driver = odbc_driver;
        db = std::move(odbc);
        break;
    }
    default: {
        auto oledb = std::make_unique<zelfeed::CEachDataBase_OLEDB>();
        oledb->provider = oledb_provider;
        db = std::move(oledb);
        break;
    }
    }
    db->connection_text = connection_text;
    return db;
}

void CWizard_datasource_ODBC_join_table::on_cell_choice(int row, int col, const std::string& text) {
    CDatabaseWizardHost* w = wizard(kWrongParent);
    // Columns 1 and 4 hold table names and their fields stand one column to the right, so a table
    // picked in column 4 refills the list of column 5. A choice in column 5 itself completes the
    // row.
    if (col == 1 || col == 4) {
        const int kind = w->kind();
        CWizard_datasource_select_table_odbc* tables = w->table_page_of(kind);
        if (!tables) return;
        std::string source;
        // The cell holds the shown name, while the query needs the source name behind it; an
        // unknown name leaves the source empty.
        if (auto it = tables->name_map.find(text); it != tables->name_map.end()) source = it->second;
        std::string driver;
        if (kind == 5)
            if (auto it = wizard_odbc_drivers().find(wizard_odbc_source()); it != wizard_odbc_drivers().end())
                driver = it->second;
        std::string owner;
        // The first listed table with this source name gives the owner, which stays empty when
        // none matches.
        for (const zelfeed::TableInfo& t : w->oracle_tables())
            if (t.table_name == source) {
                owner = t.table_schema;
                break;
            }
        const zelfeed::TableInfo table{source, {}, owner};
        const std::unique_ptr<zelfeed::CEachDataBase_Sql> db =
            wizard_database(kind, driver, wizard_oledb_provider(), w->connection_text_of(kind));
        // Nonzero means failure here and below: the column keeps the choices it had. Once
        // connected, a failed recordset must still cut the connection before leaving.
        if (db->setup_connection() != 0) return;
        zelfeed::CCtrlDatasource& c = db->connection;
        if (c.setup_recordset(db->table_select(table)) != 0) {
            db->cut_connection();
            return;
        }
        // The names are copied out while the recordset is open, since it is cut before the
        // connection at the end.
        std::vector<std::string> names;
        for (long i = 0; i < c.recordset->FieldCount(); ++i) names.push_back(c.recordset->GetField(i).Name);
        zelfeed::OutsideQuery::whole_column_names(c, table, names);
        grid->SetColumnCombo(col + 1, names);
        c.cut_recordset();
        db->cut_connection();
    } else if (col == 5) {
        dsui::complete_join_row(*grid, row, true);
    }
}

} // namespace zelmark
