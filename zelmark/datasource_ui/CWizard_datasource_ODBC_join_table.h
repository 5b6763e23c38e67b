#pragma once
// The wizard's join page: the chosen tables joined field by field in a grid; a table picked in a
// row offers its fields, read from the source, in the column beside it.
#include <memory>

#include "zelfeed/database/CEachDataBase_Sql.h"
#include "zelfeed/database/TableInfo.h"
#include "zelmark/datasource_ui/CWizardPage.h"

namespace zelmark {

class CComboGridCtrl;
class CMyButton;
struct GV_DISPINFO;

class CWizard_datasource_ODBC_join_table : public CWizardPage {
public:
    enum { IDD = 314, IDC_DELETE_ALL = 1445, IDC_GRID = 1266 };
    static constexpr std::uint32_t kWrongParent = 0xE4000316u;

    bool OnInitDialog() override;
    void delete_all_joins();
    void on_cell_choice(int row, int col, const std::string& text);
    // The database the wizard builds of the kind, with the driver (ODBC) or provider (OLE DB) and
    // connection text it names: connected, its table_select is the select the program reads a
    // table's fields with, in the forms of the database its connection reports.
    static std::unique_ptr<zelfeed::CEachDataBase_Sql> wizard_database(int kind, const std::string& odbc_driver,
                                                                       const std::string& oledb_provider,
                                                                       const std::string& connection_text);

    CMyButton* delete_all_button = nullptr;
    CComboGridCtrl* grid = nullptr;

protected:
    bool event(QEvent* e) override;
};

} // namespace zelmark
