/*
 * Turns what a person does in the program into clicks and keys on a Session and gives back what
 * the screen showed. The steps share one pattern: wait for a window, let it settle, look a control
 * up by id, class or text, act on it, then wait for the visible effect. Where a needed control is
 * absent, a Failure says what was expected. Larger steps chain smaller ones: open_database_kind
 * goes through new_label, draw, open_properties, show_tab and database_kind in that order. Nothing
 * is remembered here between calls, so a step relies on the window that the one before it left
 * open.
 */
#include "tests/xtest/Steps.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace xtest {

namespace {

// Gives 0 for a missing widget and also for text that is no number, so a 0 in a Sheet does not
// prove that the page showed one.
double number(const Widget* w) { return w ? w->text.toDouble() : 0; }

// Matches on the id alone, whatever the widget's class, unlike the lookups in new_label that also
// name a class.
bool has_page_control(const Window& w, int cid) { return w.by_cid(cid) != nullptr; }

// The changed part of the screen around `at`: 4-pixel blocks that changed, joined across gaps of
// up to one block (bars and spaces, a text and its handles), from the changed block nearest `at`.
// Another object losing its selection handles lies further away and stays out.
QRect changed_near(const QImage& before, const QImage& after, const QRect& area, QPoint at) {
    constexpr int kBlock = 4;
    // The extra column and row hold the pixels left over by the division: an area 10 pixels wide
    // gets 10 / 4 + 1 = 3 columns.
    const int cols = area.width() / kBlock + 1, rows = area.height() / kBlock + 1;
    std::vector<char> changed(static_cast<std::size_t>(cols * rows), 0);
    // The area is in the coordinates of both images and has to lie inside them, since
    // QImage::pixel has no defined result outside. With area.left() at 100, a change at x = 109
    // marks column 9 / 4 = 2.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed[static_cast<std::size_t>((y - area.top()) / kBlock * cols + (x - area.left()) / kBlock)] = 1;
    int start = -1;
    long best = -1;
    // The distance is squared and measured from a block's top left corner, which is enough to rank
    // the blocks. On a tie the first one in row order stays, as only a smaller distance replaces
    // it.
    for (int i = 0; i < cols * rows; ++i)
        if (changed[static_cast<std::size_t>(i)]) {
            const long dx = area.left() + (i % cols) * kBlock - at.x(), dy = area.top() + (i / cols) * kBlock - at.y();
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                start = i;
            }
        }
    // No pixel changed: the null rectangle lets draw report that nothing appeared.
    if (start < 0) return {};
    QRect out;
    std::vector<int> todo{start};
    // A block is 0 when unchanged, 1 when changed and 2 once it has been queued. Marking it as it
    // is queued, not as it is taken out, keeps it from being queued twice and so ends the fill.
    changed[static_cast<std::size_t>(start)] = 2;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int cx = i % cols, cy = i / cols;
        out |= QRect(area.left() + cx * kBlock, area.top() + cy * kBlock, kBlock, kBlock);
        // Looking two blocks away bridges one unchanged block: changed columns 5 and 7 join over
        // 6, while 5 and 8 stay apart.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                char& c = changed[static_cast<std::size_t>(ny * cols + nx)];
                if (c == 1) {
                    c = 2;
                    todo.push_back(ny * cols + nx);
                }
            }
    }
    // The last column and row of blocks can reach past the area (3 blocks cover 12 pixels of a
    // width of 10), so the surplus is cut off.
    return out & area;
}

} // namespace

// The window is looked up again after settling, because it can close between the wait and the
// settled snapshot. It is returned by value: callers keep this Window for as long as they use the
// Widget pointers found in it. Any active modal window satisfies the wait, so `what` only words
// the failure and callers check the controls themselves.
Window modal_window(Session& s, const std::string& what) {
    s.wait([](const Snapshot& n) { return n.modal() && n.modal()->active; }, what);
    const Snapshot n = s.settle();
    if (!n.modal()) throw Failure(what + " closed again");
    return *n.modal();
}

Window titled_window(Session& s, const QString& title) {
    // The pointer leads into the snapshot passed in, so it is used only while that snapshot lives.
    // The same search serves the wait and the settled snapshot after it.
    auto find = [&](const Snapshot& n) -> const Window* {
        for (const Window& w : n.windows)
            if (w.text == title && w.active) return &w;
        return nullptr;
    };
    s.wait([&](const Snapshot& n) { return find(n) != nullptr; }, "the window \"" + title.toStdString() + "\"");
    const Snapshot n = s.settle();
    if (!find(n)) throw Failure("the window \"" + title.toStdString() + "\" went away");
    return *find(n);
}

// Looks only at the modal window that is on top now. A caller that expects another dialog to take
// its place has to wait for that one first, as bind_text_to_field does between its two clicks on
// OK.
void press(Session& s, const QString& text) {
    const Window w = modal_window(s, "a dialog with the button " + text.toStdString());
    const Widget* b = w.find([&](const Widget& c) { return c.button && c.shown() == text; });
    if (!b) throw Failure("the dialog has no button " + text.toStdString() + ":\n" + s.snap().describe());
    // A disabled button is reported apart from a missing one, since a click on it would have no
    // effect and the failure would only show up later as a timeout.
    if (!b->enabled) throw Failure("the button " + b->describe() + " is disabled");
    s.click_button(*b);
}

void press(Session& s, int cid) {
    const Window w = modal_window(s, "a dialog with the button #" + std::to_string(cid));
    const Widget* b = w.by_cid(cid);
    // Other widgets carry control ids too, so a match has to be a button before it is clicked.
    if (!b || !b->button)
        throw Failure("the dialog has no button #" + std::to_string(cid) + ":\n" + s.snap().describe());
    if (!b->enabled) throw Failure("the button " + b->describe() + " is disabled");
    s.click_button(*b);
}

// The result is a copy of the control as it was at this moment. After a click or typing, call this
// again to see the new text or state.
Widget control(Session& s, int cid, const char* qt_class) {
    const Window w = modal_window(s, "a dialog with the control #" + std::to_string(cid));
    const Widget* c = w.by_cid(cid, qt_class);
    if (!c) throw Failure("the dialog has no control #" + std::to_string(cid) + ":\n" + s.snap().describe());
    return *c;
}

void cancel_startup_wizard(Session& s) {
    const Window w = modal_window(s, "the start-up wizard");
    // The Next button is what tells a wizard from another dialog here. Without this check, Cancel
    // could go to an unrelated window.
    if (!w.by_cid(kNext)) throw Failure("the first window is not the start-up wizard:\n" + s.snap().describe());
    press(s, kCancel);
    s.wait([](const Snapshot& n) { return !n.modal() && n.main(); }, "the main window after the start-up wizard");
}

// Each page is recognized by a control id that it holds, not by its place in the sequence, so an
// unknown page is passed with Next. The Sheet keeps its zeros and empty texts for pages that did
// not come up.
Sheet new_label(Session& s) {
    s.menu({"File", "New"});
    Sheet sheet;
    bool finished = false;
    // The limit makes a wizard that never ends fail instead of looping for ever.
    for (int page = 0; page < 14 && !finished; ++page) {
        const Window w = modal_window(s, "the new-label wizard");
        if (const Widget* list = w.by_cid(1112, "QListWidget")) {
            // The printer page: the row that is "PDF file" itself, not the default's marked row.
            const std::vector<Item> rows = list->rows();
            auto it = std::find_if(rows.begin(), rows.end(), [](const Item& r) { return r.text == "PDF file"; });
            if (it == rows.end()) throw Failure("the printer list has no \"PDF file\": " + list->describe());
            // The wait below looks the list up by id in every new snapshot, because `list` belongs
            // to the copy taken before the click and its rows never change.
            if (!it->selected) {
                s.click_at(it->rect.center());
                s.wait(
                    [&](const Snapshot& n) {
                        const Widget* l = n.widget(list->id);
                        if (!l) return false;
                        for (const Item& r : l->rows())
                            if (r.text == "PDF file") return r.selected;
                        return false;
                    },
                    "\"PDF file\" to be chosen");
            }
            sheet.printer = "PDF file";
        } else if (const Widget* paper = w.by_cid(1440, "QComboBox")) {
            if (paper->text != "A4") s.choose(*paper, "A4");
            sheet.paper = "A4";
        } else if (has_page_control(w, 1710)) {
            // The margins are only read: the sheet takes over what the wizard proposes for the
            // paper chosen before. The label size and gaps further down are handled the same way.
            sheet.top_mm = number(w.by_cid(1710));
            sheet.left_mm = number(w.by_cid(1116));
        } else if (const Widget* rows = w.by_cid(1712, "QLineEdit")) {
            if (rows->text != "5") s.type_into(*rows, "5");
            const Widget* columns = w.by_cid(1713, "QLineEdit");
            if (columns && columns->text != "2") s.type_into(*columns, "2");
            // `w` still holds the texts from before the typing, so the page is read again. The
            // Sheet then records what the fields really show, not the 5 and 2 that were typed.
            const Window again = modal_window(s, "the rows and columns page");
            sheet.rows = static_cast<int>(number(again.by_cid(1712)));
            sheet.columns = static_cast<int>(number(again.by_cid(1713)));
        } else if (has_page_control(w, 1720)) {
            sheet.width_mm = number(w.by_cid(1720));
            sheet.height_mm = number(w.by_cid(1721));
            sheet.hgap_mm = number(w.by_cid(1724));
            sheet.vgap_mm = number(w.by_cid(1725));
        }
        // Both buttons come from the page as it was when it appeared, before anything was filled
        // in, so one of them has to be enabled from the start.
        const Widget* next = w.by_cid(kNext);
        const Widget* finish = w.by_cid(kFinish);
        const double id = w.id;
        // Next goes before Finish, so that later pages are still visited and their values read
        // even if Finish is already enabled. The database wizard steps below do the opposite. The
        // change of page is not awaited here; modal_window settles the screen at the top of the
        // loop.
        if (next && next->enabled) {
            s.click_button(*next);
        } else if (finish && finish->enabled) {
            s.click_button(*finish);
            s.wait([&](const Snapshot& n) { return !n.window(id); }, "the new-label wizard to close");
            finished = true;
        } else {
            throw Failure("the wizard page has neither Next nor Finish enabled:\n" + s.snap().describe());
        }
    }
    if (!finished) throw Failure("the new-label wizard did not reach its end");
    // The wizard's closing is not enough: the label counts as open once the main window holds an
    // MDI child window and nothing modal is left.
    s.wait(
        [](const Snapshot& n) {
            const Window* m = n.main();
            return !n.modal() && m && m->find([](const Widget& w) { return w.is("QMdiSubWindow"); });
        },
        "the new label's window");
    return sheet;
}

QRect draw(Session& s, const std::vector<QString>& menu_path, QPoint at, const QRect& label, std::optional<QPoint> to) {
    // Taken before the menu opens, so that neither the menu nor the new object is in the picture
    // that the later one is compared with.
    const QImage before = s.input().screen();
    s.menu(menu_path);
    // An open menu could cover the point and take the click meant for the label.
    s.wait([](const Snapshot& n) { return !n.popup(); }, "the menu to close");
    const Snapshot n = s.settle();
    const double under = s.widget_under(at, n);
    const Widget* w = n.widget(under);
    // Qt gives this name to the viewport of its scroll areas. A point on a tool bar or a dialog
    // fails here, before a click there can do something else.
    if (!w || w->name != "qt_scrollarea_viewport")
        throw Failure("the point for the new object is not on the label view but on " +
                      (w ? w->describe() : std::string("nothing")));
    if (to) s.input().drag(at, *to);
    else s.click_at(at);
    // The tool stays on after a click: the Select tool again, so the next click selects.
    const Window main = s.main_window("the main window after the new object");
    const Widget* select = main.find([](const Widget& b) { return b.is("QToolButton") && b.text == "Select"; });
    if (!select) throw Failure("the tool bar has no Select tool");
    s.click(*select);
    // The second picture has to wait for the repaint, or the object could be missing from it or
    // half drawn. The tool bar has changed as well by now, but only pixels inside `label` are
    // compared.
    s.settle();
    const QImage after = s.input().screen();
    const QRect changed = changed_near(before, after, label, at);
    if (changed.isEmpty()) throw Failure("nothing new appeared on the label");
    return changed;
}

Window open_properties(Session& s, QPoint on_object) {
    s.settle();
    s.input().double_click(on_object);
    // The tab bar tells the property sheet from a message box or another dialog that the
    // double-click might bring up.
    s.wait(
        [](const Snapshot& n) { return n.modal() && n.modal()->find([](const Widget& w) { return w.is("QTabBar"); }); },
        "the property sheet");
    return modal_window(s, "the property sheet");
}

Window show_tab(Session& s, const QString& tab) {
    const Window sheet = modal_window(s, "the property sheet");
    const Widget* bar = sheet.find([](const Widget& w) { return w.is("QTabBar"); });
    if (!bar) throw Failure("the sheet has no tabs");
    // Tab texts can hold the "&" of a mnemonic, so it is removed first: "Data&source" matches
    // "Datasource".
    for (const Item& t : bar->tabs())
        if (QString(t.text).remove('&') == tab) {
            if (s.widget_under(t.rect.center(), s.snap()) != bar->id)
                throw Failure("the tab " + tab.toStdString() + " is covered");
            s.click_at(t.rect.center());
            // Success is judged by the text of the bar's current tab. The index is checked first
            // because Qt uses -1 for no current tab, which must not reach the array.
            s.wait(
                [&](const Snapshot& n) {
                    const Widget* b = n.widget(bar->id);
                    return b && b->index() >= 0 &&
                           QString(b->tabs()[static_cast<std::size_t>(b->index())].text).remove('&') == tab;
                },
                "the page " + tab.toStdString());
            // The controls change with the page, so callers need this new copy and not the `sheet`
            // from before the click.
            return modal_window(s, "the property sheet");
        }
    throw Failure("the sheet has no tab " + tab.toStdString());
}

std::string answer_message(Session& s, const std::string& what) {
    // The snapshot that met the condition is kept, so the text and the id are read from the very
    // box that was waited for, before OK makes it go away.
    const Snapshot shown =
        s.wait([](const Snapshot& n) { return n.modal() && n.modal()->base == "QMessageBox"; }, what);
    const Widget* text = shown.modal()->find([](const Widget& w) { return w.name == "qt_msgbox_label"; });
    if (!text) throw Failure(what + " shows no text:\n" + shown.describe());
    std::string out = text->text.toStdString();
    const double id = shown.modal()->id;
    press(s, "OK");
    s.wait([&](const Snapshot& n) { return !n.window(id); }, what + " to close");
    return out;
}

// The order matters: the wizard is reached from the Datasource page, and database_kind looks there
// for the "Database setup" button once the source is a database field. The rectangle from draw
// shows where the text really landed, so its centre is a sure place for the double-click.
Window open_database_kind(Session& s, const QString& kind, const std::string& page) {
    enum { kSourceKind = 1428 }; // data page: the kind of the one source
    const Sheet sheet = new_label(s);
    const LabelOnScreen label = s.label_on_screen(sheet.width_mm, sheet.height_mm);
    const QRect text = draw(s, {"Draw", "Text"}, label.at(22, 6), label.rect);
    open_properties(s, text.center());
    show_tab(s, "Datasource");
    s.choose(control(s, kSourceKind, "QComboBox"), "Database field");
    return database_kind(s, kind, page);
}

// `view` has to come from a current snapshot, since the click goes to the rectangle stored in it.
// Texts are compared whole; with duplicates the first row is both the one clicked and the one
// checked afterwards.
void click_row(Session& s, const Widget& view, const QString& row) {
    const std::vector<Item> rows = view.rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Item& r) { return r.text == row; });
    if (it == rows.end()) throw Failure("no row \"" + row.toStdString() + "\" in " + view.describe());
    s.click_at(it->rect.center());
    s.wait(
        [&](const Snapshot& n) {
            const Widget* v = n.widget(view.id);
            if (!v) return false;
            for (const Item& r : v->rows())
                if (r.text == row) return r.selected || r.current;
            return false;
        },
        "\"" + row.toStdString() + "\" to be chosen");
}

Window database_kind(Session& s, const QString& kind, const std::string& page) {
    enum {
        kDatabaseSetup = 1220, // data page: "Database setup"
        kKinds = 1443,         // database wizard: the list of database kinds
    };
    // Each of the next three tests skips a step that is already behind: the data page needs
    // "Database setup", the Database set dialog needs "Add", and a wizard not yet on its list of
    // kinds needs one Next.
    if (modal_window(s, "the data page or the Database set dialog").by_cid(kDatabaseSetup)) press(s, kDatabaseSetup);
    Window w = modal_window(s, "the database wizard");
    if (!w.by_cid(kNext)) press(s, "Add");
    w = modal_window(s, "the database wizard");
    if (!w.by_cid(kKinds)) press(s, kNext);
    w = modal_window(s, "the database wizard");
    // The pointer leads into `w`, so `w` must not be assigned again before click_row is done.
    const Widget* kinds = w.by_cid(kKinds);
    if (!kinds) throw Failure("the wizard shows no kinds:\n" + s.snap().describe());
    click_row(s, *kinds, kind);
    press(s, kNext);
    return modal_window(s, page);
}

void add_table_and_finish(Session& s, const QString& table) {
    enum {
        kAvailable = 1357, // table page: the tables of the source
        kAddTable = 1264,  // table page: "Add"
        kChosen = 1439,    // table page: the tables chosen
    };
    const Window w = modal_window(s, "the table page");
    const Widget* tables = w.by_cid(kAvailable);
    if (!tables) throw Failure("the table page lists no tables:\n" + s.snap().describe());
    click_row(s, *tables, table);
    press(s, kAddTable);
    // Exactly one row is expected, so the list of chosen tables has to be empty when this step
    // begins.
    s.wait(
        [&](const Snapshot& n) {
            const Window* top = n.modal();
            const Widget* chosen = top ? top->by_cid(kChosen) : nullptr;
            return chosen && chosen->rows().size() == 1;
        },
        "the table " + table.toStdString() + " to be chosen");
    // Finish has to be enabled on the table page or on one of the two pages after it. It is tried
    // before Next, so the wizard closes at the first chance.
    for (int page = 0; page < 3; ++page) {
        const Window now = modal_window(s, "the database wizard");
        const Widget* finish = now.by_cid(kFinish);
        if (finish && finish->enabled) {
            const double id = now.id;
            s.click_button(*finish);
            s.wait([&](const Snapshot& n) { return !n.window(id); }, "the database wizard to close");
            return;
        }
        press(s, kNext);
    }
    throw Failure("the database wizard did not reach Finish:\n" + s.snap().describe());
}

std::string bind_text_to_field(Session& s, const QString& field) {
    enum {
        kField = 1218,      // data page: the field
        kFirstValue = 1219, // data page: the field's first value
    };
    press(s, "OK");
    // modal_window alone would be content with the Database set dialog while it is still closing,
    // so the tab bar is waited for.
    s.wait(
        [](const Snapshot& n) { return n.modal() && n.modal()->find([](const Widget& x) { return x.is("QTabBar"); }); },
        "the property sheet again");
    const Widget fields = control(s, kField, "QComboBox");
    // The fields are listed as "<table>_<field>".
    QString entry;
    // The last entry that fits is kept, so the field's name has to be unique as an ending: "Name"
    // fits both "people_Name" and "people_First_Name".
    for (const QString& item : fields.items())
        if (item.endsWith("_" + field)) entry = item;
    if (entry.isEmpty())
        throw Failure("the field box offers no " + field.toStdString() + ": " +
                      fields.items().join(", ").toStdString());
    s.choose(fields, entry);
    // Fetched only after the choice, since the value belongs to the chosen field, and before OK
    // closes the sheet that shows it.
    std::string first = control(s, kFirstValue).text.toStdString();
    press(s, "OK");
    s.wait([](const Snapshot& n) { return !n.modal(); }, "the property sheet to close");
    return first;
}

void wait_for_printed_file(Session& s, const std::filesystem::path& file) {
    using namespace std::chrono_literals;
    std::uintmax_t size = 0;
    // `size` lives outside the lambda and carries the last size from one look to the next. With
    // sizes 0, 4096, 9000 and 9000 the fourth look succeeds; an empty file never does. A file
    // already at this path would pass as well, so callers need a new path.
    s.wait(
        [&](const Snapshot& n) {
            if (n.modal() || !std::filesystem::exists(file)) return false;
            const std::uintmax_t now = std::filesystem::file_size(file);
            const bool same = now > 0 && now == size;
            size = now;
            return same;
        },
        "the PDF file " + file.string(), 120s);
}

void print_to_pdf(Session& s, const std::filesystem::path& pdf) {
    s.menu({"File", "Print..."});
    const Window dialog = modal_window(s, "the Print dialog");
    const Widget* printer = dialog.by_cid(1018, "QComboBox");
    // The printer is only checked, not chosen: it was set when new_label made the sheet. With a
    // real printer, no file dialog would follow.
    if (!printer || printer->text != "PDF file") throw Failure("the Print dialog does not print to \"PDF file\"");
    press(s, "Print");
    s.answer_file_dialog(pdf);
    wait_for_printed_file(s, pdf);
}

void save_label(Session& s, const std::filesystem::path& file) {
    // A file that does not exist yet gets the default time, which differs from the time of the
    // file once it is written.
    const auto before =
        std::filesystem::exists(file) ? std::filesystem::last_write_time(file) : std::filesystem::file_time_type{};
    s.menu({"File", "Save"});
    // Save ends in one of two ways: a file dialog opens for a label without a name, or the file is
    // written at once. In the second case `file` has to be the label's own path, or its time never
    // changes.
    s.wait(
        [&](const Snapshot& n) {
            if (n.modal() && n.modal()->base == "QFileDialog") return true;
            return !n.modal() && std::filesystem::exists(file) && std::filesystem::last_write_time(file) != before;
        },
        "the label to be saved");
    // The first wait leaves a dialog open only if it is the file dialog, so any modal window here
    // is the one to answer.
    if (const Snapshot n = s.snap(); n.modal()) s.answer_file_dialog(file);
    s.wait(
        [&](const Snapshot& n) {
            return !n.modal() && std::filesystem::exists(file) && std::filesystem::last_write_time(file) != before;
        },
        "the label file " + file.string());
}

void add_csv_database(Session& s, const std::filesystem::path& csv) {
    Window w = modal_window(s, "the database wizard");
    if (!w.by_cid(kNext)) press(s, "Add");
    w = modal_window(s, "the database wizard");
    if (!w.by_cid(kNext)) throw Failure("\"Add\" did not open the database wizard:\n" + s.snap().describe());
    // The page is recognized by its controls, so the walk can begin on any of them. A page that
    // fits no branch is passed with Next.
    for (int page = 0; page < 8; ++page) {
        w = modal_window(s, "the database wizard");
        if (const Widget* kinds = w.by_cid(1443)) {
            click_row(s, *kinds, "Text file");
        } else if (const Widget* file = w.by_cid(1256, "QLineEdit")) {
            s.type_into(*file, QString::fromStdString(csv.string()));
        } else if (const Widget* delimiter = w.by_cid(1260, "QComboBox")) {
            if (delimiter->text != "Comma") s.choose(*delimiter, "Comma");
        } else if (const Widget* yes = w.by_cid(1257, "QRadioButton")) {
            if (!yes->checked) s.click(*yes);
            s.wait([&](const Snapshot& n) { return n.widget(yes->id) && n.widget(yes->id)->checked; },
                   "\"Yes\" for the field names in the first row");
        }
        // Read again because filling in the page can change which buttons are enabled; the
        // pointers found above are no longer valid after this line.
        w = modal_window(s, "the database wizard");
        const Widget* next = w.by_cid(kNext);
        const Widget* finish = w.by_cid(kFinish);
        // Finish is taken as soon as it is enabled, so pages that could still follow are left out.
        if (finish && finish->enabled) {
            const double id = w.id;
            s.click_button(*finish);
            s.wait([&](const Snapshot& n) { return !n.window(id); }, "the database wizard to close");
            return;
        }
        if (!next || !next->enabled)
            throw Failure("the wizard page has neither Next nor Finish:\n" + s.snap().describe());
        press(s, kNext);
    }
    throw Failure("the database wizard did not reach its end");
}

} // namespace xtest
