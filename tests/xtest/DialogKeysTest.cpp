// What a person does with the keys and the messages of the dialogs, on the real program:
// - serialized labels without a counter: Print and Print Preview give their message and then the
//   Print dialog, where the count is changed, and the job goes on;
// - the database wizard and the new-label wizard: Enter presses the page's default button (Next,
//   Finish on the last page, drawn as the default), Escape cancels;
// - the data page's captions are mnemonics: Alt and the underlined letter move to their control;
// - text typed on the data page stays when "<<Advance" and "Basic>>" change its view;
// - the Menu key and Shift+F10 open the context menu a right click opens, wherever there is one
//   (the label view, the tool box's object list, component tree and data-source tree), and a
//   choice in it acts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/common/LiveTest.h"
#include "tests/common/PdfPages.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/ControlIds.h"
#include "tests/xtest/Session.h"
#include "tests/xtest/Steps.h"

using namespace xtest;
namespace fs = std::filesystem;

namespace {

enum {
    kSerializedEdit = 1003, // Print dialog: "Number of Serialized Labels"
    kClose = 1627,          // Print dialog: "Close"
    kSourceCaption = 1481,  // data page: "&Source:"
    kDelimiter = 1260,      // database wizard: the delimiter
    kFirstRow = 1257,       // database wizard: field names in the first row
    kMode = 1198,           // data page: "<<Advance" / "Basic>>"
};

// The message box that shows `text`, answered with OK.
void answer_message_saying(Session& s, const QString& text) {
    const Snapshot n =
        s.wait([](const Snapshot& x) { return x.modal() && x.modal()->base == "QMessageBox" && x.modal()->active; },
               "the message \"" + text.toStdString() + "\"");
    if (!n.modal()->find([&](const Widget& w) { return w.is("QLabel") && w.text == text; }))
        throw Failure("the message box does not say \"" + text.toStdString() + "\":\n" + n.describe());
    press(s, "OK");
}

const Widget* focused(const Snapshot& n) { return n.widget(n.focus); }

// The top modal window's control `cid` has the keyboard focus (or a child of it does).
bool has_focus(const Snapshot& n, int cid) {
    const Widget* f = focused(n);
    for (int up = 0; f && up < 3; ++up, f = n.widget(f->json["parent"].toDouble()))
        if (f->cid == cid) return true;
    return false;
}

// A key, then a wait until the focus is on control `cid`.
void key_to(Session& s, const std::string& key, std::initializer_list<const char*> modifiers, int cid,
            const std::string& what) {
    s.settle();
    s.key(key, modifiers);
    s.wait([&](const Snapshot& n) { return has_focus(n, cid); }, what);
}

// The wizard's page: a control of it is there, and the wizard's Next.
Window wizard_page(Session& s, int cid, const std::string& what) {
    auto shown = [&](const Snapshot& n) {
        const Window* m = n.modal();
        return m && m->by_cid(cid) && m->by_cid(kNext);
    };
    s.wait(shown, what);
    const Snapshot n = s.settle();
    if (!shown(n)) throw Failure(what + " went away again; the screen shows:\n" + n.describe());
    return *n.modal();
}

// The page the new-label wizard shows: the dialog id of its page in view.
int shown_page(const Window& wizard) {
    for (const Widget& c : wizard.widgets)
        if (c.dialog_id >= 0) return c.dialog_id;
    return -1;
}

// A new label with a text, its property sheet on the data page.
void data_page_of_a_new_text(Session& s) {
    s.start();
    cancel_startup_wizard(s);
    const Sheet sheet = new_label(s);
    const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
    const QRect text = draw(s, {"Draw", "Text"}, label.at(20, 8), label.rect);
    open_properties(s, text.center());
    show_tab(s, "Datasource");
}

// A key (with modifiers) opens a context menu; `entry` is chosen in it with the mouse.
void menu_by_key(Session& s, const std::string& key, std::initializer_list<const char*> modifiers,
                 const QString& entry) {
    s.settle();
    s.key(key, modifiers);
    s.choose_in_popup(entry);
    s.wait([](const Snapshot& n) { return !n.popup(); }, "the context menu to close");
}

// The property sheet (a modal window with tabs), closed with Escape.
void escape_property_sheet(Session& s, const std::string& what) {
    s.wait(
        [](const Snapshot& n) { return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); }); },
        what);
    s.settle();
    s.key("Escape");
    s.wait([](const Snapshot& n) { return !n.modal(); }, what + " to close");
}

// The visible item view of the main window of that class with a row of that text.
const Widget* item_view(const Snapshot& n, const char* qt_class, const QString& row) {
    const Window* m = n.main();
    if (!m) return nullptr;
    return m->find([&](const Widget& w) {
        if (!w.is(qt_class)) return false;
        for (const Item& r : w.rows())
            if (r.text == row) return true;
        return false;
    });
}

// Where the tool box is: the widget around its object list, its first page.
QRect tool_box(Session& s) {
    const Snapshot n = s.settle();
    const Widget* objects = item_view(n, "QListWidget", "Rectangle");
    const Widget* box = objects ? n.widget(objects->json["parent"].toDouble()) : nullptr;
    if (!box) throw Failure("the main window shows no tool box:\n" + n.describe());
    return box->rect;
}

// The tool box's page with an item view of that class showing a row of that text, shown by a
// click on its tab (the tabs run down the right edge of the tool box, one for each of its four
// pages, the object list first); the view once it is shown.
Widget tool_box_page(Session& s, const QRect& box, int tab, const char* qt_class, const QString& row) {
    s.settle();
    const int height = (box.height() - 12) / 4;
    s.click_at(QPoint(box.right() - 12, box.top() + 6 + tab * height + height / 2));
    const Snapshot shown = s.wait([&](const Snapshot& x) { return item_view(x, qt_class, row) != nullptr; },
                                  "the tool box page with \"" + row.toStdString() + "\"");
    return *item_view(shown, qt_class, row);
}

// The row of an item view with that text; its place on the screen.
QPoint row_of(const Widget& view, const QString& text) {
    for (const Item& r : view.rows())
        if (r.text == text) return r.rect.center();
    throw Failure("no row \"" + text.toStdString() + "\" in " + view.describe());
}

class DialogKeys : public ::testing::Test {
protected:
    testsupport::TempDir work;
};

} // namespace

TEST_F(DialogKeys, SerializedLabelsWithoutACounterLeadToThePrintDialogWhereTheCountIsChanged) {
    if (std::system("command -v pdfinfo >/dev/null") != 0)
        ZM_LIVE_UNAVAILABLE("pdfinfo is not installed (package poppler-utils)");
    Session s(work.path());
    const fs::path pdf = s.work() / "files" / "serialized.pdf";
    run_guarded(s, "serialized_count", [&] {
        s.start();
        cancel_startup_wizard(s);
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        draw(s, {"Draw", "Text"}, label.at(20, 8), label.rect);

        // Three serialized labels, set in the Print dialog and kept with Close.
        s.menu({"File", "Print..."});
        s.type_into(control(s, kSerializedEdit, "QLineEdit"), "3");
        press(s, kClose);
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the Print dialog to close");

        // Preview: the message, then the dialog with the count; with 1 the preview shows.
        s.menu({"File", "Print Preview"});
        answer_message_saying(s, "No date source is seris");
        Widget count = control(s, kSerializedEdit, "QLineEdit");
        EXPECT_EQ(count.text, "3");
        s.type_into(count, "1");
        press(s, kClose);
        s.wait(
            [](const Snapshot& n) {
                return !n.modal() && n.main() &&
                       n.main()->find([](const Widget& w) { return w.name == "CPrint_PreView"; });
            },
            "the preview");
        const Window main = s.main_window("the preview in the main window");
        const Widget* close = main.find([](const Widget& w) { return w.button && w.shown() == "Close"; });
        if (!close) throw Failure("the preview has no Close button");
        s.click_button(*close);
        s.wait(
            [](const Snapshot& n) {
                return n.main() && !n.main()->find([](const Widget& w) { return w.name == "CPrint_PreView"; });
            },
            "the preview to close");

        // Print with two serialized labels: the message, the dialog again; left at 2, Print
        // checks again and says so; with 1 it prints.
        s.menu({"File", "Print..."});
        s.type_into(control(s, kSerializedEdit, "QLineEdit"), "2");
        press(s, kClose);
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the Print dialog to close");
        s.menu({"File", "Print..."});
        answer_message_saying(s, "No date source is seris");
        EXPECT_EQ(control(s, kSerializedEdit, "QLineEdit").text, "2");
        press(s, "Print");
        answer_message_saying(s, "No date source is seris");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "no dialog after the second message");
        s.menu({"File", "Print..."});
        answer_message_saying(s, "No date source is seris");
        s.type_into(control(s, kSerializedEdit, "QLineEdit"), "1");
        press(s, "Print");
        s.answer_file_dialog(pdf);
        wait_for_printed_file(s, pdf);
    });
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(testsupport::render_pages(pdf, 50).size(), 1u);
}

TEST_F(DialogKeys, TheDataPageCaptionsAreMnemonics) {
    Session s(work.path());
    run_guarded(s, "data_page_mnemonics", [&] {
        data_page_of_a_new_text(s);
        // The captions show no "&": Alt and the letter go to the control each names.
        {
            const Window page = modal_window(s, "the data page");
            const Widget* caption = page.by_cid(kSourceCaption, "QLabel");
            if (!caption) throw Failure("the data page has no \"Source:\" caption");
            EXPECT_NE(caption->json["buddy"].toDouble(), 0) << caption->describe();
        }
        s.click(control(s, kScreenData, "QLineEdit"));
        key_to(s, "s", {"Alt_L"}, kSourceKind, "Alt+S to reach the source box");
        s.choose(control(s, kSourceKind, "QComboBox"), "Database field");
        key_to(s, "f", {"Alt_L"}, kFieldName, "Alt+F to reach the field box");
        key_to(s, "a", {"Alt_L"}, kSampleData, "Alt+A to reach the sample data");
        press(s, "Cancel");
    });
}

TEST_F(DialogKeys, TheDatabaseWizardTakesEnterAndEscape) {
    Session s(work.path());
    const fs::path csv = s.work() / "files" / "keys.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Name,Code\nZoë,A1\nØresund,B2\n";
    }
    run_guarded(s, "wizard_keys", [&] {
        data_page_of_a_new_text(s);
        s.choose(control(s, kSourceKind, "QComboBox"), "Database field");

        // The wizard: Enter on the welcome page is Next, Escape on the next page cancels.
        press(s, kDatabaseSetup);
        Window w = wizard_page(s, kNext, "the database wizard");
        const double wizard = w.id;
        EXPECT_TRUE(w.by_cid(kNext)->json["default"].toBool()) << "Next is the default button";
        s.key("Return");
        w = wizard_page(s, kKinds, "the kinds page after Enter");
        s.key("Escape");
        s.wait([&](const Snapshot& n) { return !n.window(wizard); }, "Escape to cancel the wizard");

        // Again, this time to its end with Enter alone after each choice: from the data page, or
        // from the Database set dialog that the first wizard may have left open.
        {
            const Window under = modal_window(s, "the dialog under the wizard");
            if (under.by_cid(kDatabaseSetup)) press(s, kDatabaseSetup);
            else press(s, "Add");
            const Snapshot n = s.wait(
                [](const Snapshot& x) {
                    const Window* m = x.modal();
                    return m && (m->by_cid(kNext) || m->by_text("Add", "QPushButton"));
                },
                "the database wizard or the Database set dialog");
            if (!n.modal()->by_cid(kNext)) press(s, "Add");
        }
        w = wizard_page(s, kNext, "the database wizard again");
        const double again = w.id;
        s.key("Return");
        w = wizard_page(s, kKinds, "the kinds page");
        for (const Item& r : w.by_cid(kKinds)->rows())
            if (r.text == "Text file") s.click_at(r.rect.center());
        s.wait(
            [&](const Snapshot& n) {
                const Window* m = n.modal();
                const Widget* k = m ? m->by_cid(kKinds) : nullptr;
                if (!k) return false;
                for (const Item& r : k->rows())
                    if (r.text == "Text file") return r.selected || r.current;
                return false;
            },
            "\"Text file\" to be chosen");
        s.key("Return");
        w = wizard_page(s, kTextFile, "the text file page");
        s.type_into(control(s, kTextFile, "QLineEdit"), QString::fromStdString(csv.string()));
        s.key("Return"); // in the path's box
        w = wizard_page(s, kDelimiter, "the delimiter page");
        if (w.by_cid(kDelimiter)->text != "Comma") s.choose(*w.by_cid(kDelimiter), "Comma");
        s.key("Return");
        w = wizard_page(s, kFirstRow, "the first-row page");
        // The last page: Finish is the default button, Next is not.
        if (!w.by_cid(kFinish)) throw Failure("the last page shows no Finish:\n" + s.snap().describe());
        EXPECT_TRUE(w.by_cid(kFinish)->json["default"].toBool()) << w.by_cid(kFinish)->describe();
        EXPECT_FALSE(w.by_cid(kNext)->json["default"].toBool()) << w.by_cid(kNext)->describe();
        const Widget* yes = w.by_cid(kFirstRow, "QRadioButton");
        if (yes && !yes->checked) s.click(*yes);
        s.key("Return");
        s.wait([&](const Snapshot& n) { return !n.window(again); }, "Enter to finish the wizard");
        // The Database set dialog shows the new database; its OK leads back to the data page.
        if (!modal_window(s, "the dialog under the wizard").by_cid(kFieldName)) press(s, "OK");
        s.wait(
            [](const Snapshot& n) {
                const Window* m = n.modal();
                const Widget* f = m ? m->by_cid(kFieldName, "QComboBox") : nullptr;
                return f && f->items().size() >= 2;
            },
            "the fields of the new database on the data page");
        press(s, "Cancel");
    });
}

TEST_F(DialogKeys, TheNewLabelWizardTakesEnterAndEscape) {
    Session s(work.path());
    run_guarded(s, "new_label_wizard_keys", [&] {
        s.start();
        // At start: Escape cancels the start-up wizard; the main window stays without a label.
        const Window first = wizard_page(s, kNext, "the start-up wizard");
        EXPECT_TRUE(first.by_cid(kNext)->json["default"].toBool()) << "Next is the default button";
        s.key("Escape");
        s.wait([&](const Snapshot& n) { return !n.window(first.id) && !n.modal() && n.main(); },
               "Escape to cancel the start-up wizard");

        // File > New, then Enter alone on every page: Next while it is offered, then Finish.
        s.menu({"File", "New"});
        const double wizard = wizard_page(s, kNext, "the new-label wizard").id;
        std::vector<int> road;
        for (int guard = 0; guard < 16; ++guard) {
            const Snapshot n = s.settle();
            const Window* w = n.window(wizard);
            if (!w) break;
            const int page = shown_page(*w);
            road.push_back(page);
            const Widget* next = w->by_cid(kNext);
            const Widget* button = next && next->enabled ? next : w->by_cid(kFinish);
            if (!button) throw Failure("the wizard shows neither Next nor Finish:\n" + n.describe());
            EXPECT_TRUE(button->json["default"].toBool()) << button->describe() << " on page " << page;
            s.key("Return");
            s.wait(
                [&](const Snapshot& x) {
                    const Window* now = x.window(wizard);
                    return !now || (x.active_modal == wizard && shown_page(*now) != page);
                },
                "Enter to leave the page " + std::to_string(page));
        }
        EXPECT_EQ(road, (std::vector<int>{152, 153, 154, 156, 159, 443, 444, 441, 442, 157}));
        s.wait(
            [](const Snapshot& n) {
                const Window* m = n.main();
                return !n.modal() && m && m->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
            },
            "the new label's window after Enter on the last page");
    });
}

TEST_F(DialogKeys, TextTypedOnTheDataPageStaysWhenItsViewChanges) {
    Session s(work.path());
    run_guarded(s, "data_page_views", [&] {
        data_page_of_a_new_text(s);
        auto value_is = [&](const QString& text, const std::string& what) {
            s.wait(
                [&](const Snapshot& n) {
                    const Window* m = n.modal();
                    const Widget* e = m ? m->by_cid(kScreenData, "QLineEdit") : nullptr;
                    return e && e->text == text;
                },
                what);
        };
        // Typed in the basic view, then "<<Advance": the substring, its editor and the total.
        s.type_into(control(s, kScreenData, "QLineEdit"), "typed in basic");
        press(s, kMode);
        value_is("typed in basic", "the typed text in the advanced view");
        const Window advanced = modal_window(s, "the advanced view");
        const Widget* total = advanced.by_cid(kTotal, "QLineEdit");
        const Widget* list = advanced.by_cid(kSubstrings);
        if (!total || !list) throw Failure("the advanced view has no total or no substrings:\n" + s.snap().describe());
        EXPECT_EQ(total->text, "typed in basic");
        ASSERT_EQ(list->rows().size(), 1u);
        EXPECT_EQ(list->rows()[0].text, "typed in basic");
        // Typed in the advanced view, then "Basic>>"; OK keeps it.
        s.type_into(control(s, kScreenData, "QLineEdit"), "typed in advanced");
        press(s, kMode);
        value_is("typed in advanced", "the typed text in the basic view");
        EXPECT_EQ(control(s, kMode).shown(), "<<Advance");
        press(s, "OK");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
    });
}

TEST_F(DialogKeys, TheMenuKeyAndShiftF10OpenTheContextMenus) {
    Session s(work.path());
    run_guarded(s, "context_menu_keys", [&] {
        // The program's folder holds its components' folder, as an installed program's does.
        fs::create_directories(s.work() / "home" / "Components");
        s.start();
        cancel_startup_wizard(s);
        const Sheet sheet = new_label(s);
        const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
        const QRect text = draw(s, {"Draw", "Text"}, label.at(20, 8), label.rect);

        // The label view: the selected text's menu by the Menu key, the label's by Shift+F10.
        s.click_at(text.center());
        menu_by_key(s, "Menu", {}, "Property");
        escape_property_sheet(s, "the text's property sheet from the Menu key");
        s.click_at(label.at(sheet.width_mm - 5, sheet.height_mm - 5));
        menu_by_key(s, "F10", {"Shift_L"}, "Page Setup");
        s.wait([](const Snapshot& n) { return n.modal() != nullptr; }, "the label setup from Shift+F10");
        s.settle();
        s.key("Escape");
        s.wait([](const Snapshot& n) { return !n.modal(); }, "the label setup to close");

        // The tool box, shown with the new label. The object list: "Property" of the current
        // kind opens its default object's sheet.
        s.wait([](const Snapshot& n) { return !n.popup() && item_view(n, "QListWidget", "Rectangle"); },
               "the tool box");
        const QRect box = tool_box(s);
        const Widget objects = tool_box_page(s, box, 0, "QListWidget", "Rectangle");
        s.click_at(row_of(objects, "text"));
        menu_by_key(s, "F10", {"Shift_L"}, "Property");
        escape_property_sheet(s, "the default text's property sheet from Shift+F10");

        // The component tree: "New folder" under the current item, by the Menu key.
        const Widget components = tool_box_page(s, box, 1, "QTreeWidget", "Components");
        const std::size_t rows = components.rows().size();
        s.click_at(components.rows().front().rect.center());
        menu_by_key(s, "Menu", {}, "New folder");
        s.wait(
            [&](const Snapshot& n) {
                const Widget* t = n.widget(components.id);
                return t && t->rows().size() > rows;
            },
            "a new folder in the component tree");
        s.key("Return");

        // The data-source tree: "Database Setup" on "Database" opens the database wizard, by
        // Shift+F10 and again by the Menu key.
        const Widget kinds = tool_box_page(s, box, 2, "QTreeWidget", "Database");
        s.click_at(row_of(kinds, "Database"));
        for (const char* key : {"F10", "Menu"}) {
            if (std::string(key) == "F10") menu_by_key(s, key, {"Shift_L"}, "Database Setup");
            else menu_by_key(s, key, {}, "Database Setup");
            const Window wizard = modal_window(s, "the Database set dialog");
            s.key("Escape");
            s.wait([&](const Snapshot& n) { return !n.window(wizard.id); }, "the database wizard to close");
            for (int i = 0; i < 3 && s.snap().modal(); ++i) {
                s.settle();
                s.key("Escape");
            }
            s.wait([](const Snapshot& n) { return !n.modal(); }, "no dialog left after Database Setup");
        }
    });
}
