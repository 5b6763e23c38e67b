#pragma once
// The database wizard: adds one outside database, with its tables and joins, to a database set.
// From a welcome page and the choice of the kind of source it leads through the source's file or
// connection, its tables and their joins; Finish creates the database in the set and shows it
// in the tree of the Database set dialog that owns the wizard.
#include <string>

#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CWizardConnectionPage.h"
#include "zelmark/datasource_ui/CWizard_datasource_ODBC_join_table.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_ODBC.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_datasource.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_first_line_style.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_table_odbc.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_text_file.h"
#include "zelmark/datasource_ui/CWizard_datasource_separator.h"
#include "zelmark/datasource_ui/CWizard_datasource_welcome.h"
#include "zelmark/widgets/CWzdDlg.h"

namespace zelfeed {
class CAllDataBase_SQLite;
class CEachDataBase_Base;
} // namespace zelfeed

namespace zelmark {

struct CDatabaseDialogServices;

class CWzdDlg_Datasource : public CWzdDlg, public CDatabaseWizardHost {
public:
    static constexpr std::uint32_t kWrongOwner = 0xE4000317u;

    // `services` gives the pages the file dialog.
    CWzdDlg_Datasource(const CDatabaseDialogServices& services, int mode, zelfeed::CAllDataBase_SQLite* set,
                       QWidget* parent);
    ~CWzdDlg_Datasource() override;

    int AddPages() override;
    int navigate(QWidget* from, QWidget** target, bool back) override;
    int SetActivePage(int index) override;
    void UpdateButtons() override;
    void OnBack() override;
    void OnNext() override;
    void OnOK() override;
    void paint_background(QPainter& p) override;

    // The new database in the set; 0 when it was created and shown, 1 when it was taken back.
    int create_database();
    int add_database_to_tree(zelfeed::CEachDataBase_Base* database);

    // The kind chosen on the kind page (0 Access ... 6 text file).
    int kind() const override { return kind_page.get_selected_kind(); }
    // The first and last page of a kind's block.
    static int first_page(int kind);
    static int last_page(int kind);
    // The table page, join page and connection text of a kind with tables; null / empty for the
    // text file.
    CWizard_datasource_select_table_odbc* table_page_of(int kind) override;
    CWizard_datasource_ODBC_join_table* join_page_of(int kind);
    std::string connection_text_of(int kind) override;
    void enable_next_finish(bool next, bool finish) override;
    // What the pages see of the wizard besides.
    void go_next() override { OnNext(); }
    const std::vector<zelfeed::TableInfo>& oracle_tables() const override { return oracle_table_page.table_infos; }
    const std::string& text_file_path() const override { return text_file_page.m_path; }
    CShellDialogs& file_dialogs() override;

    CWizard_datasource_welcome welcome_page;
    CWizard_datasource_select_datasource kind_page;
    CWizard_datasource_select_text_file text_file_page;
    CWizard_datasource_separator separator_page;
    CWizard_datasource_select_first_line_style first_row_page;
    CWizard_datasource_select_ODBC odbc_page;
    CWizard_datasource_select_table_odbc odbc_table_page;
    CWizard_datasource_ODBC_join_table odbc_join_page;
    CWizard_datasource_select_OLEDB oledb_page;
    CWizard_datasource_select_table_odbc oledb_table_page;
    CWizard_datasource_ODBC_join_table oledb_join_page;
    CWizard_datasource_select_access_database access_page;
    CWizard_datasource_select_table_odbc access_table_page;
    CWizard_datasource_ODBC_join_table access_join_page;
    CWizard_datasource_select_excel_database excel_page;
    CWizard_datasource_select_table_odbc excel_table_page;
    CWizard_datasource_ODBC_join_table excel_join_page;
    CWizard_datasource_select_SqlServer_database sqlserver_page;
    CWizard_datasource_select_table_odbc sqlserver_table_page;
    CWizard_datasource_ODBC_join_table sqlserver_join_page;
    CWizard_datasource_select_oracle_database oracle_page;
    CWizard_datasource_select_table_odbc oracle_table_page;
    CWizard_datasource_ODBC_join_table oracle_join_page;
    zelfeed::CAllDataBase_SQLite* database_set;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The work of Next on the current page; false keeps the wizard there.
    virtual bool next_work();
    // Builds the new database of a kind with tables into the set (`created` as soon as it is
    // there); false when a chosen table could not be read.
    virtual bool finish_with_tables(int kind, zelfeed::CEachDataBase_Base*& created);
    // The pages are the database wizard's own: made as the database dialogs make their pages.
    void create_page_window(QWidget* page, unsigned template_id, const QRect& place) override;

private:
    const CDatabaseDialogServices* services_;
    // Lists the tables of a connection into a table page; false when the read failed.
    bool read_tables(CWizard_datasource_select_table_odbc& page, zelfeed::CEachDataBase_Base& reader,
                     const std::string& text, bool notice);
    void fill_table_page(CWizard_datasource_select_table_odbc& page);
    bool finish_text_file(zelfeed::CEachDataBase_Base*& created);
};

// Runs the database wizard on `set` (mode 1: started by the Database set dialog on an empty set,
// 0: from its "&Add" button); `owner` is the Database set dialog whose tree shows the new
// database, or null. The wizard's modal result.
int run_database_wizard(const CDatabaseDialogServices& services, int mode, zelfeed::CAllDataBase_SQLite* set,
                        QWidget* owner);

} // namespace zelmark
