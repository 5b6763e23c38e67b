// The Option page: the text file and its delimiter, "View file" through the desktop, the
// connection settings of the OLE DB kinds, and the ODBC kind's choice among the data sources.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <sys/stat.h>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/OdbcRegistry.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelmark/datasource_ui/CConnectionSettingsDlg.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_source_dlg.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/ViewFile.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;

namespace {

// Opens the desktop viewer nowhere: records the paths.
struct Opened {
    std::vector<std::string> paths;
    // This initializer runs before the constructor body replaces the opener, so it keeps the one
    // that was installed before. Reading it after the assignment would save the recording lambda
    // itself.
    std::function<bool(const std::string&)> saved = desktop_file_opener();
    Opened() {
        // The lambda holds this object's address, so an Opened must stay where it was built for as
        // long as the lambda is installed. It returns true without starting anything.
        desktop_file_opener() = [this](const std::string& p) {
            paths.push_back(p);
            return true;
        };
    }
    // Without this the shared opener would go on pointing at a destroyed object, and a later test
    // that views a file would write into it.
    ~Opened() { desktop_file_opener() = saved; }
};

// Fixture for the Option page tests. Member order matters: label and dlg are both built from env,
// so env has to be declared first, and it is then destroyed last.
class OptionPageTest : public ::testing::Test {
protected:
    // Only the data source and the file are prepared here. Each test adds its own databases to
    // label.doc and then calls open(), because the kind of database is what differs between the
    // tests.
    OptionPageTest() : label(env) {
        make_sqlite_dsn("zm_dsui_opt",
                        {"CREATE TABLE orders (id INTEGER, cust TEXT)", "CREATE TABLE items (id INTEGER)"});
        testsupport::write_file(env.home / "cities.csv", "id,city\n1,Oslo\n");
    }
    // OnCancel is called only when open() has run OnInitDialog; a test that stopped at an ASSERT
    // before open() leaves the dialog untouched.
    ~OptionPageTest() override {
        if (opened) dlg.OnCancel();
    }
    // Fills the dialog and brings up the Option page for one database. The databases must be in
    // label.doc before this call: node counts the root's children in the order they were added, 0
    // being the first. The tab is found by its title, so the helper does not depend on where the
    // page stands among the tabs.
    void open(int node) {
        dlg.OnInitDialog();
        opened = true;
        dlg.tree->setCurrentItem(dlg.root_item->child(node));
        for (int i = 0; i < dlg.tab_sheet->count(); ++i)
            if (dlg.tab_sheet->get_page_title(i) == "Option") dlg.tab_sheet->set_active_tab(i);
    }
    // A control that is not found gives "<missing>", so the comparison fails with readable text
    // instead of dereferencing a null pointer.
    std::string option_text(int id) {
        QWidget* w = res::find_control(&dlg.option_page, id);
        return w ? res::window_text(w) : "<missing>";
    }
    Environment env;
    Label label;
    CDatasource_property_dialog dlg{env.database};
    bool opened = false;
};

} // namespace

TEST_F(OptionPageTest, ChoosingTheTextFileAndItsDelimiter) {
    auto* file = add_file(label.doc.database_set, "cities", (env.home / "cities.csv").string(), ",", 1);
    ASSERT_NE(file, nullptr);
    // This join between databases is a marker. Choosing the same file must leave the count at 1,
    // and choosing another file must bring it to 0, since the table that the join names is then
    // gone.
    auto* j = label.doc.database_set.join_list.NewJoin_condition();
    j->left_table = "cities.cities";
    open(0);
    EXPECT_EQ(option_text(1301), (env.home / "cities.csv").string());
    auto* combo = res::control<QComboBox>(&dlg.option_page, 1260);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 0);

    // The same file again changes nothing.
    env.dialogs.paths = {(env.home / "cities.csv").string()};
    dlg.option_page.OnSelectFile();
    EXPECT_EQ(dlg.working_set.join_list.GetArraySize(), 1);
    // The filter is a row of description and pattern pairs separated by "|" and closed by "||":
    // here one pair for txt and csv files and one for all files.
    EXPECT_EQ(env.dialogs.filters.back(), "txt file (*.txt;*.csv)|*.txt;*.csv|all file (*.*)|*.*||");

    // Another file: the table takes its title, made unique, and its fields.
    testsupport::write_file(env.home / "my.parts.txt", "a\tb\tc\n1\t2\t3\n");
    env.dialogs.paths = {(env.home / "my.parts.txt").string()};
    dlg.option_page.OnSelectFile();
    auto* db = dynamic_cast<zelfeed::CEachDataBase_File*>(dlg.working_set.GetEachDataBase_Base("cities"));
    EXPECT_EQ(db->source, (env.home / "my.parts.txt").string());
    // The title of "my.parts.txt" is "my.parts". A dot separates the parts of a qualified name
    // such as "cities.cities", so the table's own name has "_" in its place, while info.table_name
    // keeps the title as it was.
    EXPECT_EQ(db->GetOnlyEachTable()->name, "my_parts");
    EXPECT_EQ(db->GetOnlyEachTable()->info.table_name, "my.parts");
    EXPECT_EQ(dlg.working_set.join_list.GetArraySize(), 0);
    QTreeWidgetItem* node = dlg.root_item->child(0);
    EXPECT_EQ(children(node), (std::vector<std::string>{"my_parts"}));
    // The delimiter is still the comma, and the header line holds only tabs, so the whole line
    // becomes a single field.
    EXPECT_EQ(children(node->child(0)), (std::vector<std::string>{"a\tb\tc"}));

    // The tab delimiter splits the fields.
    combo->setCurrentIndex(1);
    // The handler is called directly after the index is set. Index 1 stands for the tab and index
    // 0, checked above, for the comma.
    dlg.option_page.OnSelchangeDelimiter();
    EXPECT_EQ(db->delimiter, "\t");
    EXPECT_EQ(children(node->child(0)), (std::vector<std::string>{"a", "b", "c"}));
    // Choosing it again changes nothing.
    db->GetOnlyEachTable()->searches.NewSearch_condition();
    dlg.option_page.OnSelchangeDelimiter();
    // The search condition is a marker: if the handler had built the table again for an unchanged
    // delimiter, the condition would be lost and the count would be 0.
    EXPECT_EQ(db->GetOnlyEachTable()->searches.GetArraySize(), 1);

    // A file whose bytes go bad 80 KB in, chosen, and the file itself gone so, read with another
    // delimiter: each says why, and the database keeps its file, delimiter, table and fields.
    auto kept = [&](const char* step) {
        // The state to keep is the one reached above: my.parts.txt read with tabs, three fields
        // and one search condition. The step text tells the two callers apart when a check fails.
        EXPECT_EQ(db->source, (env.home / "my.parts.txt").string()) << step;
        EXPECT_EQ(option_text(1301), db->source) << step;
        EXPECT_EQ(db->delimiter, "\t") << step;
        // For the second caller this is more than a check that nothing happened: the test has
        // moved the combo to 0 itself, so the handler must put it back to 1 after the failure.
        EXPECT_EQ(combo->currentIndex(), 1) << step;
        EXPECT_EQ(db->GetOnlyEachTable()->name, "my_parts") << step;
        std::vector<std::string> fields;
        for (const auto& f : db->GetOnlyEachTable()->fields) fields.push_back(f->name);
        EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c"})) << step;
        EXPECT_EQ(db->GetOnlyEachTable()->searches.GetArraySize(), 1) << step;
        EXPECT_EQ(children(node->child(0)), (std::vector<std::string>{"a", "b", "c"})) << step;
    };
    const std::filesystem::path late = env.home / "late.csv";
    testsupport::write_file(late, testsupport::list_going_bad(3600, 3500));
    // The expected reason comes from text_file_failure, so its wording is not repeated here. It
    // must not be empty, or the message checks below would pass without any reason being given.
    const std::string why = text_file_failure(late);
    ASSERT_FALSE(why.empty());
    env.dialogs.paths = {late.string()};
    // Cleared so that the comparison with a one-element vector also proves that exactly one
    // message was shown.
    env.messages.messages.clear();
    dlg.option_page.OnSelectFile();
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Fail to open the file!\n" + late.string() + ": " + why});
    kept("another file");
    // The database's own file now has the bad bytes, while the table in memory still has the
    // fields read earlier. Only the next read, caused by the change of delimiter, can notice it.
    std::filesystem::copy_file(late, db->source, std::filesystem::copy_options::overwrite_existing);
    combo->setCurrentIndex(0);
    env.messages.messages.clear();
    dlg.option_page.OnSelchangeDelimiter();
    // The same reason is expected although the path differs, because the path stands in front of
    // the reason and is not part of it.
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Fail to open the file!\n" + db->source + ": " + why});
    kept("another delimiter");
}

TEST_F(OptionPageTest, ViewFileOpensOnlyTextFilesThroughTheDesktop) {
    add_file(label.doc.database_set, "cities", (env.home / "cities.csv").string(), ",", 1);
    open(0);
    // Installed before the first OnViewFile, so that no call in this test reaches the real
    // desktop. As a local it is destroyed before the fixture's members.
    Opened opened_files;
    dlg.option_page.OnViewFile();
    EXPECT_EQ(opened_files.paths, (std::vector<std::string>{(env.home / "cities.csv").string()}));
    // Text files of a database: by name and by contents (UTF-16 with its BOM, empty).
    const std::pair<const char*, std::string> good[] = {{"list.txt", "a;b\n"},
                                                        {"list.tsv", "a\tb\n"},
                                                        {"wide.csv", std::string("\xFF\xFEi\0d\0\n\0", 8)},
                                                        {"empty.csv", ""}};
    // The bytes of wide.csv contain zeros, so its string is built with an explicit length of 8:
    // two for the byte order mark and two for each of "i", "d" and the line end. Without the
    // length the string would stop at the first zero.
    for (const auto& [name, bytes] : good) {
        testsupport::write_file(env.home / name, bytes);
        // OnViewFile takes the path from control 1301 and not from the database, so changing the
        // text of the control is enough to try another file.
        res::set_window_text(res::find_control(&dlg.option_page, 1301), (env.home / name).string());
        dlg.option_page.OnViewFile();
        EXPECT_EQ(opened_files.paths.back(), (env.home / name).string()) << name;
    }
    // Five paths by now: cities.csv and the four good files. The loop over the bad ones must not
    // add to them.
    const std::size_t opened_before = opened_files.paths.size();
    // Scripts, pages and launchers that are text but may be run, a script named as text, a
    // program, a folder, a missing file, a picture: nothing opens, the message says which file
    // and why.
    std::vector<std::string> bad;
    // The contents are the same harmless list for each of these names, so a refusal can come only
    // from the name: an extension that is not accepted, or none at all as in "notes".
    for (const char* name : {"job.vbs", "job.ps1", "job.bat", "job.cmd", "page.hta", "app.jnlp", "page.php", "tool.tcl",
                             "notes", "notes.dat", "page.html", "launch.desktop"}) {
        testsupport::write_file(env.home / name, "id,city\n1,Oslo\n");
        bad.push_back((env.home / name).string());
    }
    // Here the name is fine and the first line, "#!", is what must be refused.
    testsupport::write_file(env.home / "script.txt", "#!/bin/sh\necho hi\n");
    testsupport::write_file(env.home / "run.sh", "#!/bin/sh\necho hi\n");
    ::chmod((env.home / "run.sh").c_str(), 0755);
    // Name and contents would both pass; only the execute permission set on the next line makes
    // this file differ from the good ones.
    testsupport::write_file(env.home / "run.csv", "id,city\n");
    ::chmod((env.home / "run.csv").c_str(), 0755);
    testsupport::write_file(env.home / "image.png", std::string("\x89PNG\r\n\x1a\n", 8));
    for (const char* name : {"script.txt", "run.sh", "run.csv", "image.png", "missing.txt"})
        bad.push_back((env.home / name).string());
    bad.push_back(env.home.path().string());
    // The text is one path as a whole, blanks and ";" included. It must come back complete in the
    // message.
    bad.push_back("cities.csv; rm -rf /");
    for (const std::string& path : bad) {
        env.messages.messages.clear();
        res::set_window_text(res::find_control(&dlg.option_page, 1301), path);
        dlg.option_page.OnViewFile();
        // An ASSERT, because back() on an empty list on the next line would be undefined.
        ASSERT_EQ(env.messages.texts().size(), 1u) << path;
        const std::string text = env.messages.texts().back();
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        // The check after it demands at least one more character, that is, a reason.
        EXPECT_EQ(text.rfind("Fail to open the file!\n" + path + ": ", 0), 0u) << text;
        EXPECT_GT(text.size(), ("Fail to open the file!\n" + path + ": ").size()) << text;
    }
    EXPECT_EQ(opened_files.paths.size(), opened_before);
}

TEST_F(OptionPageTest, OleDbSettingsRenameTheDatabaseAfterATest) {
    // Kind 4 gives an OLE DB database; the cast and the ASSERT confirm it before the fields of
    // that class are set.
    auto* db = dynamic_cast<zelfeed::CEachDataBase_OLEDB*>(label.doc.database_set.NewEachDataBase_Base(4));
    ASSERT_NE(db, nullptr);
    db->alias = "oledb";
    db->provider = "MSDASQL.1";
    db->connection_text = "Provider=MSDASQL.1;Persist Security Info=False;Data Source=zm_dsui_opt";
    // The connection is open while the table is created and is cut afterwards.
    ASSERT_EQ(db->setup_connection(), 0) << db->connection.last_error();
    zelfeed::CEachTable* t = nullptr;
    ASSERT_EQ(db->create_table({"orders", "TABLE", ""}, "orders", &t), 0);
    db->cut_connection();
    // This alias is taken on purpose: the catalogue chosen at the end of the test is also called
    // "Sales".
    add_file(label.doc.database_set, "Sales", (env.home / "cities.csv").string(), ",", 1);
    open(0);
    EXPECT_EQ(option_text(1322), "OLE DB provider");
    auto* working = dynamic_cast<zelfeed::CEachDataBase_OLEDB*>(dlg.working_set.GetEachDataBase_Base("oledb"));

    // Cancel changes nothing.
    env.messages.on_next<CConnectionSettingsDlg>("CConnectionSettingsDlg", [](auto*) { return platform::IDCANCEL; });
    // The answer registered just before is given when the handler shows the settings dialog, so
    // on_next has to come before each OnSettings.
    dlg.option_page.OnSettings();
    EXPECT_EQ(working->GetEachTableCount(), 1);

    // A source that does not open: the message; the text is kept, tables and name stay.
    env.messages.on_next<CConnectionSettingsDlg>("CConnectionSettingsDlg", [](auto* s) {
        auto pairs = s->pairs();
        EXPECT_EQ(pairs.size(), 3u);
        // The connection text above has three pairs, Provider, Persist Security Info and Data
        // Source, so index 2 is the data source.
        pairs[2].second = "zm_dsui_nowhere";
        s->set_pairs(pairs);
        return platform::IDOK;
    });
    dlg.option_page.OnSettings();
    EXPECT_NE(env.messages.texts().back().find("Fail to open the connections"), std::string::npos);
    // The failed text stays in the working database, so the next settings dialog starts from it
    // and not from the text that worked.
    EXPECT_NE(working->connection_text.find("zm_dsui_nowhere"), std::string::npos);
    EXPECT_EQ(working->GetEachTableCount(), 1);
    EXPECT_EQ(dlg.root_item->child(0)->text(0).toStdString(), "oledb");

    // A catalogue named like another database's alias: the name, the alias made unique.
    env.messages.on_next<CConnectionSettingsDlg>("CConnectionSettingsDlg", [](auto* s) {
        // The pairs replace the whole list, so Persist Security Info is gone from the text
        // expected below.
        s->set_pairs({{"Provider", "MSDASQL.1"}, {"Data Source", "zm_dsui_opt"}, {"Initial Catalog", "Sales"}});
        return platform::IDOK;
    });
    dlg.option_page.OnSettings();
    EXPECT_EQ(working->connection_text, "Provider=MSDASQL.1;Data Source=zm_dsui_opt;Initial Catalog=Sales");
    EXPECT_EQ(working->name, "Sales");
    // The name may equal another database's alias, but the alias must be unique: "Sales" is taken,
    // so a 1 is added.
    EXPECT_EQ(working->alias, "Sales1");
    EXPECT_EQ(dlg.root_item->child(0)->text(0).toStdString(), "Sales1");
    // The tree remembers its current database by alias, so this has to follow the renaming along
    // with the node's text.
    EXPECT_EQ(dlg.tree->current_alias, "Sales1");
    // A connection that opens with a new text drops the chosen tables, while the failed attempt
    // above kept its one table.
    EXPECT_EQ(working->GetEachTableCount(), 0);
    EXPECT_EQ(dlg.root_item->child(0)->childCount(), 0);
}

TEST_F(OptionPageTest, OdbcManagerChoosesAmongTheMachinesDataSources) {
    const std::filesystem::path parts_file = make_sqlite_dsn("zm_dsui_opt2", {"CREATE TABLE parts (id INTEGER)"});
    // The data source is registered properly, but its file lies in a folder that does not exist.
    // SQLite creates a missing file but not a missing folder, so opening fails.
    testsupport::use_test_odbc().add_dsn(
        "zm_dsui_gone", {{"Driver", "SQLite3"}, {"Database", (env.home / "no" / "such" / "x.db3").string()}});
    auto* shop = add_odbc(label.doc.database_set, "shop", "zm_dsui_opt", "SQLite3", {"orders", "items"});
    ASSERT_NE(shop, nullptr);
    // Builds the connection text from the name of the source, the same way the page does. Choosing
    // the same source later can then be recognised by an equal text.
    ASSERT_EQ(shop->setup_connection_sqlstr(&shop->connection_text, "zm_dsui_opt"), 0);
    shop->joins.NewJoin_condition()->left_table = "orders";
    add_file(label.doc.database_set, "cities", (env.home / "cities.csv").string(), ",", 1);
    // There are two join lists: the line above the file fills the one inside shop, this one
    // belongs to the whole set. Both must survive a refused choice and be emptied by a new source.
    label.doc.database_set.join_list.NewJoin_condition()->left_table = "orders";
    open(0);
    auto* working = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(dlg.working_set.GetEachDataBase_Base("shop"));
    ASSERT_NE(working, nullptr);
    const std::string first_text = working->connection_text;
    QTreeWidgetItem* node = dlg.root_item->child(0);
    auto unchanged = [&](const char* step) {
        EXPECT_EQ(working->data_source_name, "zm_dsui_opt") << step;
        EXPECT_EQ(working->connection_text, first_text) << step;
        EXPECT_EQ(working->GetEachTableCount(), 2) << step;
        EXPECT_EQ(working->joins.GetArraySize(), 1) << step;
        EXPECT_EQ(dlg.working_set.join_list.GetArraySize(), 1) << step;
        EXPECT_EQ(node->childCount(), 2) << step;
    };
    // The list: the test registry's data sources with their drivers, the database's own selected.
    std::vector<std::string> listed;
    std::string selected;
    // The lambda captures the locals by reference. That works because it runs inside the
    // OnOdbcManager call below, while they still exist.
    env.messages.on_next<CDatasource_ODBC_source_dlg>("CDatasource_ODBC_source_dlg", [&](auto* d) {
        for (int i = 0; i < d->list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d->list->topLevelItem(i);
            listed.push_back(item->text(0).toStdString() + " " + item->text(1).toStdString() + " " +
                             item->text(2).toStdString());
        }
        selected = d->chosen();
        return platform::IDCANCEL;
    });
    dlg.option_page.OnOdbcManager();
    // Only these three lines are looked for, so further data sources in the registry do not make
    // the test fail.
    for (const char* line : {"zm_dsui_opt SQLite3 User", "zm_dsui_opt2 SQLite3 User", "zm_dsui_gone SQLite3 User"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line;
    EXPECT_EQ(selected, "zm_dsui_opt");
    unchanged("cancel");

    auto choose = [&](const std::string& name) {
        env.messages.on_next<CDatasource_ODBC_source_dlg>("CDatasource_ODBC_source_dlg", [name](auto* d) {
            // select() must find the name in the list; otherwise OK would be answered with some
            // other source and the later checks would mislead.
            EXPECT_TRUE(d->select(name)) << name;
            return platform::IDOK;
        });
        dlg.option_page.OnOdbcManager();
    };
    // The same source gives the same text: nothing more happens.
    const std::size_t messages = env.messages.texts().size();
    choose("zm_dsui_opt");
    EXPECT_EQ(env.messages.texts().size(), messages);
    unchanged("same source");
    // A source that does not open: the message with the driver's reason, nothing changes.
    choose("zm_dsui_gone");
    EXPECT_EQ(env.messages.texts().back().rfind("Fail to open connections!\n", 0), 0u) << env.messages.texts().back();
    EXPECT_GT(env.messages.texts().back().size(), std::string("Fail to open connections!\n").size());
    unchanged("source that does not open");

    // Another source: its text, driver and tables; chosen tables and joins start over.
    choose("zm_dsui_opt2");
    std::string expected;
    // A separate database object builds the expected text from the driver and the name, so the
    // format of the text is not written out here.
    zelfeed::CEachDataBase_ODBC probe;
    probe.driver = "SQLite3";
    ASSERT_EQ(probe.setup_connection_sqlstr(&expected, "zm_dsui_opt2"), 0);
    EXPECT_EQ(working->data_source_name, "zm_dsui_opt2");
    EXPECT_EQ(working->driver, "SQLite3");
    EXPECT_EQ(working->connection_text, expected);
    EXPECT_EQ(working->source, parts_file.string());
    // The new source's tables are known at once, but none is chosen yet: one table info and a
    // table count of 0.
    ASSERT_EQ(working->table_infos.size(), 1u);
    EXPECT_EQ(working->table_infos[0].table_name, "parts");
    EXPECT_EQ(working->GetEachTableCount(), 0);
    EXPECT_EQ(working->joins.GetArraySize(), 0);
    EXPECT_EQ(dlg.working_set.join_list.GetArraySize(), 0);
    EXPECT_EQ(node->childCount(), 0);
    // Unlike the OLE DB settings, a new ODBC source leaves the alias as it was.
    EXPECT_EQ(node->text(0).toStdString(), "shop");
    // The document keeps its set until OK.
    EXPECT_EQ(label.doc.database_set.GetEachDataBase_Base("shop")->GetEachTableCount(), 2);
}

TEST(ConnectionText, AccessValuesAndTheSettingsText) {
    struct Case {
        std::string text, provider, source, user, password;
    };
    // The second row has an empty Password, and the database password that follows supplies the
    // value. The third shows that ";" and "=" inside braces belong to the value, and the last that
    // absent keys give empty strings.
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb;User ID=admin;Password=x", "Microsoft.Jet.OLEDB.4.0",
         "c:\\a.mdb", "admin", "x"},
        {"Provider=P;Data Source=a.mdb;User ID=u;Password=;Jet OLEDB:Database Password=secret", "P", "a.mdb", "u",
         "secret"},
        {"Provider=P;Jet OLEDB:Database Password={a;b=c}", "P", "", "", "a;b=c"},
        {"Data Source=a.mdb", "", "a.mdb", "", ""},
    };
    for (const Case& c : cases) {
        std::string provider, source, user, password;
        CDatasource_property_page_option::parse_access_connection(&provider, &source, &user, &password, c.text);
        EXPECT_EQ(provider, c.provider) << c.text;
        EXPECT_EQ(source, c.source) << c.text;
        EXPECT_EQ(user, c.user) << c.text;
        EXPECT_EQ(password, c.password) << c.text;
    }
    // The settings text: values with ";", braces or outer blanks go in braces; read back the same.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Provider", "MSDASQL.1"}, {"Password", "a;b=c}"}, {"Data Source", " x"}};
    const std::string text = CConnectionSettingsDlg::join(pairs);
    // "a;b=c}" needs braces because of its ";". Its own "}" is doubled and the closing one
    // follows, which gives three in a row. " x" needs them for the leading blank, and "MSDASQL.1"
    // stays plain.
    EXPECT_EQ(text, "Provider=MSDASQL.1;Password={a;b=c}}};Data Source={ x}");
    CConnectionSettingsDlg dlg(text);
    // The dialog splits the text again, so the doubled brace and the blank must come back
    // unchanged. The free row of the grid is not among the pairs.
    EXPECT_EQ(dlg.pairs(), pairs);
    EXPECT_EQ(dlg.grid->rowCount(), 4); // and a free row
    // "PWD" and "pwd" are both accepted, so the case of the letters must not matter.
    for (const char* key : {"PWD", "Password", "Jet OLEDB:Database Password", "pwd"})
        EXPECT_TRUE(CConnectionSettingsDlg::is_password_key(key)) << key;
    EXPECT_FALSE(CConnectionSettingsDlg::is_password_key("User ID"));
}
