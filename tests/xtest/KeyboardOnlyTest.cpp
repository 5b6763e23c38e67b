// The program by the keyboard alone, with no mouse event at all: the new-label wizard's captions
// reached by their mnemonics and its shape choice changed by the arrow keys; F6 and Shift+F6
// between the main window's panes; the tool box's pages by Ctrl+Page Down; a shop's workbook
// attached through the data-source tree's "Database Setup", whose list of kinds has the focus and
// is reached again by Tab; a text placed by Enter with the text tool, bound to a field of the
// workbook on the Datasource page and given a position on the Position page, the property sheet's
// pages turned by Ctrl+Tab and Ctrl+Page Down; the label printed to the "PDF file" printer, whose
// text layer holds every product; the position read back on the sheet (its tabs reached by Tab and
// turned by the arrows) and in the saved file; the rectangle tool kept after placing and dropped
// by Escape. Then the program run again: the tool box bar, hidden by the start-up wizard's Cancel,
// comes back with the label opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/ControlIds.h"
#include "tests/xtest/LabelFile.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum {
    kRounded = 1430,  // new-label wizard: "Rectangle of rounded angle"
    kStraight = 1431, // new-label wizard: "Rectangle of straight angle"
    kTop = 1710,      // new-label wizard: "Top(T)" and the margins after it
    kBottom = 1711,
    kLeft = 1116,
    kRight = 1069,
    kRows = 1712, // new-label wizard: "Rows(R)", "Columns(C)"
    kColumns = 1713,
    kWorkbook = 1301,  // database wizard, Excel page: the workbook's path
    kTables = 1357,    // database wizard: the tables offered
    kPositionX = 1062, // position page: "&X:", "&Y:"
    kPositionY = 1063,
    kRectangleTool = 32789, // the tool bar's rectangle tool
    kSelectMode = 32839,    // the tool bar's Select
};

const Widget* focus_widget(const Snapshot& n) { return n.widget(n.focus); }

// The focus is on the control `cid` of the top window, or inside it.
bool focus_on(const Snapshot& n, int cid) {
    const Widget* f = focus_widget(n);
    for (int up = 0; f && up < 3; ++up, f = n.widget(f->json["parent"].toDouble()))
        if (f->cid == cid) return true;
    return false;
}

void key_then(Session& s, const std::string& key, std::initializer_list<const char*> modifiers,
              const std::function<bool(const Snapshot&)>& until, const std::string& what) {
    s.settle();
    s.key(key, modifiers);
    s.wait(until, what);
}

// Presses `key` until `until` holds, at most `times` times.
void key_until(Session& s, const std::string& key, const std::function<bool(const Snapshot&)>& until,
               const std::string& what, int times = 12) {
    for (int i = 0; i < times; ++i) {
        if (until(s.settle())) return;
        s.key(key);
    }
    s.wait(until, what, 5s);
}

// The page of the wizard on top: the dialog id of the page in view.
int page_of(const Window& wizard) {
    for (const Widget& c : wizard.widgets)
        if (c.dialog_id >= 0) return c.dialog_id;
    return -1;
}

// The row of an item view that is current (or selected).
QString current_row(const Widget* view) {
    if (!view) return {};
    for (const Item& r : view->rows())
        if (r.current || r.selected) return r.text;
    return {};
}

// An item view or combo box of the top window with the focus on it: Down (or Up) until `pick`
// holds for its current entry.
void pick_by_arrows(Session& s, int cid, const std::function<bool(const QString&)>& pick, const std::string& what) {
    auto current = [&](const Snapshot& n) {
        const Window* m = n.top();
        const Widget* w = m ? m->by_cid(cid) : nullptr;
        if (!w) return QString();
        return w->is("QComboBox") ? w->text : current_row(w);
    };
    for (const char* key : {"Down", "Up"})
        for (int i = 0; i < 30; ++i) {
            if (pick(current(s.settle()))) return;
            s.key(key);
        }
    throw Failure("no entry for " + what + ":\n" + s.snap().describe());
}

// Types a text into the focused edit, what it held selected first.
void type_in_focus(Session& s, const QString& text) {
    s.settle();
    s.key("a", {"Control_L"});
    s.input().type(text);
}

// The new-label wizard by keys: Enter on every page; on the printer page "PDF file" is chosen
// by the caption's mnemonic and typing; the margins' and rows' captions are checked by their
// mnemonics, the shape by the arrow keys.
void new_label_by_keys(Session& s, const Window& first) {
    const double wizard = first.id;
    bool shape_changed = false, margins = false, rows = false;
    for (int guard = 0; guard < 16; ++guard) {
        Snapshot n = s.settle();
        const Window* w = n.window(wizard);
        if (!w) break;
        const int page = page_of(*w);
        if (const Widget* list = w->by_cid(kPrinterList)) {
            if (current_row(list) != "PDF file") {
                key_then(
                    s, "p", {"Alt_L"}, [](const Snapshot& x) { return focus_on(x, kPrinterList); },
                    "Alt+P to the printer list");
                s.input().type("PDF file");
                s.wait([&](const Snapshot& x) { return current_row(x.widget(list->id)) == "PDF file"; },
                       "\"PDF file\" chosen by typing");
            }
        } else if (w->by_cid(kStraight)) {
            const Widget* straight = w->by_cid(kStraight);
            const bool was = straight->checked;
            key_until(
                s, "Tab", [](const Snapshot& x) { return focus_on(x, kRounded) || focus_on(x, kStraight); },
                "Tab to the shape choices");
            s.key(was ? "Up" : "Down");
            s.wait([&](const Snapshot& x) { return x.widget(straight->id) && x.widget(straight->id)->checked != was; },
                   "the arrow key to change the shape");
            s.key(was ? "Down" : "Up");
            s.wait([&](const Snapshot& x) { return x.widget(straight->id) && x.widget(straight->id)->checked == was; },
                   "the arrow key to change the shape back");
            shape_changed = true;
        } else if (w->by_cid(kTop)) {
            for (auto [letter, cid] : {std::pair{"t", kTop}, {"o", kBottom}, {"l", kLeft}, {"r", kRight}})
                key_then(
                    s, letter, {"Alt_L"}, [cid = cid](const Snapshot& x) { return focus_on(x, cid); },
                    std::string("Alt+") + letter + " to its margin");
            margins = true;
        } else if (w->by_cid(kRows) && w->by_cid(kColumns) && page == 444) {
            for (auto [letter, cid] : {std::pair{"c", kColumns}, {"r", kRows}})
                key_then(
                    s, letter, {"Alt_L"}, [cid = cid](const Snapshot& x) { return focus_on(x, cid); },
                    std::string("Alt+") + letter + " to its count");
            rows = true;
        }
        s.settle();
        s.key("Return");
        s.wait(
            [&](const Snapshot& x) {
                const Window* now = x.window(wizard);
                return !now || (x.active_modal == wizard && page_of(*now) != page);
            },
            "Enter to leave the wizard's page " + std::to_string(page));
    }
    EXPECT_TRUE(shape_changed && margins && rows) << shape_changed << margins << rows;
    s.wait(
        [](const Snapshot& n) {
            const Window* m = n.main();
            return !n.modal() && m && m->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
        },
        "the new label's window");
}

// The widget with the focus is in the main window and of that class (or inside one).
bool focus_in(const Snapshot& n, const char* qt_class) {
    const Widget* f = focus_widget(n);
    for (int up = 0; f && up < 4; ++up, f = n.widget(f->json["parent"].toDouble()))
        if (f->is(qt_class)) return true;
    return false;
}

bool focus_in_view(const Snapshot& n) {
    const Widget* f = focus_widget(n);
    return f && (f->cls == "zelmark::CZelmarkView" || f->name == "CZelmarkView" ||
                 (f->name == "qt_scrollarea_viewport") || f->is("QAbstractScrollArea"));
}

// The focused tree shows a row of that text.
bool focused_tree_has(const Snapshot& n, const QString& row) {
    const Widget* f = focus_widget(n);
    if (!f || !f->is("QTreeWidget")) return false;
    for (const Item& r : f->rows())
        if (r.text == row) return true;
    return false;
}

// The database wizard from its first page to its end by keys: the Excel kind, the workbook typed,
// the sheet added; then the dialogs it leaves closed by Enter.
void attach_workbook_by_keys(Session& s, const fs::path& xls, const QString& sheet) {
    Window w = modal_window(s, "the database wizard");
    const double wizard = w.id;
    if (!w.by_cid(kKinds))
        key_then(
            s, "Return", {}, [](const Snapshot& x) { return x.modal() && x.modal()->by_cid(kKinds); },
            "Enter to the kinds page");
    // The list of kinds has the focus as its page shows; Tab goes round the buttons and back to it.
    s.wait([](const Snapshot& x) { return focus_on(x, kKinds); }, "the focus on the list of kinds");
    key_then(
        s, "Tab", {}, [](const Snapshot& x) { return x.modal() && !focus_on(x, kKinds); }, "Tab from the kinds");
    key_until(
        s, "Tab", [](const Snapshot& x) { return focus_on(x, kKinds); }, "Tab round to the kinds", 8);
    pick_by_arrows(
        s, kKinds, [](const QString& t) { return t == "Microsoft Excel"; }, "\"Microsoft Excel\"");
    key_then(
        s, "Return", {}, [](const Snapshot& x) { return x.modal() && x.modal()->by_cid(kWorkbook, "QLineEdit"); },
        "Enter to the Excel page");
    key_then(
        s, "f", {"Alt_L"}, [](const Snapshot& x) { return focus_on(x, kWorkbook); }, "Alt+F to the file name");
    type_in_focus(s, QString::fromStdString(xls.string()));
    key_then(
        s, "Return", {}, [](const Snapshot& x) { return x.modal() && x.modal()->by_cid(kTables); },
        "Enter to the tables page");
    key_then(
        s, "v", {"Alt_L"}, [](const Snapshot& x) { return focus_on(x, kTables); }, "Alt+V to the tables");
    // The sheet as the driver names its table ("Prices 2#0$" for "Prices 2.0").
    QString table = sheet;
    table.replace('.', '#');
    pick_by_arrows(
        s, kTables, [&](const QString& t) { return t.startsWith(table); }, "the sheet " + sheet.toStdString());
    // The current row is not chosen yet: Space chooses it.
    s.key("space");
    s.wait(
        [&](const Snapshot& x) {
            const Window* m = x.modal();
            const Widget* tables = m ? m->by_cid(kTables) : nullptr;
            if (!tables) return false;
            for (const Item& r : tables->rows())
                if (r.selected && r.text.startsWith(table)) return true;
            return false;
        },
        "Space to choose the sheet");
    s.key("a", {"Alt_L"}); // "&Add>"
    s.wait(
        [](const Snapshot& x) {
            const Window* m = x.modal();
            const Widget* used = m ? m->by_cid(1439) : nullptr;
            return used && !used->rows().empty();
        },
        "the sheet added by Alt+A");
    for (int page = 0; page < 8 && s.snap().window(wizard); ++page) {
        const Snapshot n = s.settle();
        const Window* now = n.window(wizard);
        if (!now) break;
        const int shown = page_of(*now);
        s.key("Return");
        s.wait(
            [&](const Snapshot& x) {
                const Window* again = x.window(wizard);
                return !again || page_of(*again) != shown || (x.modal() && x.modal()->id != wizard);
            },
            "Enter on the database wizard's page " + std::to_string(shown));
        if (const Snapshot x = s.snap(); x.modal() && x.modal()->base == "QMessageBox")
            throw Failure("the database wizard says:\n" + x.describe());
    }
    s.wait([&](const Snapshot& x) { return !x.window(wizard); }, "the database wizard to finish");
}

// The tab of the property sheet's page in view.
QString sheet_tab(const Snapshot& n) {
    const Window* m = n.modal();
    const Widget* bar = m ? m->find([](const Widget& w) { return w.is("QTabBar"); }) : nullptr;
    if (!bar || bar->index() < 0 || bar->index() >= int(bar->tabs().size())) return {};
    return QString(bar->tabs()[std::size_t(bar->index())].text).remove('&');
}

// The property sheet's page of that tab by the sheet's key (Ctrl+Tab, Ctrl+Page Down...).
void turn_to_page(Session& s, const std::string& key, std::initializer_list<const char*> modifiers,
                  const QString& tab) {
    key_then(
        s, key, modifiers, [&](const Snapshot& n) { return sheet_tab(n) == tab; },
        "the sheet's page " + tab.toStdString() + " by its key");
}

// The property sheet's page of that tab: Tab to the tabs, Right to the tab.
void show_page_by_keys(Session& s, const QString& tab) {
    key_until(
        s, "Tab", [](const Snapshot& n) { return focus_in(n, "QTabBar"); }, "Tab to the sheet's tabs", 30);
    key_until(
        s, "Right",
        [&](const Snapshot& n) {
            const Widget* bar = focus_widget(n);
            return bar && bar->is("QTabBar") && bar->index() >= 0 &&
                   QString(bar->tabs()[std::size_t(bar->index())].text).remove('&') == tab;
        },
        "the tab " + tab.toStdString());
}

class KeyboardOnly : public ::testing::Test {
protected:
    testsupport::TempDir work;
};

} // namespace

TEST_F(KeyboardOnly, AShopSheetAttachedAndPrintedWithTheKeysAlone) {
    if (!testsupport::have_poppler()) ZM_LIVE_UNAVAILABLE("pdftotext is not installed (package poppler-utils)");
    Session s(work.path());
    const fs::path xls = s.work() / "files" / "shop.xls";
    const fs::path pdf = s.work() / "files" / "keys.pdf";
    const fs::path label_file = s.work() / "files" / "keys.sav";
    fs::create_directories(xls.parent_path());
    fs::copy_file(ZM_XTEST_SHOP_XLS, xls);
    run_guarded(s, "keyboard_only", [&] {
        s.start();
        new_label_by_keys(s, modal_window(s, "the start-up wizard"));
        const Snapshot shown =
            s.wait([](const Snapshot& n) { return focus_in_view(n) && focus_in(n, "QMdiSubWindow"); },
                   "the focus on the label view");
        (void)shown;

        // F6: the tool box; Ctrl+Page Down to the data-source tree; Shift+F6 and F6 around.
        key_then(
            s, "F6", {}, [](const Snapshot& n) { return !focus_in_view(n) && focus_in(n, "QDockWidget"); },
            "F6 to the tool box");
        key_then(
            s, "F6", {"Shift_L"}, [](const Snapshot& n) { return focus_in_view(n); }, "Shift+F6 back to the view");
        key_then(
            s, "F6", {}, [](const Snapshot& n) { return focus_in(n, "QDockWidget"); }, "F6 to the tool box again");
        for (int i = 0; i < 4 && !focused_tree_has(s.settle(), "Database"); ++i) s.key("Next", {"Control_L"});
        s.wait([](const Snapshot& n) { return focused_tree_has(n, "Database"); },
               "Ctrl+Page Down to the data-source tree");
        s.key("Home");
        key_until(
            s, "Down", [](const Snapshot& n) { return current_row(focus_widget(n)) == "Database"; },
            "the row \"Database\"");
        s.key("Menu");
        s.wait([](const Snapshot& n) { return n.popup() != nullptr; }, "the data-source tree's menu");
        s.key("Down");
        s.settle();
        s.key("Return");
        attach_workbook_by_keys(s, xls, "Prices 2.0");
        for (int i = 0; i < 3 && s.settle().modal(); ++i) s.key("Return"); // the Database set dialog's OK
        s.wait([](const Snapshot& n) { return !n.modal(); }, "no dialog left after the database wizard");

        // Round the panes back to the view; the text tool from the menu; Enter places a text.
        key_until(
            s, "F6", [](const Snapshot& n) { return focus_in_view(n); }, "F6 round to the view", 4);
        s.key("d", {"Alt_L"});
        s.wait([](const Snapshot& n) { return n.popup() != nullptr; }, "the Draw menu");
        s.key("t");
        s.wait([](const Snapshot& n) { return !n.popup() && focus_in_view(n); }, "the text tool chosen");
        const QImage before = s.input().screen();
        s.key("Return");
        s.wait([&](const Snapshot&) { return s.input().screen() != before; }, "Enter to place a text");
        // Ctrl+A selects it: the Menu key gives its menu, "Prope&rty" its sheet.
        s.settle();
        s.key("a", {"Control_L"});
        s.settle();
        s.key("Menu");
        s.wait([](const Snapshot& n) { return n.popup() != nullptr; }, "the text's menu");
        s.key("r");
        s.wait(
            [](const Snapshot& n) {
                return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); });
            },
            "the text's property sheet");
        // Its pages turned by the sheet's keys: Ctrl+Tab from Font to Datasource, Ctrl+Page Down
        // to Position.
        turn_to_page(s, "Tab", {"Control_L"}, "Datasource");
        key_until(
            s, "Tab", [](const Snapshot& n) { return focus_on(n, kSourceKind); }, "Tab to the kind of source", 30);
        pick_by_arrows(
            s, kSourceKind, [](const QString& t) { return t == "Database field"; }, "\"Database field\"");
        key_until(
            s, "Tab", [](const Snapshot& n) { return focus_on(n, kFieldName); }, "Tab to the field", 30);
        pick_by_arrows(
            s, kFieldName, [](const QString& t) { return t.endsWith("Name"); }, "the field Name");
        // The Position page: X and Y typed, which read back as typed when the sheet opens again.
        turn_to_page(s, "Next", {"Control_L"}, "Position");
        key_then(
            s, "x", {"Alt_L"}, [](const Snapshot& n) { return focus_on(n, kPositionX); }, "Alt+X to X");
        type_in_focus(s, "12.35");
        key_then(
            s, "y", {"Alt_L"}, [](const Snapshot& n) { return focus_on(n, kPositionY); }, "Alt+Y to Y");
        type_in_focus(s, "20");
        const double sheet = s.snap().modal()->id;
        s.key("Return");
        s.wait([&](const Snapshot& n) { return !n.window(sheet) && !n.modal(); }, "Enter to close the sheet");

        // Ctrl+P: the Print dialog on "PDF file"; Enter prints; the file's name typed.
        s.key("p", {"Control_L"});
        const Window print = modal_window(s, "the Print dialog");
        (void)print;
        s.key("Return");
        s.wait([](const Snapshot& n) { return n.modal() && n.modal()->base == "QFileDialog" && n.modal()->active; },
               "the file dialog of \"PDF file\"");
        type_in_focus(s, QString::fromStdString(pdf.string()));
        s.key("Return");
        wait_for_printed_file(s, pdf);
        const std::string text = testsupport::command_output("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
        for (const char* product : {"Elstar", "Earl Grey", "Vollkorn-Nudeln", "Espresso 100% Arabica"})
            EXPECT_NE(text.find(product), std::string::npos) << product << " is not printed:\n" << text;

        // The text's sheet again: the position as typed.
        s.key("a", {"Control_L"});
        s.settle();
        s.key("Menu");
        s.wait([](const Snapshot& n) { return n.popup() != nullptr; }, "the text's menu again");
        s.key("r");
        s.wait(
            [](const Snapshot& n) {
                return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); });
            },
            "the text's property sheet again");
        show_page_by_keys(s, "Position");
        const Snapshot position = s.settle();
        const Widget* x = position.modal() ? position.modal()->by_cid(kPositionX) : nullptr;
        const Widget* y = position.modal() ? position.modal()->by_cid(kPositionY) : nullptr;
        ASSERT_TRUE(x && y) << position.describe();
        EXPECT_EQ((x->text + " " + y->text).toStdString(), "12.4 20.0");
        s.key("Escape");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "Escape to close the sheet");

        // The rectangle tool from the Draw menu: Enter places a rectangle and the tool stays in
        // force, its button pressed; Escape drops it, the Select button pressed again, and Enter
        // places nothing more.
        auto pressed = [](const Snapshot& n, unsigned command) {
            const Window* m = n.main();
            const Widget* b = m ? m->find([&](const Widget& w) {
                return w.button && static_cast<unsigned>(w.json["cmd"].toDouble()) == command;
            })
                                : nullptr;
            return b && b->checked;
        };
        s.key("d", {"Alt_L"});
        s.wait([](const Snapshot& n) { return n.popup() != nullptr; }, "the Draw menu");
        s.key("r");
        s.wait([](const Snapshot& n) { return !n.popup() && focus_in_view(n); }, "the rectangle tool chosen");
        const QImage no_rectangle = s.input().screen();
        s.key("Return");
        s.wait([&](const Snapshot&) { return s.input().screen() != no_rectangle; }, "Enter to place a rectangle");
        s.wait([&](const Snapshot& n) { return pressed(n, kRectangleTool) && !pressed(n, kSelectMode); },
               "the rectangle tool in force after placing");
        s.key("Escape");
        s.wait([&](const Snapshot& n) { return !pressed(n, kRectangleTool) && pressed(n, kSelectMode); },
               "Escape to drop the rectangle tool");
        s.key("Return");
        s.settle();

        s.key("s", {"Control_L"});
        s.wait([](const Snapshot& n) { return n.modal() && n.modal()->base == "QFileDialog" && n.modal()->active; },
               "the file dialog of Save");
        type_in_focus(s, QString::fromStdString(label_file.string()));
        s.key("Return");
        s.wait([&](const Snapshot& n) { return !n.modal() && fs::exists(label_file); }, "the label saved");
        // The file: the text where its X and Y were typed, and the one rectangle.
        int rectangles = 0;
        for (const SavedObject& o : read_label_objects(label_file)) {
            if (o.kind == 1) ++rectangles;
            if (o.kind != 3) continue;
            EXPECT_NEAR(o.left_mm, 12.35, 0.2) << "the typed X";
            EXPECT_NEAR(o.top_mm, 20.0, 0.2) << "the typed Y";
        }
        EXPECT_EQ(rectangles, 1);
        s.menu({"File", "Exit"});
        s.wait_exit(30s);
    });
    // Run again: the start-up wizard cancelled hides the tool box bar, the label opened shows it.
    if (HasFailure()) return;
    run_guarded(s, "keyboard_only_again", [&] {
        // The tool box bar, by its object list.
        auto tool_box_shown = [](const Snapshot& n) {
            const Window* m = n.main();
            return m && m->find([](const Widget& w) {
                if (!w.is("QListWidget")) return false;
                for (const Item& r : w.rows())
                    if (r.text == "Rectangle") return true;
                return false;
            });
        };
        s.start();
        cancel_startup_wizard(s);
        EXPECT_FALSE(tool_box_shown(s.settle())) << "the tool box bar without a label";
        s.menu({"File", "Open..."});
        s.answer_file_dialog(label_file);
        s.wait(
            [&](const Snapshot& n) {
                const Window* m = n.main();
                return !n.modal() && m && m->find([](const Widget& w) { return w.is("QMdiSubWindow"); }) &&
                       tool_box_shown(n);
            },
            "the label and the tool box bar after the program ran again");
    });
}
