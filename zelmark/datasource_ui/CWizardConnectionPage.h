#pragma once
// What the wizard's connection pages (Access, Excel, SQL Server, Oracle, OLE DB) share: the
// connection text from the connection settings and the database name taken from it, the test
// of a connection, and Enter in some of their fields running the wizard's Next.
#include <functional>
#include <string>

#include "zelmark/datasource_ui/CWizardPage.h"

class QLineEdit;
class QRadioButton;

namespace zelmark {

class CMyButton;

class CWizardConnectionPage : public CWizardPage {
public:
    enum {
        IDC_TEST = 1339,
        IDC_FILE = 1301,
        IDC_USER_ACCESS = 1344,
        IDC_USER = 1349,
        IDC_PASSWORD = 1362,
        IDC_SERVER = 1346,
        IDC_DATABASE = 1302,
        IDC_BROWSE = 1343,
        IDC_INTEGRATED = 1347,
        IDC_USER_PASSWORD = 1348
    };
    static constexpr std::uint32_t kWrongParent = 0xE4000313u;

    explicit CWizardConnectionPage(unsigned template_id);
    ~CWizardConnectionPage() override;

    bool OnInitDialog() override;
    // The connection settings on the page's start text (the password hint first).
    virtual void edit_connection();
    // Opens and closes a connection with the text the page tests; says how it went.
    virtual void test_connection() = 0;
    // The text of a field, empty when the page has no such field.
    std::string field(int id) const;
    void set_field(int id, const std::string& text);
    // The radio buttons into m_authentication (save) or from it.
    void UpdateData(bool save);
    // Enables or disables the user and password fields and their labels.
    void enable_login(bool on);

    unsigned template_id;
    int m_authentication = 0;
    std::string m_database_name;
    std::string m_connection;

protected:
    // The start text of the connection settings; its values go back into the fields.
    virtual std::string start_text() const { return std::string(); }
    virtual void parse_back() {}
    // The fields in which Enter runs Next, and the button that takes the focus afterwards.
    virtual std::pair<std::vector<int>, int> enter_fields() const { return {}; }
    // A connection attempt with `text`: "Test successful!" or `failure`.
    void try_connection(const std::string& text, const std::string& failure);
    // The pages' test: m_connection, or without one the text `from_fields` builds from the
    // fields; `missing` (the fields' own check), when not null, is said instead.
    void test_connection_or_fields(const char* missing, const std::function<std::string()>& from_fields,
                                   const std::string& failure);
    // The file dialog with `filter`; the chosen path into the file field.
    void browse_for_file(const char* filter);
    // The data source, user and password of a connection text.
    static void parse_login(const std::string& text, std::string* source, std::string* user, std::string* password);
    // The user of a connection text chooses the authentication; user and password into their fields.
    void show_login(const std::string& user, const std::string& password);
    bool eventFilter(QObject* watched, QEvent* e) override;
    QWidget* first_control() const override;
    virtual int first_control_id() const { return IDC_FILE; }
    // The labels beside the login fields.
    virtual std::vector<int> login_controls() const { return {}; }
};

class CWizard_datasource_select_access_database : public CWizardConnectionPage {
public:
    enum { IDD = 306, IDC_ADVANCE = 1342 };
    CWizard_datasource_select_access_database() : CWizardConnectionPage(IDD) {}
    bool OnInitDialog() override;
    void test_connection() override;
    void browse_file();
    int parse_connection(std::string* source, std::string* user, std::string* password, const std::string& text) const;

protected:
    std::string start_text() const override;
    void parse_back() override;
    std::pair<std::vector<int>, int> enter_fields() const override { return {{IDC_PASSWORD, IDC_FILE}, IDC_BROWSE}; }
};

class CWizard_datasource_select_excel_database : public CWizardConnectionPage {
public:
    enum { IDD = 307, IDC_ADVANCE = 1342 };
    CWizard_datasource_select_excel_database() : CWizardConnectionPage(IDD) {}
    bool OnInitDialog() override;
    void test_connection() override;
    void browse_file();
    int parse_connection(std::string* source, const std::string& text) const;

protected:
    std::string start_text() const override;
    void parse_back() override;
};

class CWizard_datasource_select_SqlServer_database : public CWizardConnectionPage {
public:
    enum { IDD = 308, IDC_SETTING = 1327 };
    CWizard_datasource_select_SqlServer_database() : CWizardConnectionPage(IDD) {}
    bool OnInitDialog() override;
    void test_connection() override;
    int parse_connection(std::string* source, std::string* catalog, std::string* user, std::string* password,
                         const std::string& text) const;

protected:
    std::string start_text() const override { return "Provider=SQLOLEDB.1;"; }
    void parse_back() override;
    std::pair<std::vector<int>, int> enter_fields() const override {
        return {{IDC_PASSWORD, IDC_DATABASE}, IDC_SETTING};
    }
    int first_control_id() const override { return IDC_SERVER; }
    std::vector<int> login_controls() const override { return {1584, 1585, IDC_USER, IDC_PASSWORD}; }
};

class CWizard_datasource_select_oracle_database : public CWizardConnectionPage {
public:
    enum { IDD = 310, IDC_ADVANCE = 1355 };
    CWizard_datasource_select_oracle_database() : CWizardConnectionPage(IDD) { m_authentication = 1; }
    bool OnInitDialog() override;
    void test_connection() override;
    int parse_connection(std::string* source, std::string* user, std::string* password, const std::string& text) const;

protected:
    std::string start_text() const override { return "Provider=MSDAORA.1"; }
    void parse_back() override;
    std::pair<std::vector<int>, int> enter_fields() const override { return {{IDC_PASSWORD, IDC_SERVER}, IDC_ADVANCE}; }
    int first_control_id() const override { return IDC_SERVER; }
    std::vector<int> login_controls() const override { return {1589, 1590, IDC_USER, IDC_PASSWORD}; }
};

class CWizard_datasource_select_OLEDB : public CWizardConnectionPage {
public:
    enum { IDD = 303, IDC_CONNECTION_SETTINGS = 1338 };
    CWizard_datasource_select_OLEDB() : CWizardConnectionPage(IDD) {}
    bool OnInitDialog() override;
    void test_connection() override;
    // The connection settings for a new connection.
    void new_connection();
    int parse_provider(std::string* provider, const std::string& text) const;

protected:
    int first_control_id() const override { return IDC_CONNECTION_SETTINGS; }
};

} // namespace zelmark
