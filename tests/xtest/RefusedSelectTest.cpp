// A custom select the database refuses, as a person meets it: a label's text on an SQLite data
// source whose custom select names a column its table lacks. Ctrl+P, twice, shows the database's
// error box; after its button the program goes on: the select corrected on the Database set
// dialog's SQL page, the text bound to a field of it, the label prints every record to "PDF file".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum {
    kOdbcSources = 1279,     // database wizard, ODBC page: the data sources
    kChosenTables = 1439,    // database wizard, table page: the tables chosen
    kSetTree = 1263,         // Database set dialog: the databases, their tables and fields
    kUseCustomSelect = 1302, // Database set dialog, SQL page: "Use customized SQL Sentence"
    kCustomSelect = 1301,    // Database set dialog, SQL page: the select
    kTextSourceKind = 1428,  // property sheet, Datasource page: the kind of source
    kTextField = 1218,       // property sheet, Datasource page: the field
    kSetupDatabases = 1220,  // property sheet, Datasource page: "Database setup"
    kDatabaseError = 5000,   // the error box of a database (its dialog id)
    kErrorPlace = 5009,      // the error box: what failed
};

bool sheet_on_top(const Snapshot& n) {
    return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); });
}

// Answers the boxes on top, each by its one button (the database's error box by "Cancel", a
// message by "OK"), until `until` holds for the settled screen. What each box said: the error
// box's caption of what failed, a message's text.
std::vector<std::string> answer_boxes(Session& s, const std::function<bool(const Snapshot&)>& until,
                                      const std::string& what) {
    std::vector<std::string> said;
    auto box = [](const Snapshot& n) {
        const Window* m = n.modal();
        return m && m->active && (m->dialog_id == kDatabaseError || m->base == "QMessageBox") ? m : nullptr;
    };
    for (int i = 0; i < 8; ++i) {
        s.wait([&](const Snapshot& n) { return box(n) || until(n); }, what);
        const Snapshot n = s.settle();
        const Window* m = box(n);
        if (!m) {
            if (until(n)) return said;
            continue;
        }
        if (m->base == "QMessageBox") {
            said.push_back(answer_message(s, "a message on the way to " + what));
            continue;
        }
        const Widget* place = m->by_cid(kErrorPlace);
        said.push_back(place ? place->text.toStdString() : std::string());
        const double id = m->id;
        press(s, "Cancel");
        s.wait([&](const Snapshot& x) { return !x.window(id); }, "the error box to close");
    }
    throw Failure("more boxes than expected on the way to " + what + ":\n" + s.snap().describe());
}

// On the Database set dialog: the database's node chosen, its SQL page shown, "Use customized SQL
// Sentence" checked and `select` typed over the select; OK of the dialog.
void enter_custom_select(Session& s, const QString& select) {
    const Window set = modal_window(s, "the Database set dialog");
    const Widget* tree = set.by_cid(kSetTree);
    if (!tree) throw Failure("the Database set dialog has no tree:\n" + s.snap().describe());
    const std::vector<Item> rows = tree->rows();
    auto node = std::find_if(rows.begin(), rows.end(), [](const Item& r) { return r.depth == 1; });
    if (node == rows.end()) throw Failure("the Database set dialog lists no database: " + tree->describe());
    if (!node->current) {
        s.click_at(node->rect.center());
        s.wait(
            [&](const Snapshot& n) {
                const Widget* t = n.widget(tree->id);
                if (!t) return false;
                for (const Item& r : t->rows())
                    if (r.depth == 1) return r.current;
                return false;
            },
            "the database's node to be chosen");
    }
    show_tab(s, "SQL");
    const Widget use = control(s, kUseCustomSelect, "QCheckBox");
    if (!use.checked) {
        s.click(use);
        s.wait([&](const Snapshot& n) { return n.widget(use.id) && n.widget(use.id)->checked; },
               "the custom select to be used");
    }
    // The select's box takes clicks on its viewport; its text is then selected and typed over.
    const Widget edit = control(s, kCustomSelect);
    const Window page = modal_window(s, "the SQL page");
    const Widget* viewport = page.find([&](const Widget& w) { return w.json["parent"].toDouble() == edit.id; });
    if (!viewport) throw Failure("the select's box has no viewport: " + edit.describe());
    s.click(*viewport);
    s.wait([&](const Snapshot& n) { return n.focus == edit.id; }, "the keyboard focus in the select's box");
    s.key("a", {"Control_L"});
    s.input().type(select);
    s.wait([&](const Snapshot& n) { return n.widget(edit.id) && n.widget(edit.id)->text == select; },
           "the select typed");
    press(s, "OK");
}

} // namespace

TEST(RefusedSelect, CtrlPShowsTheErrorBoxThenTheCorrectedSelectPrints) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    testsupport::OdbcRegistry& odbc = testsupport::use_test_odbc();
    if (odbc.driver_library("SQLite3").empty()) ZM_LIVE_UNAVAILABLE("the SQLite3 ODBC driver is not installed");
    testsupport::TempDir work;
    Session s(work.path());
    const fs::path files = s.work() / "files";
    fs::create_directories(files);
    // The table items(id, name) with the rows (1, "Zoë") and (2, "Köln").
    const fs::path db = files / "refused-select.db3", pdf = files / "items.pdf";
    fs::copy_file(ZM_XTEST_REFUSED_DB, db);
    fs::permissions(db, fs::perms::owner_write, fs::perm_options::add);
    odbc.add_dsn("items", {{"Driver", "SQLite3"}, {"Database", db.string()}});
    std::vector<std::string> on_print[2];
    bool running_after = false;
    run_guarded(s, "refused_select", [&] {
        s.start();
        cancel_startup_wizard(s);
        // A text on the label, its source a database field: the wizard's ODBC kind on "items".
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        const QRect text = draw(s, {"Draw", "Text"}, label.at(22, 6), label.rect);
        open_properties(s, text.center());
        show_tab(s, "Datasource");
        s.choose(control(s, kTextSourceKind, "QComboBox"), "Database field");
        const Window odbc_page = database_kind(s, "ODBC datasource", "the ODBC page");
        const Widget* sources = odbc_page.by_cid(kOdbcSources);
        if (!sources) throw Failure("the ODBC page lists no data sources:\n" + s.snap().describe());
        click_row(s, *sources, "items");
        press(s, kNext);
        // The source's one table is chosen already.
        const Window tables = modal_window(s, "the table page");
        const Widget* chosen = tables.by_cid(kChosenTables);
        if (!chosen || chosen->rows().size() != 1 || chosen->rows().front().text != "items")
            throw Failure("the table page has not chosen \"items\":\n" + s.snap().describe());
        press(s, kFinish);
        s.wait([&](const Snapshot& n) { return !n.window(tables.id); }, "the database wizard to close");

        // The refused select: its fields are asked for as the Database set dialog closes.
        enter_custom_select(s, "select nosuchcol from items");
        answer_boxes(s, sheet_on_top, "the property sheet after the Database set dialog");
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");

        // Ctrl+P twice: each time the error box, its button, and whatever follows it, answered.
        for (std::vector<std::string>& said : on_print) {
            s.key("p", {"Control_L"});
            said = answer_boxes(
                s, [](const Snapshot& n) { return !n.modal() && n.main(); }, "the main window after Ctrl+P");
        }
        running_after = s.running();

        // The program goes on: the select corrected, the text bound to its field "name", printed.
        s.settle();
        s.input().double_click(text.center());
        answer_boxes(s, sheet_on_top, "the property sheet");
        show_tab(s, "Datasource");
        answer_boxes(s, sheet_on_top, "the Datasource page");
        press(s, kSetupDatabases);
        answer_boxes(
            s, [](const Snapshot& n) { return n.modal() && n.modal()->by_cid(kSetTree); }, "the Database set dialog");
        enter_custom_select(s, "select id, name from items");
        answer_boxes(s, sheet_on_top, "the property sheet with the corrected select");
        const Widget fields = control(s, kTextField, "QComboBox");
        if (!fields.items().contains("name"))
            throw Failure("the field box offers no \"name\": " + fields.items().join(", ").toStdString());
        s.choose(fields, "name");
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
        print_to_pdf(s, pdf);
    });
    for (const std::vector<std::string>& said : on_print) {
        ASSERT_FALSE(said.empty()) << "Ctrl+P showed no error box";
        EXPECT_EQ(said.front(), "Connect Database Failed!");
    }
    EXPECT_TRUE(running_after) << "the program ended after the error box";
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> printed;
    for (const testsupport::PdfWord& word : testsupport::pdf_words(pdf)) printed.push_back(word.text);
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed, (std::vector<std::string>{"K\xC3\xB6ln", "Zo\xC3\xAB"}));
}
