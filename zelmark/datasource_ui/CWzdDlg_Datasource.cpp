/*
 * Leads the user from a source kind to a finished database in the shared set. The 23 pages stand
 * in one fixed list: welcome, kind, three for a text file, then three for each database kind
 * (connection, tables, joins), so page numbers follow from the kind. OnNext lets next_work check
 * the page, test the connection and read the tables before it moves on. Finish goes through OnOK
 * to create_database, which builds the database from what the pages hold and removes it again when
 * a step fails.
 */
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <set>

#include "platform/errors/ErrorCode.h"
#include "platform/profile/Profile.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/TextRecords.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/DatabaseDialogServices.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/WizardTexts.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using zelfeed::CEachDataBase_Base;

namespace {

using dsui::qs;

using dsui::kIdMessage;

// The notice shown while a source's tables are read.
class LoadingNotice {
public:
    // The reading that follows blocks the event loop, so one pass of it is run here to get the
    // notice painted. User input is left out of that pass, which keeps a second click on Next from
    // starting the same work inside this one.
    explicit LoadingNotice(QWidget* parent) : dialog_(parent) {
        res::DialogBuilder::build(&dialog_, dsui::resources(), IDD_DS_READING);
        if (QWidget* text = res::find_control(&dialog_, 1356))
            res::set_window_text(text, dsui::tr("Is reading data..."));
        dialog_.setAttribute(Qt::WA_ShowWithoutActivating);
        dialog_.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QDialog dialog_;
};

using dsui::contains;

// The file of a file data source ("FileDSN=<path>"), empty for a named data source.
std::string file_datasource_path(const std::string& source) {
    // FileDSN=/data/a.dsn gives /data/a.dsn, whatever the case of the prefix. A bare prefix with
    // nothing behind it counts as no file.
    const std::string key = "FileDSN=";
    if (source.size() <= key.size() || !platform::text::iequals(source.substr(0, key.size()), key)) return {};
    return source.substr(key.size());
}

// A connection that did not open, with the driver's reason when there is one.
void connection_failed(const std::string& reason) {
    std::string text = dsui::tr("Fail to open connections!");
    if (!reason.empty()) text += "\n" + reason;
    platform::message_box(text, "Zelmark", platform::MB_OK);
}

} // namespace

// Only the addresses of the services and the set are kept, so both must outlive the wizard.
CWzdDlg_Datasource::CWzdDlg_Datasource(const CDatabaseDialogServices& services, int mode_,
                                       zelfeed::CAllDataBase_SQLite* set, QWidget* parent)
    : CWzdDlg(mode_, parent), odbc_table_page(set), oledb_table_page(set), access_table_page(set),
      excel_table_page(set), sqlserver_table_page(set), oracle_table_page(set), database_set(set),
      services_(&services) {}

int run_database_wizard(const CDatabaseDialogServices& services, int mode, zelfeed::CAllDataBase_SQLite* set,
                        QWidget* owner) {
    // The owner becomes the parent widget, which add_database_to_tree later casts to
    // CDatabaseSetHost; an owner of another type makes that step raise kWrongOwner.
    CWzdDlg_Datasource wizard(services, mode, set, owner);
    wizard.background_id = CWzdDlg::kDefaultBackground;
    return wizard.DoModal("CWzdDlg_Datasource");
}

CShellDialogs& CWzdDlg_Datasource::file_dialogs() { return services_->dialogs; }

CWzdDlg_Datasource::~CWzdDlg_Datasource() {
    // The pages are members: they leave the frame before it goes.
    for (QWidget* p : m_pages)
        if (p) p->setParent(nullptr);
}

// Maps a kind to its connection page: Access, Excel, SQL Server and Oracle (0 to 3) to 11, 14, 17
// and 20, OLE DB (4) to 8, ODBC (5) to 5 and the text file (6) to 2. The numbers are positions in
// AddPages, so a page inserted there also means changing this table, the list in OnBack and the
// page numbers in next_work. An unknown kind gets the Access page.
int CWzdDlg_Datasource::first_page(int kind) {
    static const int first[7] = {11, 14, 17, 20, 8, 5, 2};
    return kind >= 0 && kind < 7 ? first[kind] : 11;
}

// Holds because every kind has three pages in a row: the text file ends at 2 + 2 = 4, Oracle at 20
// + 2 = 22, the end of the list.
int CWzdDlg_Datasource::last_page(int kind) { return first_page(kind) + 2; }

// The text file, kind 6, has no table page and gets null, so callers must branch it off before
// they use the result.
CWizard_datasource_select_table_odbc* CWzdDlg_Datasource::table_page_of(int kind) {
    switch (kind) {
    case 0: return &access_table_page;
    case 1: return &excel_table_page;
    case 2: return &sqlserver_table_page;
    case 3: return &oracle_table_page;
    case 4: return &oledb_table_page;
    case 5: return &odbc_table_page;
    default: return nullptr;
    }
}

CWizard_datasource_ODBC_join_table* CWzdDlg_Datasource::join_page_of(int kind) {
    switch (kind) {
    case 0: return &access_join_page;
    case 1: return &excel_join_page;
    case 2: return &sqlserver_join_page;
    case 3: return &oracle_join_page;
    case 4: return &oledb_join_page;
    case 5: return &odbc_join_page;
    default: return nullptr;
    }
}

std::string CWzdDlg_Datasource::connection_text_of(int kind) {
    switch (kind) {
    case 0: return access_page.m_connection;
    case 1: return excel_page.m_connection;
    case 2: return sqlserver_page.m_connection;
    case 3: return oracle_page.m_connection;
    case 4: return oledb_page.m_connection;
    // The ODBC text is built in next_work from the chosen source and kept on the table page, not
    // on the connection page.
    case 5: return odbc_table_page.connection_text;
    default: return std::string();
    }
}

// The order of these calls defines the page numbers used by first_page, OnBack and next_work. The
// six database kinds share the table and join templates but have page objects of their own, so
// tables chosen under one kind stay apart from those of another.
int CWzdDlg_Datasource::AddPages() {
    AddPage(&welcome_page, "Welcome", CWizard_datasource_welcome::IDD);
    AddPage(&kind_page, "Select database type for use", CWizard_datasource_select_datasource::IDD);
    AddPage(&text_file_page, "Select text file you will read data from", CWizard_datasource_select_text_file::IDD);
    AddPage(&separator_page, "Delimiters", CWizard_datasource_separator::IDD);
    AddPage(&first_row_page, "Select first row format", CWizard_datasource_select_first_line_style::IDD);
    AddPage(&odbc_page, "Select Datasource", CWizard_datasource_select_ODBC::IDD);
    AddPage(&odbc_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&odbc_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    AddPage(&oledb_page, "select oledb provider for use", CWizard_datasource_select_OLEDB::IDD);
    AddPage(&oledb_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&oledb_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    AddPage(&access_page, "Select Access Database for use", CWizard_datasource_select_access_database::IDD);
    AddPage(&access_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&access_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    AddPage(&excel_page, "Select Excel Database for use", CWizard_datasource_select_excel_database::IDD);
    AddPage(&excel_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&excel_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    AddPage(&sqlserver_page, "Select SQL server Database for use", CWizard_datasource_select_SqlServer_database::IDD);
    AddPage(&sqlserver_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&sqlserver_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    AddPage(&oracle_page, "Select Oracle Database for use", CWizard_datasource_select_oracle_database::IDD);
    AddPage(&oracle_table_page, "Select table", CWizard_datasource_select_table_odbc::IDD);
    AddPage(&oracle_join_page, "Connection table", CWizard_datasource_ODBC_join_table::IDD);
    return 0;
}

int CWzdDlg_Datasource::navigate(QWidget*, QWidget**, bool) {
    SetActivePage(0);
    return 0;
}

void CWzdDlg_Datasource::enable_next_finish(bool next, bool finish) {
    if (next_button) next_button->setEnabled(next);
    if (finish_button) finish_button->setEnabled(finish);
    refresh_default_button();
}

// The order of the switches matters. Finish goes off first, leaving a page turns Back and Next on,
// and only then does the last page of the kind swap them to Next off and Finish on. Back goes off
// for page 0 after UpdateButtons. The index is not checked: one without a page shows nothing but
// still becomes current_index.
int CWzdDlg_Datasource::SetActivePage(int n) {
    if (finish_button) finish_button->setEnabled(false);
    QWidget* page = nullptr;
    if (current_index >= 0 && get_page(current_index, &page) == 0) {
        page->hide();
        if (back_button) back_button->setEnabled(true);
        if (next_button) next_button->setEnabled(true);
    }
    current_index = n;
    if (n == last_page(kind())) enable_next_finish(false, true);
    if (get_page(n, &page) == 0) page->show();
    UpdateButtons();
    if (n == 0 && back_button) back_button->setEnabled(false);
    refresh_default_button();
    on_page_shown(n);
    return 0;
}

void CWzdDlg_Datasource::UpdateButtons() {
    for (QPushButton* b : {static_cast<QPushButton*>(back_button), static_cast<QPushButton*>(next_button),
                           static_cast<QPushButton*>(finish_button), static_cast<QPushButton*>(cancel_button)})
        if (b) b->show();
    if (close_button) close_button->hide();
    // In mode 0 the kind page is as far back as the user can go; the welcome page is not reached
    // again from it.
    if (mode == 0 && current_index == 1 && back_button) back_button->setEnabled(false);
}

void CWzdDlg_Datasource::OnBack() {
    SetActivePage(current_index - 1);
    // These are the last pages of the kinds that precede another one in the list. Back arrives on
    // one only from the first page of the next kind, and the way back from there is the kind page:
    // Access at 11 steps to 10 and is sent on to 1. The text file needs no entry, since 2 - 1 is
    // already 1.
    if (current_index == 4 || current_index == 7 || current_index == 10 || current_index == 13 || current_index == 16 ||
        current_index == 19)
        SetActivePage(1);
}

// True means the reader reported 0, even if it found no tables. The page's table_infos are
// replaced only when something was found, so a failed or empty read keeps the earlier ones.
bool CWzdDlg_Datasource::read_tables(CWizard_datasource_select_table_odbc& page, CEachDataBase_Base& reader,
                                     const std::string& text, bool notice) {
    auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(&reader);
    if (!sql) return false;
    std::vector<zelfeed::TableInfo> tables;
    int read = 0;
    {
        // The inner block takes the notice down as soon as the reading ends, also when the reader
        // throws.
        std::unique_ptr<LoadingNotice> shown;
        if (notice) shown = std::make_unique<LoadingNotice>(this);
        read = sql->enum_tables_in_database(text, &tables);
    }
    if (!tables.empty()) page.table_infos = tables;
    return read == 0;
}

void CWzdDlg_Datasource::fill_table_page(CWizard_datasource_select_table_odbc& page) {
    for (const zelfeed::TableInfo& t : page.table_infos) page.add_available(t.table_name, t.table_type);
    // A lone table is chosen for the user. OnNext then counts one chosen table and enables Finish
    // straight away.
    if (page.available_list && page.available_list->topLevelItemCount() == 1) {
        page.available_list->topLevelItem(0)->setSelected(true);
        page.add_table();
    }
}

// Decides whether the current page may be left; false keeps the wizard there. A page is recognised
// by kind and index together, and one that needs no preparation, such as the welcome or join page,
// falls through to true. The database branches share one course: get the connection text, open and
// close a test connection, read the tables, fill the table page.
bool CWzdDlg_Datasource::next_work() {
    const int k = kind();
    const int n = current_index;
    if (k == 6 && n == 3) {
        if (separator_page.delimiter_combo && separator_page.delimiter_combo->currentIndex() == 3) {
            // Read again here because select_delimiter ran when the entry was picked, before the
            // user typed anything into the field.
            wizard_text_delimiter() =
                separator_page.custom_edit ? separator_page.custom_edit->text().toStdString() : std::string();
            if (wizard_text_delimiter().empty()) {
                dsui::app_message("Please fill in cusomized delimiters!");
                return false;
            }
        }
    } else if (k == 6 && n == 2) {
        if (!text_file_page.file_edit || text_file_page.file_edit->text().isEmpty()) {
            dsui::app_message("Plsease select text file!");
            return false;
        }
        // A file that is there but that the reader refuses (a folder, a device, a pipe, one too
        // large or not readable) is named with the reason, and the page stays.
        const std::string typed = text_file_page.file_edit->text().toStdString();
        struct stat st {};
        // stat is asked first, so a path that does not exist skips this message and is turned down
        // by take_path below with the one about the filename.
        if (zelfeed::TextRecords reader{std::string()}; ::stat(typed.c_str(), &st) == 0 && !reader.open(typed)) {
            dsui::app_message("Fail to open the file!", typed + ": " + reader.failure());
            return false;
        }
        // A path typed into the field counts as much as a chosen one.
        if (!text_file_page.take_path()) {
            dsui::app_message("You must enter a valid filename");
            return false;
        }
    } else if (k == 5 && n == 5) {
        odbc_page.take_typed_file();
        const std::string source = wizard_odbc_source();
        if (source.empty()) {
            dsui::app_message("Please select data source!");
            return false;
        }
        CWizard_datasource_select_table_odbc& page = odbc_table_page;
        if (!odbc_page.m_table_types.empty()) page.table_types = odbc_page.m_table_types;
        // The lists are emptied before the connection is tried, so after a failure the table page
        // holds neither old tables nor old choices.
        page.clear_available();
        page.clear_chosen();
        std::string text, why;
        int built = 0;
        if (const std::string file = file_datasource_path(source); !file.empty()) {
            // The file names the driver and its settings; the driver manager reads it at every
            // connection, so the text is the file itself.
            text = "FILEDSN=" + zelfeed::conntext::quote_value(file) + ";";
            // Kept under the source string as key, which is how finish_with_tables finds the
            // driver again. A file without a DRIVER entry stores an empty one.
            wizard_odbc_drivers()[source] = platform::profile::GetPrivateProfileString("ODBC", "DRIVER", "", file);
        } else {
            zelfeed::CEachDataBase_ODBC builder(&wizard_odbc_drivers());
            builder.data_source_name = source;
            built = builder.setup_connection_sqlstr(&text, source, &why);
        }
        // A failed build leaves an empty text here, not that of a source tried earlier.
        page.connection_text = built == 0 ? text : std::string();
        {
            zelfeed::CCtrlDatasource test;
            // The order of the two tests counts: when no text could be built, no connection is
            // attempted, and the message takes the builder's reason instead of the connection's.
            if (built != 0 || test.setup_connection(page.connection_text) != 0) {
                connection_failed(built != 0 ? why : test.last_error());
                return false;
            }
            test.cut_connection();
        }
        zelfeed::CEachDataBase_ODBC reader(&wizard_odbc_drivers());
        reader.data_source_name = source;
        reader.table_types = page.table_types;
        // The last argument asks for the reading notice, and only for a text that names Oracle or
        // MSDAORA, the OLE DB provider for it.
        const bool read =
            read_tables(page, reader, page.connection_text,
                        contains(page.connection_text, "Oracle") || contains(page.connection_text, "MSDAORA"));
        if (!read) return false;
        fill_table_page(page);
    } else if (k == 4 && n == 8) {
        const std::string text = oledb_page.m_connection;
        if (text.empty()) {
            dsui::app_message("Please set database to be connected!");
            return false;
        }
        CWizard_datasource_select_table_odbc& page = oledb_table_page;
        page.clear_available();
        page.clear_chosen();
        // Stored before the test, yet a failed test does no harm to the flow: the page is not
        // left, and the next attempt writes the text again.
        page.connection_text = text;
        zelfeed::CEachDataBase_OLEDB reader;
        reader.provider = wizard_oledb_provider();
        reader.table_types = page.table_types;
        {
            zelfeed::CCtrlDatasource test;
            if (test.setup_connection(text) != 0) {
                dsui::app_message(kIdMessage, test.last_error());
                return false;
            }
            test.cut_connection();
        }
        if (!read_tables(page, reader, text, contains(text, "MSDAORA") || contains(text, "Oracle"))) return false;
        fill_table_page(page);
    } else if (k >= 0 && k <= 3 && n == first_page(k)) {
        // Four kinds share this branch. The switch picks the page, the connection text and the
        // reader; testing, reading and filling are common to them. SQL Server and Oracle build
        // their text from the fields at every Next.
        CWizardConnectionPage* conn = nullptr;
        std::string text, failure = "Fail to open connections!";
        std::unique_ptr<CEachDataBase_Base> reader;
        using namespace wizard_texts;
        switch (k) {
        case 0:
            conn = &access_page;
            // A text already held by the page wins over the fields. A successful connection stores
            // one there, so the fields count only while m_connection is empty; Excel works the
            // same way.
            text = access_page.m_connection.empty() ? access(conn->field(CWizardConnectionPage::IDC_FILE),
                                                             conn->field(CWizardConnectionPage::IDC_USER_ACCESS),
                                                             conn->field(CWizardConnectionPage::IDC_PASSWORD))
                                                    : access_page.m_connection;
            reader = std::make_unique<zelfeed::CEachDataBase_access>();
            break;
        case 1:
            conn = &excel_page;
            text = excel_page.m_connection.empty() ? excel(conn->field(CWizardConnectionPage::IDC_FILE))
                                                   : excel_page.m_connection;
            reader = std::make_unique<zelfeed::CEachDataBase_excel>();
            break;
        case 2:
            conn = &sqlserver_page;
            if (conn->field(CWizardConnectionPage::IDC_SERVER).empty() ||
                conn->field(CWizardConnectionPage::IDC_DATABASE).empty()) {
                dsui::app_message("Fail to open connections!");
                return false;
            }
            // m_authentication is a member and must be brought up to date from the controls first,
            // while the other values are read from the fields directly.
            conn->UpdateData(true);
            text = sql_server(conn->m_authentication, conn->field(CWizardConnectionPage::IDC_SERVER),
                              conn->field(CWizardConnectionPage::IDC_DATABASE),
                              conn->field(CWizardConnectionPage::IDC_USER),
                              conn->field(CWizardConnectionPage::IDC_PASSWORD));
            failure = kIdMessage;
            reader = std::make_unique<zelfeed::CEachDataBase_SqlServer>();
            break;
        // The branch admits only kinds 0 to 3, so this is kind 3, Oracle, which needs a server but
        // no database name.
        default:
            conn = &oracle_page;
            if (conn->field(CWizardConnectionPage::IDC_SERVER).empty()) {
                dsui::app_message("Fail to open connections!");
                return false;
            }
            conn->UpdateData(true);
            text =
                oracle(conn->m_authentication, conn->field(CWizardConnectionPage::IDC_SERVER),
                       conn->field(CWizardConnectionPage::IDC_USER), conn->field(CWizardConnectionPage::IDC_PASSWORD));
            failure = kIdMessage;
            reader = std::make_unique<zelfeed::CEachDataBase_oracle>();
            break;
        }
        {
            zelfeed::CCtrlDatasource test;
            if (test.setup_connection(text) != 0) {
                dsui::app_message(failure, test.last_error());
                return false;
            }
            test.cut_connection();
        }
        CWizard_datasource_select_table_odbc& page = *table_page_of(k);
        // Reached only after the test connection opened, so a text that failed is not kept for the
        // next attempt.
        conn->m_connection = text;
        page.connection_text = text;
        reader->table_types = page.table_types;
        if (!read_tables(page, *reader, text, k == 3)) return false;
        // Cleared only once the tables have been read, so a failed read leaves the earlier lists
        // and choices standing, unlike in the ODBC and OLE DB branches.
        page.clear_available();
        page.clear_chosen();
        fill_table_page(page);
        // Emptied first so that no name from an earlier connection remains if the text holds none.
        // finish_with_tables uses the result as the database's name.
        conn->m_database_name.clear();
        zelfeed::CEachDataBase_OLEDB::get_database_from_connStr(&conn->m_database_name, text);
    }
    return true;
}

void CWzdDlg_Datasource::OnNext() {
    // A failure while a page is prepared is shown, and the wizard stays on the page.
    bool advance = false;
    CGlobal::guard(0x560, [&] { advance = next_work(); });
    if (!advance) return;
    SetActivePage(current_index + 1);
    // Moving on from the kind page always lands on 2, the text file's first page, and is then
    // redirected: to 20 for Oracle, to 2 again for the text file.
    if (current_index == 2) SetActivePage(first_page(kind()));
    const int k = kind();
    if (k == 6) return;
    if (current_index == first_page(k) + 1) {
        // The number of chosen tables decides the buttons: none leaves both off, one allows only
        // Finish since there is nothing to join, and two or more allow only Next, which leads to
        // the join page.
        const int chosen = table_page_of(k)->chosen_list ? table_page_of(k)->chosen_list->topLevelItemCount() : 0;
        enable_next_finish(chosen >= 2, chosen == 1);
    } else if (current_index == first_page(k) + 2) {
        CWizard_datasource_ODBC_join_table& join = *join_page_of(k);
        if (!join.grid) return;
        // The grid starts afresh at each arrival by Next, so no join can name a table that was
        // dropped meanwhile. Columns 1 and 4 take the left and right table and offer just the
        // chosen ones; finish_with_tables reads the same columns back.
        dsui::grid_delete_data_rows(*join.grid);
        dsui::grid_append_row(*join.grid);
        std::vector<std::string> names;
        for (const auto& [name, type] : table_page_of(k)->rows(table_page_of(k)->chosen_list)) names.push_back(name);
        join.grid->SetColumnCombo(1, names);
        join.grid->SetColumnCombo(4, names);
    }
}

void CWzdDlg_Datasource::OnOK() {
    // The dialog closes only when the database was created; after a failure it stays open with the
    // user's entries.
    if (create_database() == 0) CWzdDlg::OnOK();
}

void CWzdDlg_Datasource::keyPressEvent(QKeyEvent* e) {
    // Escape cancels (the dialog's own).
    if (!press_default_on_enter(e)) CWzdDlg::keyPressEvent(e);
}

void CWzdDlg_Datasource::create_page_window(QWidget* page, unsigned template_id, const QRect& place) {
    dsui::create_page(page, template_id, this, dsui::PageKeys::to_window);
    if (auto* p = dynamic_cast<CSheetPage*>(page)) p->OnInitDialog();
    page->setGeometry(place);
}

void CWzdDlg_Datasource::paint_background(QPainter& p) {
    if (isMinimized()) return;
    p.drawImage(QPoint(0, 0), background());
    p.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added to put the top of the text at y 3: an
    // ascent of 12 gives a baseline at 15.
    p.drawText(QPoint(5, 3 + p.fontMetrics().ascent()), qs(dsui::tr("Database Setup")));
}

// Builds the database for kinds 0 to 5. created is a reference so that create_database can still
// see and delete the half-built object when this throws or returns false.
bool CWzdDlg_Datasource::finish_with_tables(int k, CEachDataBase_Base*& created) {
    CWizard_datasource_select_table_odbc& page = *table_page_of(k);
    created = database_set->NewEachDataBase_Base(k);
    if (!created) platform::throw_code(0xE8000700u);
    std::string name;
    switch (k) {
    case 5: name = wizard_odbc_source(); break;
    case 4: name = oledb_page.m_database_name; break;
    case 0: name = access_page.m_database_name; break;
    case 1: name = excel_page.m_database_name; break;
    case 2: name = sqlserver_page.m_database_name; break;
    default: name = oracle_page.m_database_name; break;
    }
    created->name = name;
    std::string alias;
    // The set supplies the alias for this name; the name itself stays as the connection gave it.
    database_set->modify_database_name(name, alias);
    created->alias = alias;
    auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(created);
    if (!sql) platform::throw_code(kWrongOwner);
    sql->connection_text = page.connection_text;
    if (auto* odbc = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(created)) {
        odbc->data_source_name = wizard_odbc_source();
        // find is used because operator[] would add an empty driver entry for an unknown source.
        auto it = wizard_odbc_drivers().find(wizard_odbc_source());
        odbc->driver = it == wizard_odbc_drivers().end() ? std::string() : it->second;
    } else if (k == 4) {
        static_cast<zelfeed::CEachDataBase_OLEDB*>(created)->provider = wizard_oledb_provider();
    }
    created->table_types = page.table_types;
    if (!page.table_infos.empty()) created->table_infos = page.table_infos;
    // Takes no arguments, so the connection text, driver or provider and table types must be in
    // place on the object by now.
    created->setup_connection();
    // Every chosen table must read its fields.
    bool all_read = true;
    std::set<std::string> chosen;
    for (const auto& [shown, type] : page.rows(page.chosen_list)) {
        chosen.insert(shown);
        std::string source;
        // The list shows names that may differ from those in the source; name_map leads from the
        // shown name back to the source's.
        if (auto it = page.name_map.find(shown); it != page.name_map.end()) source = it->second;
        created->get_setting_from_wizard(std::string(), ",");
        zelfeed::TableInfo info;
        // Name and type must both match, so a table and a view of the same name are told apart.
        // Without a match info stays empty.
        for (const zelfeed::TableInfo& t : page.table_infos)
            if (t.table_name == source && t.table_type == type) info = t;
        zelfeed::CEachTable* table = nullptr;
        // A failure does not stop the loop: the remaining tables are still tried, and the verdict
        // falls after it.
        if (created->create_table(info, shown, &table) != 0) all_read = false;
    }
    if (!all_read) return false;
    // Joins: the complete rows whose two tables are chosen ones.
    if (CWizard_datasource_ODBC_join_table* join = join_page_of(k); join && join->grid) {
        // Data rows start at 1. The loop has no upper bound and ends at the first row with an
        // empty cell, so it relies on GetItemText giving empty text past the last row. With rows 1
        // and 2 filled and row 3 blank, two joins are looked at.
        for (int r = 1;; ++r) {
            std::string cell[6];
            bool complete = true;
            for (int c = 1; c <= 5; ++c) {
                cell[c] = join->grid->GetItemText(r, c);
                if (cell[c].empty()) complete = false;
            }
            if (!complete) break;
            // A complete row that names a table not chosen is passed over, and the rows after it
            // still count.
            if (!chosen.count(cell[1]) || !chosen.count(cell[4])) continue;
            zelfeed::CJoin_condition* j = created->joins.NewJoin_condition();
            if (!j) platform::throw_code(0xE8000701u);
            j->left_table = cell[1];
            j->left_field = cell[2];
            j->operate = cell[3];
            j->right_table = cell[4];
            j->right_field = cell[5];
            zelfeed::CEachTable* left = nullptr;
            zelfeed::CEachTable* right = nullptr;
            // The join keeps the shown names and, beside them, the tables' names in the source,
            // looked up by shown name. A table that is not found leaves its source name unset.
            database_set->GetEachDataBase_Base(cell[1], &left);
            database_set->GetEachDataBase_Base(cell[4], &right);
            if (left) j->left_table_source = left->info.table_name;
            if (right) j->right_table_source = right->info.table_name;
        }
    }
    return true;
}

// Builds the one-table database of a text file. It relies on take_path having set the path and
// title on Next, and hands the object out through created before any step that can fail on the
// file.
bool CWzdDlg_Datasource::finish_text_file(CEachDataBase_Base*& created) {
    const std::string title = text_file_page.m_file_title;
    std::string table_name;
    database_set->modify_table_name(title, &table_name);
    created = database_set->NewEachDataBase_Base(6);
    if (!created) platform::throw_code(0xE8000702u);
    const std::string name = dsui::tr("textfile1", 256);
    created->name = name;
    std::string alias;
    database_set->modify_database_name(name, alias);
    created->alias = alias;
    created->get_setting_from_wizard(text_file_page.m_path, wizard_text_delimiter());
    // The name set above serves to derive the alias and is replaced by it here, so name and alias
    // end up equal.
    created->name = alias;
    // The page's choice must be fetched before it is tested. Choice 0 becomes first_row_names 1,
    // and any other choice 0.
    first_row_page.UpdateData(true);
    auto* file = dynamic_cast<zelfeed::CEachDataBase_File*>(created);
    if (file) file->first_row_names = first_row_page.m_first_row_choice == 0 ? 1 : 0;
    zelfeed::CEachTable* table = nullptr;
    // The first argument keeps the file's own title as the source name; table_name is the form the
    // set supplied for it.
    if (created->create_table(zelfeed::TableInfo{title, "", ""}, table_name, &table) != 0) return false;
    // A file the reader refuses (one changed since Next: a folder, a device, a pipe, one too large
    // or not readable) gives a table without fields: the wizard says why and stays open, as for a
    // table that cannot be read.
    if (const std::string why = file ? file->read_failure() : std::string(); !why.empty()) {
        dsui::app_message("Fail to open the file!", why);
        return false;
    }
    return true;
}

// Gives 0 when the database was built and 1 when it was not, which is what OnOK goes by. A thrown
// error and a plain false from the finish step are treated alike.
int CWzdDlg_Datasource::create_database() {
    CEachDataBase_Base* created = nullptr;
    bool done_ok = false;
    const bool ran = CGlobal::guard(0x561, [&] {
        const int k = kind();
        done_ok = k == 6 ? finish_text_file(created) : finish_with_tables(k, created);
    });
    if (!ran || !done_ok) {
        // Nothing half built stays in the set.
        if (created) database_set->DeleteEachDataBase_Base(created);
        return 1;
    }
    // Guarded separately, after success is settled: if the tree step fails, the database stays in
    // the set and the wizard still closes with IDOK.
    CGlobal::guard(0x562, [&] { add_database_to_tree(created); });
    return 0;
}

int CWzdDlg_Datasource::add_database_to_tree(CEachDataBase_Base* database) {
    auto* owner = dynamic_cast<CDatabaseSetHost*>(parentWidget());
    if (!owner) platform::throw_code(kWrongOwner);
    // A host without a root node gets no new node. The 1 returned here is not looked at by
    // create_database.
    if (!owner->root_node()) return 1;
    owner->add_database_node(database);
    return 0;
}

} // namespace zelmark
