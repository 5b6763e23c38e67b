// The database wizard's connection pages: the password hint and its ini setting, the connection
// settings read back into the fields, and the connection tests with their messages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/paths/Paths.h"
#include "platform/resources/DialogBuilder.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelmark/datasource_ui/CConnectionSettingsDlg.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDialog_Prompt.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/model/CIniFile.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;

namespace {

// Runs the wizard's pages on the empty working set of a Database set dialog, with recorded
// messages and scripted answers in place of modal dialogs. The members are declared in order of
// need: label uses env, and the wizard works on dlg, so it must be destroyed before dlg.
class WizardConnectionTest : public ::testing::Test {
protected:
    WizardConnectionTest() : label(env) {
        std::error_code ec;
        // The ini file lies in the program folder, outside the test's own environment, so a
        // setting left by an earlier test would decide whether the hint appears. The error_code
        // overload keeps a missing file from throwing.
        std::filesystem::remove(ini, ec);
        dlg.OnInitDialog();
        wizard = std::make_unique<CWzdDlg_Datasource>(env.database, 0, &dlg.working_set, &dlg);
        wizard->OnInitDialog();
        // Opening the dialog on an empty set offers the wizard once, which leaves a record;
        // clearing it lets the tests count only their own messages.
        env.messages.messages.clear();
    }
    ~WizardConnectionTest() override {
        std::error_code ec;
        std::filesystem::remove(ini, ec);
    }
    // Opens the file afresh on each call, so it sees what the dialog wrote to disk and not a value
    // held in memory.
    std::string ini_value() const {
        CIniFile f;
        f.open(ini.string());
        std::string v;
        f.read_value("prompt", "IsPrompt", v);
        return v;
    }
    // The connection settings answer with `text` (OK) and record what they were opened on.
    void settings_answer(const std::string& text, std::string* opened_on) {
        // The answer runs only when a page opens the settings, after this function has returned.
        // Text and pointer are therefore captured by copy, and the string behind opened_on must
        // live until then.
        env.messages.on_next<CConnectionSettingsDlg>("CConnectionSettingsDlg", [=](CConnectionSettingsDlg* d) -> int {
            *opened_on = d->connection_text();
            // Empties the pairs the dialog was opened with, after they were recorded, so that the
            // answer holds nothing but those parsed from text.
            d->set_pairs({});
            std::vector<std::pair<std::string, std::string>> pairs;
            for (const auto& [key, value] : zelfeed::conntext::parse(text)) pairs.emplace_back(key, value);
            d->set_pairs(pairs);
            return platform::IDOK;
        });
    }
    std::string field(QWidget* page, int id) { return res::control<QLineEdit>(page, id)->text().toStdString(); }

    Environment env;
    Label label;
    CDatasource_property_dialog dlg{env.database};
    std::unique_ptr<CWzdDlg_Datasource> wizard;
    std::filesystem::path ini = platform::paths::program_folder() / "Tesmiro.ini";
};

} // namespace

TEST_F(WizardConnectionTest, HintShowsUntilSwitchedOffAndAccessSettingsComeBack) {
    auto& page = wizard->access_page;
    res::control<QLineEdit>(&page, 1301)->setText("/d/stock.mdb");
    bool hinted = false;
    // Answers must be registered before edit_connection, which opens the hint and then the
    // settings before it returns. Ticking no_more and pressing OK is what writes "false" to the
    // ini.
    env.messages.on_next<CDialog_Prompt>("CDialog_Prompt", [&](CDialog_Prompt* p) -> int {
        hinted = true;
        p->no_more->setChecked(true);
        p->OnOK();
        return p->result();
    });
    // Braces keep a semicolon or equals sign inside a value: {/d/stock;2.mdb} reaches the file
    // field as /d/stock;2.mdb, and {p=w;d} stays one password.
    std::string opened_on;
    settings_answer("Provider=Microsoft.Jet.OLEDB.4.0;Data Source={/d/stock;2.mdb};User ID=ann;Password={p=w;d}",
                    &opened_on);
    page.edit_connection();
    EXPECT_TRUE(hinted);
    EXPECT_EQ(ini_value(), "false");
    EXPECT_EQ(opened_on, "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/d/stock.mdb");
    // The stand-alone password moved under the database password; the field stays empty.
    EXPECT_EQ(page.m_connection, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={/d/stock;2.mdb};User ID=ann;"
                                 "Password=;Jet OLEDB:Database Password={p=w;d}");
    EXPECT_EQ(field(&page, 1301), "/d/stock;2.mdb");
    EXPECT_EQ(field(&page, 1344), "ann");
    EXPECT_EQ(field(&page, 1362), "");
    // Switched off: the settings open at once.
    hinted = false;
    // No answer for the hint is registered this time, and hinted was reset, so it stays false only
    // if the settings open directly.
    settings_answer("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/other.mdb", &opened_on);
    page.edit_connection();
    EXPECT_FALSE(hinted);
    EXPECT_EQ(field(&page, 1301), "/d/other.mdb");
}

TEST_F(WizardConnectionTest, SqlServerSettingsSetTheAuthenticationAndTheTestKeepsThem) {
    CIniFile f;
    f.open(ini.string());
    f.write_value("prompt", "IsPrompt", "TRUE"); // not exactly "true": no hint
    auto& page = wizard->sqlserver_page;
    std::string opened_on;
    settings_answer("Provider=SQLOLEDB.1;Password=s3;User ID=sa;Initial Catalog=shop;Data Source=127.0.0.1",
                    &opened_on);
    page.edit_connection();
    // Nothing has been typed on this page yet, so the settings open on the provider alone.
    EXPECT_EQ(opened_on, "Provider=SQLOLEDB.1");
    // The answer has a user and password but no Integrated Security, which selects authentication
    // 1, checks its radio button and enables the user field.
    EXPECT_EQ(page.m_authentication, 1);
    EXPECT_TRUE(res::control<QRadioButton>(&page, 1348)->isChecked());
    EXPECT_TRUE(res::control<QLineEdit>(&page, 1349)->isEnabled());
    EXPECT_EQ(field(&page, 1346), "127.0.0.1");
    EXPECT_EQ(field(&page, 1302), "shop");
    EXPECT_EQ(field(&page, 1349), "sa");
    EXPECT_EQ(field(&page, 1362), "s3");
    // No server answers here: the test fails with the ID message, which never shows the password.
    page.test_connection();
    ASSERT_EQ(env.messages.texts().size(), 1u);
    // A find result of 0 means that the message begins with this text; whatever reason follows is
    // left open.
    EXPECT_EQ(env.messages.texts()[0].find("Fail to open the connections"), 0u);
    EXPECT_EQ(env.messages.texts()[0].find("s3"), std::string::npos);
}

// Each page is tested with nothing filled in, and the messages are compared once at the end, so
// the order of the calls is the order of the expected texts. The Access and Excel pages stop at
// the file name and the Oracle page at its empty fields, while the OLE DB page goes on to connect
// and shows the driver manager's own reason.
TEST_F(WizardConnectionTest, TestsOfTheFilePagesAndOfAnEmptyOledbText) {
    wizard->access_page.test_connection();
    wizard->excel_page.test_connection();
    wizard->oledb_page.test_connection();
    wizard->oracle_page.test_connection();
    EXPECT_EQ(env.messages.texts(), (std::vector<std::string>{"The file name you have entered can not be found",
                                                              "The file name you have entered can not be found",
                                                              "Test failed!\n[IM002] [unixODBC][Driver Manager]Data "
                                                              "source name not found and no default driver specified",
                                                              "No server or database specified"}));
}
