// Database-field sources on the data page: the label's real databases (a CSV file and an SQLite
// file through the ODBC driver) give the field list and the first record's sample, the chosen
// field prints each record's value through the print job, and "Database setup" refills the list.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/common/OdbcRegistry.h"
#include "tests/common/PrintJobOf.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelfeed/database/AdoConnection.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/print/CPrintJob.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/services/CDataSourceService.h"

using namespace zelmark;
using namespace proptest;

namespace {

// The print job of the label's view; each label's text of `object` is kept as it is printed.
class RecordingJob : public CPrintJob {
public:
    // The job takes its document from the view and borrows `object`, which has to stay in the
    // label until printing is over.
    RecordingJob(CCanvasView* view, CDrawBase* object)
        : CPrintJob(testsupport::document_of(*view), testsupport::canvas_geometry()), object_(object) {}
    void RenderLabelForPrint(CPrintPage* page, CPrint_ControlInfo* list, int width, int height,
                             zelfeed::CAllDataBase_SQLite* cache, CPrintInfo* info) override {
        // The text is taken with the record list and the cache of the label being printed, before
        // the base class draws it. The order of `texts` is therefore the order of the labels.
        texts.push_back(object_->data_sources.get_print_text(CLabelContext{list, cache}));
        CPrintJob::RenderLabelForPrint(page, list, width, height, cache, info);
    }
    std::vector<std::string> texts;

private:
    CDrawBase* object_;
};

// The Database set dialog as the program's module reaches it: `edit` plays the user on the
// active document's set, `answer` is how the dialog ends.
class FakeDatabaseSetup : public CDataSourceService {
public:
    // The edit takes place whatever the answer is, so a cancelled dialog can still leave a changed
    // database set behind. The test relies on this to show that the page ignores it. An empty
    // `edit` is skipped.
    int run_database_setup(QWidget*) override {
        ++runs;
        if (edit) edit();
        return answer;
    }
    std::function<void()> edit;
    int answer = platform::IDOK;
    int runs = 0;
};

// Gives a label databases that can really be read and follows a field from them through the data
// page to the printed labels. `add_csv` and `add_sqlite` register a database with one table in the
// document's set, and the page under test builds its field list from that set. `print` runs a
// `RecordingJob` and returns the text of one object for the labels in order. Databases are added
// before the sheet opens, except where the setup dialog adds them while it is open.
class DataFieldTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::use_test_odbc(); } // the cache goes through the SQLite3 driver

    CDrawBase* text(const std::string& name) {
        CDrawBase* t = board.make("text", 2700, 2700, 0, 0);
        t->name = name;
        return t;
    }
    void add_csv(const std::string& alias, const std::string& csv) {
        const auto path = dir / (alias + ".txt");
        // The file has to exist before the settings and the table are read from it.
        testsupport::write_file(path, csv);
        // Kind 6 is the text file database; the unchecked cast depends on that number.
        auto* db = static_cast<zelfeed::CEachDataBase_File*>(board.doc.database_set.NewEachDataBase_Base(6));
        db->alias = alias;
        // The first line supplies the field names, so "Id,Name" is not printed as a record.
        db->first_row_names = 1;
        db->get_setting_from_wizard(path.string(), ",");
        zelfeed::CEachTable* t = nullptr;
        // The table gets the alias as its name, and this is the prefix of its fields: alias
        // "Items" with column "Id" is shown as "Items_Id". An assertion that fails here leaves
        // this helper but not the test that called it.
        ASSERT_EQ(db->create_table(zelfeed::TableInfo{alias + ".txt", "TABLE", ""}, alias, &t), 0);
    }
    // An SQLite file made with the statements, reached through the data source `dsn`.
    void add_sqlite(const std::string& alias, const std::string& dsn, const std::string& table,
                    const std::vector<std::string>& statements) {
        auto& registry = testsupport::use_test_odbc();
        const auto file = registry.folder() / (dsn + ".db3");
        // A file left by an earlier run would already contain the table, and CREATE TABLE would
        // fail on it.
        std::filesystem::remove(file);
        {
            // The connection lives in its own block, so it is closed and destroyed before the
            // label's database opens the same file.
            zelfeed::AdoConnection c;
            c.Open("DRIVER={SQLite3};Database=" + file.string() + ";");
            for (const auto& sql : statements) c.Execute(sql);
            c.Close();
        }
        // The data source has to be registered before `setup_connection`, since the connection
        // text names nothing but the DSN.
        registry.add_dsn(dsn, {{"Driver", "SQLite3"}, {"Database", file.string()}});
        auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(board.doc.database_set.NewEachDataBase_Base(5));
        ASSERT_NE(db, nullptr);
        db->alias = alias;
        db->name = dsn;
        db->data_source_name = dsn;
        db->driver = "SQLite3";
        db->connection_text = "DSN=" + dsn + ";";
        ASSERT_EQ(db->setup_connection(), 0);
        zelfeed::CEachTable* t = nullptr;
        // The table name serves as the alias here, so the fields start with "parts_" and not with
        // the alias of the database.
        ASSERT_EQ(db->create_table(zelfeed::TableInfo{table, "TABLE", ""}, table, &t), 0);
        db->cut_connection();
    }
    // Prints the label on the 300 dpi printer; the text of `object` on each label.
    std::vector<std::string> print(CDrawBase* object) {
        CPrinter_setting& printer = board.doc.paper_format.printer;
        // The printer is named before its settings are loaded, as the loading has no other way to
        // know which printer is meant.
        printer.printer_name = "Office";
        printer.LoadDriverDevMode();
        RecordingJob job(&board.view, object);
        // A job that can't be prepared returns no texts, which fails the comparison in the test.
        if (job.PreparePrintData() != 0) return {};
        EXPECT_TRUE(job.run_print(true));
        return job.texts;
    }
    static std::vector<std::string> items(const QComboBox* box) {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }
    static void choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Returns null when the source at `index` is of another kind, so tests check the pointer
    // before using it if the kind itself is in question.
    static CDataSource_DataBase* field_at(CDrawBase* o, int index) {
        CDataSourceBase* s = nullptr;
        o->data_sources.get_at(index, &s);
        return dynamic_cast<CDataSource_DataBase*>(s);
    }

    Environment env;
    Board board{env};
    testsupport::TempDir dir;
};

} // namespace

TEST_F(DataFieldTest, CsvFieldShowsTheFirstRecordAndPrintsEveryRecord) {
    add_csv("Items", "Id,Name\nA001,Widget\nB002,Gadget\nC003,Gizmo\n");
    CDrawBase* t = text("T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        // Kind 1 is the database field, and the editor that belongs to it has the same index.
        choose(page->basic_panel()->kind_box, 1);
        auto* e = page->basic_panel()->editor(1);
        EXPECT_EQ(items(e->field_box), (std::vector<std::string>{"Items_Id", "Items_Name"}));
        // The first field is chosen without any click, so the sample is filled as soon as the kind
        // changes.
        EXPECT_EQ(e->field_box->currentIndex(), 0);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "A001");
        choose(e->field_box, 1);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "Widget");
        sheet.OnOK();
    });
    // The source is fetched after OK, because choosing another kind makes it a different type of
    // source.
    CDataSource_DataBase* f = field_at(t, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->field_name, "Items_Name");
    EXPECT_EQ(f->get_current_value(), "Widget");

    // The file changes: the page shows the first record as it is now.
    testsupport::write_file(dir / "Items.txt", "Id,Name\nZ9,Zapper\n");
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        auto* e = page->basic_panel()->editor(1);
        // The field is found again by its stored name and stands at entry 1, although the records
        // behind it have changed.
        EXPECT_EQ(e->field_box->currentIndex(), 1);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "Zapper");
        sheet.OnCancel();
    });
    // Three records are put back, so the job has to print three labels. The value stored in the
    // object is still a single one.
    testsupport::write_file(dir / "Items.txt", "Id,Name\nA001,Widget\nB002,Gadget\nC003,Gizmo\n");
    EXPECT_EQ(print(t), (std::vector<std::string>{"Widget", "Gadget", "Gizmo"}));
    // The streamed part is evaluated only when the expectation fails, so `front()` is not called
    // on an empty list.
    EXPECT_TRUE(env.messages.messages.empty()) << env.messages.messages.front().text;
}

TEST_F(DataFieldTest, SqliteFieldThroughOdbcInAdvancedMode) {
    // The third record has a NULL quantity, to show how a missing value is printed.
    add_sqlite("Stock", "zm_prop_stock", "parts",
               {"CREATE TABLE parts (sku TEXT, qty INTEGER)", "INSERT INTO parts VALUES ('P-1', 5)",
                "INSERT INTO parts VALUES ('P-2', 7)", "INSERT INTO parts VALUES ('P-3', NULL)"});
    CDrawBase* t = text("T1");
    t->data_sources.set_value_at(0, "Qty ");
    CDataSourceBase* s = nullptr;
    // The fixed text "Qty " stays at index 0 and the field goes behind it. With two sources the
    // page opens in advanced mode.
    t->data_sources.insert_source(CDataSourceBase::kDataBase, 1, &s);
    s->set_value("parts_gone"); // a field the database no longer has
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        ASSERT_TRUE(page->advanced_mode());
        auto* panel = page->advanced_panel();
        panel->list->setCurrentRow(1);
        // The handler is called directly after the row is set, so the editor is sure to show the
        // second source.
        panel->on_list_select();
        auto* e = panel->editor(1);
        EXPECT_EQ(items(e->field_box), (std::vector<std::string>{"parts_sku", "parts_qty"}));
        // The missing field: the first field is chosen, with its first value.
        EXPECT_EQ(e->field_box->currentIndex(), 0);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "P-1");
        // The replacement for the missing field shows in the list at once, before anything else is
        // chosen.
        EXPECT_EQ(panel->list->item(1)->text().toStdString(), "parts_sku");
        choose(e->field_box, 1);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "5");
        EXPECT_EQ(pagectl::text_of(panel->total), "Qty 5"); // the total composes the samples
        sheet.OnOK();
    });
    ASSERT_NE(field_at(t, 1), nullptr);
    EXPECT_EQ(field_at(t, 1)->field_name, "parts_qty");
    EXPECT_EQ(field_at(t, 1)->get_current_value(), "5");
    // NULL prints as nothing, so the last label keeps just the fixed text with its trailing space.
    EXPECT_EQ(print(t), (std::vector<std::string>{"Qty 5", "Qty 7", "Qty "}));
    EXPECT_TRUE(env.messages.messages.empty()) << env.messages.messages.front().text;
}

TEST_F(DataFieldTest, UnreadableRecordsShowTheFieldNameSilently) {
    add_csv("Items", "Id,Name\nA001,Widget\n");
    // The file goes away after the table was defined. The field names come from the label's own
    // set and survive, but the records can't be read.
    std::filesystem::remove(dir / "Items.txt");
    CDrawBase* t = text("T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 1);
        auto* e = page->basic_panel()->editor(1);
        EXPECT_EQ(items(e->field_box), (std::vector<std::string>{"Items_Id", "Items_Name"}));
        // With no record to show, the sample falls back to the name of the field, and the message
        // list checked below stays empty.
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "Items_Id");
        sheet.OnCancel();
    });
    EXPECT_TRUE(env.messages.messages.empty()) << env.messages.messages.front().text;
}

TEST_F(DataFieldTest, DatabaseSetupRefillsTheFieldList) {
    FakeDatabaseSetup setup;
    // The runner is replaced before the sheet opens, so the button on the page reaches the fake
    // and not a real dialog.
    board.host.runner = CPropertySheetRunner(board.host.dialogs, setup);
    CDrawBase* t = text("T1");
    board.select({t});
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        choose(page->basic_panel()->kind_box, 1);
        auto* e = page->basic_panel()->editor(1);
        // With no database in the label there is no field to show, and the sample holds this
        // marker.
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "<NULL>");
        // Cancelled: nothing changes.
        setup.answer = platform::IDCANCEL;
        // The set is changed although the dialog is cancelled. The list must stay empty, because
        // the page may refill it on a confirmed answer only.
        setup.edit = [&] { add_csv("Lost", "A\n1\n"); };
        e->setup_button->click();
        EXPECT_EQ(e->field_box->count(), 0);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "<NULL>");
        // Takes out the database added by the cancelled run, so that the fields found next can
        // come from "Items" alone.
        board.doc.database_set.clear();
        // Confirmed: the label's new database gives the list and the sample.
        setup.answer = platform::IDOK;
        setup.edit = [&] { add_csv("Items", "Id,Name\nA001,Widget\n"); };
        e->setup_button->click();
        EXPECT_EQ(setup.runs, 2);
        EXPECT_EQ(items(e->field_box), (std::vector<std::string>{"Items_Id", "Items_Name"}));
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "A001");
        // The panel also has to remember the field that was chosen for the user, since OK stores
        // "Items_Id" without any choice having been made in the list.
        EXPECT_EQ(page->basic_panel()->remembered_field, "Items_Id");
        sheet.OnOK();
    });
    ASSERT_NE(field_at(t, 0), nullptr);
    EXPECT_EQ(field_at(t, 0)->field_name, "Items_Id");

    // In advanced mode the new choice reaches the substring; a set left without databases
    // empties the list, the sample and the chosen field.
    CDataSourceBase* s = nullptr;
    // Inserting at index 0 moves the database field to index 1, so row 1 is the one selected
    // below.
    t->data_sources.insert_source(CDataSourceBase::kScreenData, 0, &s);
    s->set_value("#");
    board.properties(t, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource);
        auto* panel = page->advanced_panel();
        panel->list->setCurrentRow(1);
        panel->on_list_select();
        auto* e = panel->editor(1);
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "A001");
        // The whole set is exchanged, so the field chosen so far no longer exists and the first
        // field of the new database has to take its place.
        setup.edit = [&] {
            board.doc.database_set.clear();
            add_csv("Other", "Code\nX1\n");
        };
        e->setup_button->click();
        EXPECT_EQ(items(e->field_box), std::vector<std::string>{"Other_Code"});
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "X1");
        EXPECT_EQ(panel->list->item(1)->text().toStdString(), "Other_Code");
        // The total is put together again from "#" and the new sample, so a refill has to reach
        // the panel and not just the editor.
        EXPECT_EQ(pagectl::text_of(panel->total), "#X1");
        setup.edit = [&] { board.doc.database_set.clear(); };
        e->setup_button->click();
        EXPECT_EQ(e->field_box->count(), 0);
        // Here the sample becomes empty, unlike the "<NULL>" shown in the basic panel when the
        // kind was first chosen without a database.
        EXPECT_EQ(pagectl::text_of(e->sample_edit), "");
        EXPECT_EQ(panel->remembered_field, "");
        sheet.OnCancel();
    });
    // Cancel drops the choices made on the page, so the source still names the field stored by the
    // first sheet.
    EXPECT_EQ(field_at(t, 1)->field_name, "Items_Id");
}
