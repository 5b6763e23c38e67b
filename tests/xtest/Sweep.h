#pragma once
// The dialog sweep: every enabled visible button of a dialog page must be the widget under its
// own centre, and a press-hold-release on it must do what the button does (Qt delivers clicked; a
// check box changes and changes back, a radio button is chosen and the first one chosen again; a
// button that opens a dialog opens it, and that dialog is swept in turn and closed). Every
// drop-down list opens at its box, takes an item from the mouse and goes back with the keys.
#include <QString>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/xtest/Session.h"

namespace xtest {

class Sweep {
public:
    explicit Sweep(Session& s) : s_(s) {}

    // Sweeps the page the top modal window shows now (its buttons and drop-down lists), except
    // the buttons that leave it (OK, Cancel, Close, the wizard's buttons, the close box): those
    // are the caller's to press. Dialogs that buttons open are swept and closed on the way.
    void page(const std::string& where);
    // Sweeps a wizard from the page it shows: each page, Back and Next again on every page after
    // the first, Next to the end. `fill` gives a page what it needs before Next. Leaves the last
    // page showing (or the page whose Next asked for more).
    using PageFill = std::function<void(const Window&)>;
    void wizard(const std::string& where, const PageFill& fill = {});
    // Every page of a sheet with tabs (property sheet, Database set), each tab clicked in turn.
    void tabs(const std::string& where);
    // Presses a button that closes the top modal window and checks that it closes.
    void close_with(const QString& text_or_empty, int cid = -1);
    // Escape, then Cancel/Close/No/OK, until the window `id` is gone.
    void dismiss(double id);

    // What was swept: one line a dialog page.
    const std::vector<std::string>& swept() const { return swept_; }
    int buttons() const { return buttons_; }
    int lists() const { return lists_; }

    // Buttons left alone by page(): they leave the page.
    static bool leaves(const Widget& b);

private:
    void button(const Window& w, const Widget& b, const std::string& where, int depth);
    void list(const Widget& combo, const std::string& where);
    void nested(double parent, const std::string& where, int depth);
    void page_at(const std::string& where, int depth, double window = 0);
    std::string page_key(const Window& w) const;
    std::string page_name(const Window& w) const;

    Session& s_;
    std::vector<std::string> swept_;
    std::set<std::string> pages_done_;
    std::set<std::string> dialogs_seen_;
    int buttons_ = 0, lists_ = 0;
};

} // namespace xtest
