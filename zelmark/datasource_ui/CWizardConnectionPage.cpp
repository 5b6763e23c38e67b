/*
 * Runs the connection step of a data source wizard for several database kinds. The base class
 * wires the common controls and does the testing, while each derived page supplies its start text,
 * its parsing and its lists of control ids. `m_connection` is the shared state: the settings
 * dialog fills it, parse_back() copies its values into the fields, and a test prefers it to the
 * fields. A derived OnInitDialog calls the base version first, then connects its own buttons and
 * translates the dialog.
 */
#include "zelmark/datasource_ui/CWizardConnectionPage.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CConnectionSettingsDlg.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/WizardTexts.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using wizard_texts::value_of;

namespace {

using dsui::kIdMessage;

const char* const kNoServer = "No server or database specified";

// The message of a file page whose file does not exist, or null.
const char* missing_file(const std::string& path) {
    const bool exists = !path.empty() && QFileInfo::exists(QString::fromStdString(path));
    // The message is a string literal, so the pointer stays valid after the temporary path passed
    // by the callers is gone.
    return exists ? nullptr : "The file name you have entered can not be found";
}

} // namespace

CWizardConnectionPage::CWizardConnectionPage(unsigned id) : template_id(id) {}
CWizardConnectionPage::~CWizardConnectionPage() = default;

bool CWizardConnectionPage::OnInitDialog() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const int id = res::control_id(b).value_or(0);
        CMyButton* mine = CMyButton::SubclassDlgItem(id, this);
        if (!mine) continue;
        // An auto-default button in a dialog reacts to Enter. Switching that off keeps Enter free
        // for eventFilter, which turns it into Next.
        mine->setAutoDefault(false);
        if (id == IDC_TEST) dsui::on_clicked(mine, this, 0x520, [this] { test_connection(); });
    }
    for (int id : {IDC_INTEGRATED, IDC_USER_PASSWORD})
        if (auto* r = res::control<QRadioButton>(this, id))
            connect(r, &QRadioButton::clicked, this, [this] {
                UpdateData(true);
                enable_login(m_authentication != 0);
            });
    // enter_fields() is virtual, so this has to run after construction, when the derived page's
    // list is in effect. A page that does not override it gets no filter, and Enter keeps its
    // normal meaning there.
    for (int id : enter_fields().first)
        if (QWidget* w = res::find_control(this, id)) w->installEventFilter(this);
    // Shows the initial choice: 0 selects integrated authentication, while the Oracle page starts
    // with 1 and so selects the login.
    UpdateData(false);
    return true;
}

std::string CWizardConnectionPage::field(int id) const {
    auto* e = res::control<QLineEdit>(this, id);
    return e ? e->text().toStdString() : std::string();
}

void CWizardConnectionPage::set_field(int id, const std::string& text) {
    if (auto* e = res::control<QLineEdit>(this, id)) e->setText(QString::fromStdString(text));
}

void CWizardConnectionPage::UpdateData(bool save) {
    auto* integrated = res::control<QRadioButton>(this, IDC_INTEGRATED);
    auto* login = res::control<QRadioButton>(this, IDC_USER_PASSWORD);
    // On a page without both radio buttons m_authentication keeps its value in either direction.
    if (!integrated || !login) return;
    if (save) m_authentication = login->isChecked() ? 1 : 0;
    else (m_authentication == 0 ? integrated : login)->setChecked(true);
}

void CWizardConnectionPage::enable_login(bool on) {
    for (int id : login_controls())
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
}

void CWizardConnectionPage::edit_connection() {
    password_hint_if_wanted();
    std::string text = start_text();
    // Cancelling the settings leaves m_connection and the fields as they were.
    if (!CConnectionSettingsDlg::prompt_edit(this, text)) return;
    m_connection = text;
    // parse_back() reads m_connection, so the new text must be stored first.
    parse_back();
}

void CWizardConnectionPage::try_connection(const std::string& text, const std::string& failure) {
    zelfeed::CCtrlDatasource c;
    // setup_connection() reports success with 0. The connection exists just for this test: it is
    // cut after a success, and after a failure its error text is read while `c` is still alive.
    if (c.setup_connection(text) == 0) {
        dsui::app_message("Test successful!");
        c.cut_connection();
    } else {
        dsui::app_message(failure, c.last_error());
    }
}

void CWizardConnectionPage::test_connection_or_fields(const char* missing,
                                                      const std::function<std::string()>& from_fields,
                                                      const std::string& failure) {
    std::string text = m_connection;
    // `missing` judges the fields, so it counts only when the text has to be built from them. With
    // a stored connection an empty file field does not stop the test. `from_fields` is a callback
    // so that the text is built after this check has passed.
    if (text.empty()) {
        if (missing) {
            dsui::app_message(missing);
            return;
        }
        text = from_fields();
    }
    try_connection(text, failure);
}

void CWizardConnectionPage::browse_for_file(const char* filter) {
    file_dialog_request request;
    request.open = true;
    request.filter = filter;
    // The path goes into the field alone and m_connection is not touched. When the file dialog
    // returns false the field keeps its text.
    if (wizard(kWrongParent)->file_dialogs().run_file_dialog(request)) set_field(IDC_FILE, request.path);
}

// Callers pass empty strings and read a result that is still empty as "not in the text".
void CWizardConnectionPage::parse_login(const std::string& text, std::string* source, std::string* user,
                                        std::string* password) {
    value_of(text, "Data Source", source);
    value_of(text, "User ID", user);
    value_of(text, "Password", password);
}

void CWizardConnectionPage::show_login(const std::string& user, const std::string& password) {
    // No user means integrated authentication. A text with "User ID=sa" gives 1, checks the login
    // button and enables the login fields; one without a user gives 0 and disables them.
    // m_authentication must be set before UpdateData(false), which reads it.
    m_authentication = user.empty() ? 0 : 1;
    UpdateData(false);
    enable_login(!user.empty());
    if (!user.empty()) {
        set_field(IDC_USER, user);
        // An empty password leaves the field alone, so what was typed there before stays.
        if (!password.empty()) set_field(IDC_PASSWORD, password);
    }
}

bool CWizardConnectionPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The focus is moved after go_next(), so it ends on the button that enter_fields()
            // names and not in the field where Enter was pressed.
            CGlobal::guard(0x521, [&] {
                wizard(kWrongParent)->go_next();
                if (QWidget* b = res::find_control(this, enter_fields().second)) b->setFocus();
            });
            // Returning true consumes the key press, so neither the field nor the dialog handles
            // the same Enter again.
            return true;
        }
    }
    return CWizardPage::eventFilter(watched, e);
}

QWidget* CWizardConnectionPage::first_control() const { return res::find_control(this, first_control_id()); }

// Access.

bool CWizard_datasource_select_access_database::OnInitDialog() {
    CWizardConnectionPage::OnInitDialog();
    dsui::on_clicked(res::control<QPushButton>(this, IDC_ADVANCE), this, 0x522, [this] { edit_connection(); });
    dsui::on_clicked(res::control<QPushButton>(this, IDC_BROWSE), this, 0x523, [this] { browse_file(); });
    set_field(IDC_USER_ACCESS, "admin");
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

std::string CWizard_datasource_select_access_database::start_text() const {
    // User and password are left empty here, so the settings dialog starts from the file alone.
    // The fields' login goes into the text that test_connection() builds.
    return wizard_texts::access(field(IDC_FILE), std::string(), std::string());
}

int CWizard_datasource_select_access_database::parse_connection(std::string* source, std::string* user,
                                                                std::string* password, const std::string& text) const {
    parse_login(text, source, user, password);
    return 0;
}

void CWizard_datasource_select_access_database::parse_back() {
    // The rewritten text replaces m_connection before it is parsed, so the fields and a later test
    // work from the same text.
    m_connection = wizard_texts::access_password_rewrite(m_connection);
    std::string source, user, password;
    parse_connection(&source, &user, &password, m_connection);
    // Each value is shown only if the one before it was found. A text with a data source but no
    // user fills the file field and leaves the user field alone, for example with the "admin" set
    // at the start.
    if (source.empty()) return;
    set_field(IDC_FILE, source);
    if (user.empty()) return;
    set_field(IDC_USER_ACCESS, user);
    if (!password.empty()) set_field(IDC_PASSWORD, password);
}

void CWizard_datasource_select_access_database::browse_file() {
    // Descriptions and patterns alternate, separated by "|", and "||" closes the list; a new file
    // type needs both parts.
    browse_for_file("mdb file (*.mdb)|*.mdb|all file (*.*)|*.*||");
}

void CWizard_datasource_select_access_database::test_connection() {
    // The file check runs at once, but its message is used only when there is no stored connection
    // text.
    test_connection_or_fields(
        missing_file(field(IDC_FILE)),
        [this] { return wizard_texts::access(field(IDC_FILE), field(IDC_USER_ACCESS), field(IDC_PASSWORD)); },
        "Test failed!");
}

// Excel.

bool CWizard_datasource_select_excel_database::OnInitDialog() {
    CWizardConnectionPage::OnInitDialog();
    dsui::on_clicked(res::control<QPushButton>(this, IDC_ADVANCE), this, 0x524, [this] { edit_connection(); });
    dsui::on_clicked(res::control<QPushButton>(this, IDC_BROWSE), this, 0x525, [this] { browse_file(); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

std::string CWizard_datasource_select_excel_database::start_text() const {
    return wizard_texts::excel(field(IDC_FILE));
}

int CWizard_datasource_select_excel_database::parse_connection(std::string* source, const std::string& text) const {
    value_of(text, "Data Source", source);
    return 0;
}

void CWizard_datasource_select_excel_database::parse_back() {
    std::string source;
    parse_connection(&source, m_connection);
    // A text without a data source leaves the file field unchanged.
    if (!source.empty()) set_field(IDC_FILE, source);
}

void CWizard_datasource_select_excel_database::browse_file() {
    browse_for_file("excel file (*.xls)|*.xls|all file (*.*)|*.*||");
}

void CWizard_datasource_select_excel_database::test_connection() {
    test_connection_or_fields(
        missing_file(field(IDC_FILE)), [this] { return wizard_texts::excel(field(IDC_FILE)); }, "Test failed!");
}

// SQL Server.

bool CWizard_datasource_select_SqlServer_database::OnInitDialog() {
    CWizardConnectionPage::OnInitDialog();
    dsui::on_clicked(res::control<QPushButton>(this, IDC_SETTING), this, 0x526, [this] { edit_connection(); });
    // Unless m_authentication was changed beforehand it is 0 here, so the login fields start
    // disabled, matching the radio button the base class has just checked.
    enable_login(m_authentication != 0);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CWizard_datasource_select_SqlServer_database::parse_connection(std::string* source, std::string* catalog,
                                                                   std::string* user, std::string* password,
                                                                   const std::string& text) const {
    parse_login(text, source, user, password);
    value_of(text, "Initial Catalog", catalog);
    return 0;
}

void CWizard_datasource_select_SqlServer_database::parse_back() {
    std::string server, database, user, password;
    parse_connection(&server, &database, &user, &password, m_connection);
    // show_login() leaves the user and password fields alone when the text has no user. Server and
    // database below are written even when empty, so a value absent from the text clears its
    // field.
    show_login(user, password);
    set_field(IDC_DATABASE, database);
    set_field(IDC_SERVER, server);
}

void CWizard_datasource_select_SqlServer_database::test_connection() {
    // Both server and database are required when the text comes from the fields. The lambda reads
    // m_authentication, which the radio buttons keep current on every click.
    test_connection_or_fields(
        field(IDC_DATABASE).empty() || field(IDC_SERVER).empty() ? kNoServer : nullptr,
        [this] {
            return wizard_texts::sql_server(m_authentication, field(IDC_SERVER), field(IDC_DATABASE), field(IDC_USER),
                                            field(IDC_PASSWORD));
        },
        kIdMessage);
}

// Oracle.

bool CWizard_datasource_select_oracle_database::OnInitDialog() {
    CWizardConnectionPage::OnInitDialog();
    dsui::on_clicked(res::control<QPushButton>(this, IDC_ADVANCE), this, 0x527, [this] { edit_connection(); });
    // The constructor set m_authentication to 1, so the login fields start enabled, unlike on the
    // SQL Server page.
    enable_login(m_authentication != 0);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CWizard_datasource_select_oracle_database::parse_connection(std::string* source, std::string* user,
                                                                std::string* password, const std::string& text) const {
    parse_login(text, source, user, password);
    return 0;
}

void CWizard_datasource_select_oracle_database::parse_back() {
    std::string server, user, password;
    parse_connection(&server, &user, &password, m_connection);
    show_login(user, password);
    // Written even when empty, so a text without a data source clears the server field.
    set_field(IDC_SERVER, server);
}

void CWizard_datasource_select_oracle_database::test_connection() {
    // Only the server is required, as this page passes no database name.
    test_connection_or_fields(
        field(IDC_SERVER).empty() ? kNoServer : nullptr,
        [this] {
            return wizard_texts::oracle_test(m_authentication, field(IDC_SERVER), field(IDC_USER), field(IDC_PASSWORD));
        },
        kIdMessage);
}

// OLE DB.

bool CWizard_datasource_select_OLEDB::OnInitDialog() {
    CWizardConnectionPage::OnInitDialog();
    dsui::on_clicked(res::control<QPushButton>(this, IDC_CONNECTION_SETTINGS), this, 0x528,
                     [this] { new_connection(); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CWizard_datasource_select_OLEDB::parse_provider(std::string* provider, const std::string& text) const {
    value_of(text, "Provider", provider);
    return 0;
}

// Takes the place of edit_connection() on this page: the settings start from an empty text each
// time, and instead of filling fields the result yields a database name and a provider.
void CWizard_datasource_select_OLEDB::new_connection() {
    password_hint_if_wanted();
    std::string text;
    if (!CConnectionSettingsDlg::prompt_edit(this, text)) return;
    m_connection = text;
    // Cleared first so that the name of an earlier connection cannot remain if none is found in
    // the new text.
    m_database_name.clear();
    zelfeed::CEachDataBase_OLEDB::get_database_from_connStr(&m_database_name, text);
    std::string provider;
    parse_provider(&provider, text);
    // The provider is stored outside the page, through the reference this function returns, and is
    // replaced after each accepted dialog, even by an empty one.
    wizard_oledb_provider() = provider;
}

// There are no fields to fall back on, so m_connection is tried as it stands.
void CWizard_datasource_select_OLEDB::test_connection() { try_connection(m_connection, "Test failed!"); }

} // namespace zelmark
