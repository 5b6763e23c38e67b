/*
 * Walks through the program's dialogs, operates their buttons and drop-down lists, and throws a
 * Failure when something is covered, misplaced or without effect. page_at does the main work: it
 * checks a page, then passes its buttons to button and its boxes to list. A dialog opened by a
 * click goes to nested, which sweeps it through wizard, tabs or page_at and then dismisses it.
 * pages_done_ and dialogs_seen_ remember what has been swept and so end the recursion when dialogs
 * lead back to each other. Windows and widgets are followed by id from click to click, as pointers
 * are good for one snapshot only.
 */
#include "tests/xtest/Sweep.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "tests/xtest/Steps.h"

namespace xtest {

namespace {

// For these classes page_at only checks that the buttons can be reached and clicks none of them.
// Message boxes are included, yet their texts still go through the language check.
bool qt_own(const Window& w) {
    return w.base == "QFileDialog" || w.base == "QColorDialog" || w.base == "QMessageBox" || w.base == "QPrintDialog" ||
           w.base == "QPageSetupDialog" || w.base == "QInputDialog";
}

// Buttons that share id, text and class count as one, so only the first of them is clicked. A
// button whose text changes gets a new key and is clicked again.
std::string button_key(const Widget& b) {
    return std::to_string(b.cid) + ":" + b.shown().toStdString() + ":" + b.cls.toStdString();
}

// A point a person aims at: the middle of a button, the middle of a drop-down box's visible line.
QPoint aim(const Widget& w) {
    // The rectangle can be taller than the visible line: for a height of 200 the point lies 12
    // pixels below the top, for a height of 20 it lies 10 below.
    if (w.is("QComboBox")) return QPoint(w.rect.center().x(), w.rect.top() + std::min(w.rect.height(), 24) / 2);
    return w.centre();
}

// Chinese, Japanese and Korean characters, their punctuation and full-width forms.
bool has_cjk(const QString& text) {
    // Whole code points are needed for the last range: in UTF-16 a character from 0x20000 up is a
    // pair of surrogates, and neither half would match.
    for (char32_t c : text.toUcs4())
        if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000)
            return true;
    return false;
}

} // namespace

// Tells which buttons end or leave the page. page_at does not click them, as the rest of the page
// would then go unswept; wizard, close_with and dismiss use them on purpose.
bool Sweep::leaves(const Widget& b) {
    if (b.cid == 1 || b.cid == 2 || b.cid == kBack || b.cid == kNext || b.cid == kFinish || b.cid == kCancel ||
        b.cid == kCloseBox)
        return true;
    static const QStringList closing{"OK", "Cancel", "Close", "Finish", "Yes", "No", "Continue", "Print"};
    // The text counts only for push buttons, so a radio button called "Yes" is still swept.
    return b.is("QPushButton") && closing.contains(b.shown());
}

// Two snapshots with the same key count as the same page. page_at uses this to skip pages already
// swept, and wizard uses it to see whether Back and Next changed the page, so whatever tells two
// pages apart has to be part of the key.
std::string Sweep::page_key(const Window& w) const {
    std::ostringstream k;
    k << w.dialog_id << "|" << w.text.toStdString() << "|" << w.cls.toStdString();
    std::vector<int> pages;
    for (const Widget& c : w.widgets)
        if (c.dialog_id >= 0) pages.push_back(c.dialog_id);
    // Sorting makes the key independent of the order in which the snapshot lists the widgets.
    std::sort(pages.begin(), pages.end());
    for (int p : pages) k << "|" << p;
    for (const Widget& c : w.widgets)
        if (c.is("QTabBar") && c.index() >= 0 && static_cast<std::size_t>(c.index()) < c.tabs().size())
            k << "|tab " << c.tabs()[static_cast<std::size_t>(c.index())].text.toStdString();
    // A page built for its object (a linear or a 2-D barcode) shows other controls.
    std::vector<int> controls;
    // Labels and edit fields add no control ids, so a changed value or message does not make a new
    // page. Ids 1443 and 1072 give ",1072,1443" in whichever order they come.
    for (const Widget& c : w.widgets)
        if (c.cid >= 0 && (c.button || c.is("QComboBox"))) controls.push_back(c.cid);
    std::sort(controls.begin(), controls.end());
    for (int c : controls) k << "," << c;
    return k.str();
}

// Serves the report and the failure texts only; pages are compared by page_key, so two pages may
// share a name.
std::string Sweep::page_name(const Window& w) const {
    QString name = w.text.isEmpty() ? w.cls : w.text;
    if (w.dialog_id >= 0 && w.text.isEmpty()) name += QString(" %1").arg(w.dialog_id);
    for (const Widget& c : w.widgets)
        if (c.is("QTabBar") && c.index() >= 0 && static_cast<std::size_t>(c.index()) < c.tabs().size())
            name += " [" + c.tabs()[static_cast<std::size_t>(c.index())].text.remove('&') + "]";
    // A wizard page is named by its first text.
    if (w.by_cid(kNext))
        for (const Widget& c : w.widgets)
            if (c.is("QLabel") && !c.shown().isEmpty() && c.cid != -1) {
                // Cut to 48 characters, so that a page with a long explanation still gives a short
                // line in the report.
                name += " \"" + c.shown().left(48) + "\"";
                break;
            }
    return name.toStdString();
}

void Sweep::page(const std::string& where) { page_at(where, 0); }

// With `window` at 0 the top modal window is swept, otherwise the window with that id. The path
// is: checks of the whole page, then the buttons one at a time, then the drop-down lists. `depth`
// is passed on so that nested can stop going deeper.
void Sweep::page_at(const std::string& where, int depth, double window) {
    Snapshot n = s_.settle();
    const Window* w = window ? n.window(window) : n.modal();
    if (!w) throw Failure(where + ": no dialog to sweep");
    const double id = w->id;
    // The page is swept while it is the window that takes input: its own modal window, or the
    // modeless window over the modal one that opened it.
    const double modal = n.active_modal;
    auto takes_input = [&](const Snapshot& x) { return x.window(id) && x.active_modal == modal; };
    const std::string key = page_key(*w);
    // The page is still listed as met, but nothing on it is checked or clicked a second time.
    if (pages_done_.count(key)) {
        swept_.push_back(where + ": " + page_name(*w) + " (swept before)");
        return;
    }
    // Recorded before the first click: if a button leads back to this same page, the inner call
    // finds the key and returns instead of recursing.
    pages_done_.insert(key);
    swept_.push_back(where + ": " + page_name(*w));
    // The program must know where its window is: it opens drop-down lists and dialogs from there.
    if (w->qt_origin != w->origin)
        throw Failure(where + ": " + page_name(*w) + " is at " + std::to_string(w->origin.x()) + "," +
                      std::to_string(w->origin.y()) + " on the screen, but the program places it at " +
                      std::to_string(w->qt_origin.x()) + "," + std::to_string(w->qt_origin.y()));
    // A caption's "&" is a mnemonic: underlined, never shown.
    for (const Widget& c : w->widgets)
        if (!qt_own(*w) && c.is("QLabel") && c.text.contains('&') && c.json["buddy"].toDouble() == 0 &&
            !c.json["rich"].toBool())
            throw Failure(where + ": " + page_name(*w) + " shows the \"&\" of " + c.describe());
    // The English program speaks English: the title, captions, buttons, frames and tabs of its
    // dialogs and message boxes (the data they show aside) hold no Chinese.
    if (!qt_own(*w) || w->base == "QMessageBox") {
        if (has_cjk(w->text)) throw Failure(where + ": " + page_name(*w) + " has a Chinese title");
        for (const Widget& c : w->widgets) {
            if ((c.is("QLabel") || c.button || c.is("QGroupBox")) && has_cjk(c.text))
                throw Failure(where + ": " + page_name(*w) + " shows Chinese in " + c.describe());
            if (c.is("QTabBar"))
                for (const Item& t : c.tabs())
                    if (has_cjk(t.text))
                        throw Failure(where + ": " + page_name(*w) + " has the tab \"" + t.text.toStdString() + "\"");
        }
    }
    // Lives for this one call, while the key of the page outlives it in pages_done_.
    std::set<std::string> done;
    const bool own = !qt_own(*w);
    // A click can rebuild the page, so each round takes a new snapshot and picks one button from
    // it. The limit ends a page that keeps producing new button keys.
    for (int guard = 0; guard < 80; ++guard) {
        n = s_.snap();
        w = n.window(id);
        // The last button closed the window, which is a valid end and not a failure.
        if (!w) return;
        if (!takes_input(n)) {
            // A dialog that came up late, after its button's click had settled: swept and closed.
            if (!n.modal() || n.active_modal == modal) return;
            nested(modal, where + " > a dialog that opened late", depth + 1);
            continue;
        }
        // Buttons of 2 pixels or less in width or height offer nothing to aim at and are left out.
        std::vector<const Widget*> buttons = w->all([&](const Widget& b) {
            return b.button && b.enabled && !leaves(b) && !done.count(button_key(b)) && b.rect.width() > 2 &&
                   b.rect.height() > 2;
        });
        // Reading order, from top to bottom and then from left to right, keeps the sequence the
        // same from run to run: a button at y = 10, x = 200 comes before one at y = 11, x = 10.
        std::sort(buttons.begin(), buttons.end(), [](const Widget* a, const Widget* b) {
            return std::make_pair(a->rect.y(), a->rect.x()) < std::make_pair(b->rect.y(), b->rect.x());
        });
        if (buttons.empty()) break;
        const Widget b = *buttons.front();
        // Marked before the click, so a button is not tried again if its dialog is still here
        // afterwards.
        done.insert(button_key(b));
        if (!own) {
            // Qt's own dialogs: their buttons lie free; what they do is Qt's.
            const double under = s_.widget_under(b.centre(), n);
            if (under != b.id)
                throw Failure(where + ": " + b.describe() + " is covered by " +
                              (n.widget(under) ? n.widget(under)->describe() : std::string("something else")));
            ++buttons_;
            continue;
        }
        button(*w, b, where, depth);
    }
    // The drop-down lists of Qt's own dialogs are left alone, like their buttons.
    if (!own) return;
    n = s_.snap();
    w = n.window(id);
    if (!w) return;
    // Boxes are remembered by widget id. A page rebuilt after a choice can bring boxes with new
    // ids, which are swept too, up to the limit of 30 rounds.
    std::set<double> lists_done;
    for (int guard = 0; guard < 30; ++guard) {
        n = s_.snap();
        w = n.window(id);
        // takes_input also tests that the window exists, so `w` is not null below this line.
        if (!takes_input(n)) return;
        // list needs a second item to switch to, so boxes with fewer than two are skipped, as are
        // editable ones.
        const Widget* combo = w->find([&](const Widget& c) {
            return c.is("QComboBox") && c.enabled && !c.json["editable"].toBool() && !lists_done.count(c.id) &&
                   c.items().size() >= 2;
        });
        if (!combo) break;
        lists_done.insert(combo->id);
        list(*combo, where);
    }
}

// Clicks one button, deals with whatever it opens, and then puts a check box or radio button back
// where it was, so that the buttons after it meet the page in its earlier state.
void Sweep::button(const Window& w, const Widget& b, const std::string& where, int depth) {
    ++buttons_;
    const std::string what = where + ": " + b.describe();
    // Any window that is missing from this snapshot but present later was opened by the click.
    const Snapshot before = s_.snap();
    // The radio button chosen so far under the same parent, which Qt treats as one exclusive
    // group. It has to be found before the click takes the choice away from it.
    const Widget* prior_radio = nullptr;
    if (b.is("QRadioButton") && !b.checked)
        prior_radio = w.find([&](const Widget& r) {
            return r.is("QRadioButton") && r.checked && r.json["parent"].toDouble() == b.json["parent"].toDouble();
        });
    const Widget prior = prior_radio ? *prior_radio : Widget{};
    try {
        s_.click_button(b);
    } catch (const Failure& f) {
        // Adds the path of dialogs that led here, which the Session does not know.
        throw Failure(where + ": " + f.what());
    }
    Snapshot after = s_.settle();
    // A menu or a colour popup: seen, then closed with Escape.
    if (const Window* pop = after.popup()) {
        // The id is copied because `pop` points into `after`, which gets a new value below.
        const double pid = pop->id;
        s_.key("Escape");
        s_.wait([&](const Snapshot& n) { return !n.window(pid); }, "the popup of " + what + " to close");
        after = s_.settle();
    }
    if (!after.window(w.id)) return; // the button closed its dialog
    // A dialog the button opened (one that was not there before the click); closing it may open
    // the next one (a hint, then the settings it is about).
    for (int chain = 0; chain < 4 && after.modal() && !before.window(after.active_modal); ++chain) {
        nested(before.active_modal, where + " > " + b.shown().toStdString(), depth + 1);
        after = s_.settle();
    }
    if (!after.window(w.id)) return;
    // A window of its own beside the dialog (a modeless sheet): swept, then closed.
    for (const Window& other : after.windows)
        if (!before.window(other.id) && !other.popup && !other.modal && !other.is("QMainWindow")) {
            const std::string into = where + " > " + b.shown().toStdString();
            // A modeless window is remembered by its title alone, so a second one with the same
            // title is closed without a sweep.
            if (depth <= 3 && !dialogs_seen_.count(other.text.toStdString())) {
                dialogs_seen_.insert(other.text.toStdString());
                page_at(into, depth + 1, other.id);
            }
            dismiss(other.id);
            // The new snapshot replaces the windows that the loop runs over, so `other` is gone
            // and the loop has to stop here.
            after = s_.settle();
            break;
        }
    if (!b.checkable) return;
    const Widget* now = after.widget(b.id);
    if (!now) return;
    if (b.is("QCheckBox")) {
        if (now->checked == b.checked) throw Failure(what + ": the click did not change the check box");
        s_.click_button(*now);
        // The second click can also bring up a dialog, which then holds back the change; that ends
        // the wait as well, and the dialog is swept below.
        s_.wait(
            [&](const Snapshot& n) {
                if (n.modal() && !before.window(n.active_modal)) return true;
                return n.widget(b.id) && n.widget(b.id)->checked == b.checked;
            },
            what + " to change back");
        const Snapshot again = s_.settle();
        if (again.modal() && !before.window(again.active_modal))
            nested(before.active_modal, where + " > " + b.shown().toStdString(), depth + 1);
    } else if (b.is("QRadioButton")) {
        if (!now->checked) throw Failure(what + ": the click did not choose the radio button");
        // Without an earlier choice, or when that button has gone or is disabled, the new choice
        // stays.
        if (prior_radio && after.widget(prior.id) && after.widget(prior.id)->enabled) {
            s_.click_button(*after.widget(prior.id));
            s_.wait([&](const Snapshot& n) { return n.widget(prior.id) && n.widget(prior.id)->checked; },
                    where + ": " + prior.describe() + " to be chosen again");
            const Snapshot again = s_.settle();
            if (again.modal() && !before.window(again.active_modal))
                nested(before.active_modal, where + " > " + prior.shown().toStdString(), depth + 1);
        }
    }
}

// Tries both ways to use a drop-down box: another item is taken with the mouse, then the keys go
// back to the first choice. The box needs at least two items, which page_at makes sure of.
void Sweep::list(const Widget& combo, const std::string& where) {
    ++lists_;
    const std::string what = where + ": the drop-down list " + combo.describe();
    const QStringList items = combo.items();
    const int orig = combo.index();
    // Any item other than the current one will do: from item 3 the target is 0, from item 0 it is
    // 1.
    const int target = orig == 0 ? 1 : 0;
    double owner = 0;
    {
        const Snapshot n = s_.snap();
        // The modal window at the start. If another one is on top later, the choice brought up a
        // message.
        owner = n.active_modal;
        const double under = s_.widget_under(aim(combo), n);
        if (under != combo.id)
            throw Failure(what + " is covered by " +
                          (n.widget(under) ? n.widget(under)->describe() : std::string("nothing")));
    }
    // The mouse: open the list at its box, take another item.
    Snapshot n = s_.open_list(combo, aim(combo), what);
    const Window* pop = n.popup();
    // The list may open above or below the box, so it only has to touch the box grown by 40 pixels
    // on each side.
    if (!pop->rect.intersects(combo.rect.adjusted(-40, -40, 40, 40)))
        throw Failure(what + " opened at " + std::to_string(pop->rect.x()) + "," + std::to_string(pop->rect.y()) +
                      ", away from its box");
    const Widget* view = pop->find([](const Widget& w) { return w.json.contains("rows"); });
    if (!view) throw Failure(what + ": the open list shows no items");
    s_.aim_in_list();
    const std::vector<Item> rows = view->rows();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Item& r) { return r.row == target; });
    // The item's middle has to lie inside the popup, otherwise the click would land outside the
    // list.
    if (row == rows.end() || !pop->rect.contains(row->rect.center()))
        throw Failure(what + ": item " + std::to_string(target) + " is not in view");
    s_.click_in_list(
        row->rect.center(),
        [&](const Snapshot& x) {
            // The popup has to be gone first. After that there are three valid ends: the box no
            // longer exists, it shows the target, or a message came up.
            if (x.popup()) return false;
            const Widget* c = x.widget(combo.id);
            return !c || c->index() == target || x.active_modal != owner;
        },
        what + " to take \"" + items[target].toStdString() + "\" from the mouse");
    n = s_.settle();
    // A message about the choice: seen and closed.
    if (n.modal() && n.active_modal != owner) {
        dismiss(n.active_modal);
        n = s_.settle();
    }
    const Widget* c = n.widget(combo.id);
    if (!c || !c->enabled) return; // the page was built again for the new choice
    if (c->index() != target) throw Failure(what + " did not take the item chosen with the mouse");
    // The keys: the box has the focus and steps back to where it was.
    s_.wait([&](const Snapshot& x) { return x.focus == combo.id; }, what + " to have the keyboard focus");
    // The sign gives the direction: back from item 0 to item 3 takes three times Down, back from
    // item 1 to item 0 takes one Up.
    const int steps = orig - target;
    for (int i = 0; i < std::abs(steps); ++i) s_.key(steps > 0 ? "Down" : "Up");
    s_.wait(
        [&](const Snapshot& x) {
            const Widget* k = x.widget(combo.id);
            return !k || k->index() == orig || x.active_modal != owner;
        },
        what + " to go back to \"" + items[orig].toStdString() + "\" with the keys");
    n = s_.settle();
    // Going back can bring up a message too; it is closed so that the next box is free.
    if (n.modal() && n.active_modal != owner) dismiss(n.active_modal);
}

// Sweeps the dialog that came up over `parent`, the modal window from before the click, and closes
// it. If nothing new is on top, it does nothing.
void Sweep::nested(double parent, const std::string& where, int depth) {
    const Snapshot n = s_.settle();
    const Window* m = n.modal();
    if (!m || m->id == parent) return;
    const double id = m->id;
    // The contents are left out, unlike in page_key: a dialog that opens again with other controls
    // is still the same dialog and is only closed.
    const std::string identity =
        std::to_string(m->dialog_id) + "|" + m->text.toStdString() + "|" + m->base.toStdString();
    // wizard and tabs start their pages at depth 1 again, so it is dialogs_seen_ that finally ends
    // the recursion; the depth only keeps plain chains of dialogs short.
    if (depth <= 3 && !dialogs_seen_.count(identity)) {
        dialogs_seen_.insert(identity);
        if (m->by_cid(kNext)) wizard(where);
        else if (m->find([](const Widget& w) { return w.is("QTabBar"); }) && !qt_own(*m)) tabs(where);
        else page_at(where, depth);
    } else {
        swept_.push_back(where + ": " + page_name(*m) + " (again)");
    }
    // Done for a dialog seen before as well, since the page below cannot take input until it is
    // gone. If the sweep has already closed it, dismiss returns at once.
    dismiss(id);
    s_.wait([&](const Snapshot& x) { return !x.window(id); }, where + ": the dialog to close");
}

// Sweeps a wizard page by page until Next is disabled, the wizard closes or a message stops it.
// The wizard can still be open on return; nested dismisses it, other callers have to close it
// themselves.
void Sweep::wizard(const std::string& where, const PageFill& fill) {
    bool first = true;
    for (int guard = 0; guard < 24; ++guard) {
        Snapshot n = s_.settle();
        const Window* w = n.modal();
        if (!w) return;
        const double id = w->id;
        const std::string key = page_key(*w);
        page_at(where, 1);
        n = s_.settle();
        w = n.window(id);
        // The sweep of the page closed the wizard or left another window on top, so there is no
        // page to go on from.
        if (!w || n.active_modal != id) return;
        const Widget* back = w->by_cid(kBack);
        // From the second page on, Back and then Next have to lead to the same page again, with
        // page_key as the measure. The first page has nothing to go back to.
        if (!first && back && back->enabled) {
            s_.click_button(*back);
            s_.wait([&](const Snapshot& x) { return x.window(id) && page_key(*x.window(id)) != key; },
                    where + ": Back to leave the page");
            press(s_, kNext);
            s_.wait([&](const Snapshot& x) { return x.window(id) && page_key(*x.window(id)) == key; },
                    where + ": Next to come back to the page");
            n = s_.settle();
            w = n.window(id);
            if (!w) throw Failure(where + ": the wizard closed on coming back to its page:\n" + n.describe());
        }
        first = false;
        // Runs after the sweep and the way back, so that neither can disturb what it enters, and
        // before Next, which may need the entries to be enabled. The window it gets belongs to the
        // old snapshot, hence the new one afterwards.
        if (fill) {
            fill(*w);
            n = s_.settle();
            w = n.window(id);
            if (!w) return;
        }
        const Widget* next = w->by_cid(kNext);
        if (!next || !next->enabled) return;
        s_.click_button(*next);
        // Next ends the wizard, shows another page, or opens a window of its own over it. The
        // wizard may be in none of these states for a moment (not the modal window, and no
        // other modal window shown yet): that is waited out.
        n = s_.wait(
            [&](const Snapshot& x) {
                const Window* now = x.window(id);
                if (!now) return true;
                if (x.active_modal == id) return page_key(*now) != key;
                return x.modal() != nullptr;
            },
            where + ": Next to show the next page or a window of its own");
        if (n.window(id) && n.active_modal != id) {
            // The page wants something first (a message says what): the walk ends here.
            swept_.push_back(where + ": Next asks first: " + page_name(*n.modal()));
            dismiss(n.active_modal);
            return;
        }
    }
}

// Shows the tabs of the top sheet in turn and sweeps the page behind each. The bar is followed by
// its id, as each page swept leaves the earlier snapshots out of date.
void Sweep::tabs(const std::string& where) {
    const Snapshot n = s_.settle();
    const Window* w = n.modal();
    if (!w) throw Failure(where + ": no sheet");
    const double id = w->id;
    const Widget* bar = w->find([](const Widget& c) { return c.is("QTabBar"); });
    if (!bar) {
        page_at(where, 1);
        return;
    }
    const double bar_id = bar->id;
    const std::size_t count = bar->tabs().size();
    for (std::size_t i = 0; i < count; ++i) {
        const Snapshot x = s_.settle();
        const Widget* b = x.widget(bar_id);
        if (!b || x.active_modal != id) return;
        const std::vector<Item> tabs = b->tabs();
        // The tabs are read anew in each round, since sweeping a page can leave fewer of them than
        // were counted at the start.
        if (i >= tabs.size()) break;
        if (!tabs[i].enabled || tabs[i].rect.isEmpty()) continue;
        // The tab already showing, often the first, needs no click and no wait.
        if (b->index() != static_cast<int>(i)) {
            if (s_.widget_under(tabs[i].rect.center(), x) != bar_id)
                throw Failure(where + ": the tab " + tabs[i].text.toStdString() + " is covered");
            s_.click_at(tabs[i].rect.center());
            s_.wait(
                [&](const Snapshot& y) { return y.widget(bar_id) && y.widget(bar_id)->index() == static_cast<int>(i); },
                where + ": the tab " + tabs[i].text.toStdString() + " to show");
        }
        page_at(where, 1);
    }
}

// A `cid` of 0 or more decides and `text` is then ignored; a negative one selects by text. Unlike
// dismiss, it clicks just this one button and fails if the dialog stays open.
void Sweep::close_with(const QString& text, int cid) {
    const Snapshot n = s_.settle();
    const Window* w = n.modal();
    if (!w) throw Failure("no dialog to close");
    const double id = w->id;
    const Widget* b =
        cid >= 0 ? w->by_cid(cid) : w->find([&](const Widget& c) { return c.button && c.shown() == text; });
    if (!b) throw Failure("the dialog has no button " + (cid >= 0 ? "#" + std::to_string(cid) : text.toStdString()));
    ++buttons_;
    s_.click_button(*b);
    s_.wait([&](const Snapshot& x) { return !x.window(id); }, b->describe() + " to close its dialog");
}

// Closes the window by whatever means works: on the first attempt a button, on the next three
// Escape, with 10 seconds for each. A window that is already gone counts as closed.
void Sweep::dismiss(double id) {
    for (int attempt = 0, on_top = 0; attempt < 4; ++attempt) {
        const Snapshot n = s_.settle();
        const Window* w = n.window(id);
        if (!w) return;
        if (w->modal && n.active_modal != id && n.modal() && on_top++ < 4) {
            dismiss(n.active_modal); // a dialog on top of it first; this one still gets its button
            // Takes back the loop's own step, so closing a dialog on top uses up no attempt: 0
            // becomes -1 and then 0 again, and this window still gets its button. `on_top` limits
            // this to four times.
            --attempt;
            continue;
        }
        const Widget* b = nullptr;
        // The first text in this order with an enabled button wins, so Cancel is preferred and OK
        // comes last, where the dialog offers no other way out.
        if (attempt == 0)
            for (const char* t : {"Cancel", "Close", "No", "OK"})
                if (!b) b = w->find([&](const Widget& c) { return c.button && c.enabled && c.shown() == t; });
        if (b) {
            s_.click_button(*b);
        } else {
            s_.key("Escape");
        }
        // A timeout is no failure yet: the click may have brought up a question, which the next
        // round finds on top and closes first.
        try {
            s_.wait([&](const Snapshot& x) { return !x.window(id); }, "a dialog to close", std::chrono::seconds(10));
            return;
        } catch (const Failure&) {}
    }
    throw Failure("a dialog does not close with Cancel or Escape:\n" + s_.snap().describe());
}

} // namespace xtest
