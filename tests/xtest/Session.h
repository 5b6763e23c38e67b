#pragma once
// The program under test and a person in front of it. The program runs on the X server of
// $DISPLAY (with a window manager) with the read-only observer preloaded; a Session reads what it
// shows through the observer and acts only through X input events (XInput). Positions come from
// the X server: each window's origin as X reports it, plus the widget's place in its window.
//
// Failures throw xtest::Failure with what was expected and what the screen showed; the fixtures
// turn them into test failures and keep a picture of the screen.
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/xtest/XInput.h"

namespace xtest {

using namespace std::chrono_literals;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An entry of an item view, tab bar or menu, in screen coordinates.
struct Item {
    QString text;
    QRect rect;
    bool enabled = true, selected = false, current = false, submenu = false, separator = false, checked = false;
    int row = -1, column = 0, depth = 0;
    unsigned cmd = 0;
};

struct Widget {
    double id = 0;
    QString cls, base, name, text;
    int cid = -1;
    int dialog_id = -1;
    bool enabled = false, focus = false, button = false, checkable = false, checked = false;
    QRect rect; // screen coordinates
    QJsonObject json;
    QPoint origin; // where its window is on the screen

    QPoint centre() const { return rect.center(); }
    // The text as shown: without mnemonic marks and accelerator texts.
    QString shown() const;
    bool is(const char* qt_class) const { return base == QLatin1String(qt_class); }
    std::vector<Item> rows() const;    // item views: the rows in view
    std::vector<Item> tabs() const;    // tab bars
    std::vector<Item> actions() const; // menu bars and menus
    QStringList items() const;         // combo boxes
    int index() const;                 // combo boxes and tab bars
    std::string describe() const;
};

struct Window : Widget {
    unsigned long win = 0;
    bool modal = false, popup = false, active = false;
    QPoint qt_origin;
    std::vector<Widget> widgets;

    const Widget* find(const std::function<bool(const Widget&)>& pred) const;
    const Widget* by_cid(int cid, const char* qt_class = nullptr) const;
    const Widget* by_text(const QString& shown, const char* qt_class = nullptr) const;
    std::vector<const Widget*> all(const std::function<bool(const Widget&)>& pred) const;
};

struct Snapshot {
    std::vector<Window> windows;
    double active_window = 0, active_modal = 0, active_popup = 0, focus = 0, mouse_grabber = 0;

    const Window* window(double id) const;
    const Window* main() const;  // the main window
    const Window* modal() const; // the active modal window
    const Window* popup() const; // the active popup (menu, drop-down list)
    const Window* top() const;   // the popup, else the modal window, else the active window
    const Widget* widget(double id) const;
    const Window* window_of(double widget_id) const;
    std::string describe() const;
};

// A label laid out on the screen: the white label area of the active view.
struct LabelOnScreen {
    QRect rect;
    double px_per_mm_x = 0, px_per_mm_y = 0;
    QPoint at(double x_mm, double y_mm) const;
};

class Session {
public:
    // `work` holds the program's home, settings and log; it is kept across program starts.
    explicit Session(std::filesystem::path work);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The print server the program uses from its next start (CUPS_SERVER); none by default, so its
    // only printer is "PDF file".
    void use_print_server(const std::string& address) { print_server_ = address; }
    void start(const std::vector<std::string>& args = {});
    bool running();
    // Waits for the program to end by itself; its exit status, or nullopt on timeout.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    void kill_program();
    std::string log() const;
    const std::filesystem::path& work() const { return work_; }
    XInput& input() { return input_; }

    // What the screen shows; while a modal dialog is up, the main window without its widgets.
    Snapshot snap();
    // Polls until `until` holds for a snapshot (a new snapshot every few tens of milliseconds).
    Snapshot wait(const std::function<bool(const Snapshot&)>& until, const std::string& what,
                  std::chrono::milliseconds timeout = 30s);
    // Waits until the top window stays where it is and nothing is pressed: the window manager has
    // placed it and the program has laid it out.
    Snapshot settle(std::chrono::milliseconds timeout = 30s);
    // The main window once it is shown and the screen has settled; `what` names the wait.
    Window main_window(const std::string& what);
    // The widget a click at `p` goes to: the program's window X finds on top there, then the
    // child Qt routes the event to. 0 when no window of the program is there.
    double widget_under(QPoint p, const Snapshot& s);
    std::map<double, int> clicks();

    // A click as a person makes it: the widget must be the one under its centre; the pointer
    // moves there, presses, holds and releases.
    void click(const Widget& w);
    void click_at(QPoint p) { input_.click(p); }
    void double_click(const Widget& w);
    // A click that Qt must deliver as clicked (checked by the observer's count).
    void click_button(const Widget& button);
    // The main window's menu: {"File", "New"} by the texts shown.
    void menu(const std::vector<QString>& path);
    // The entry of the open popup menu with that text.
    void choose_in_popup(const QString& text);
    // Opens a combo box with the mouse and picks the item with the mouse.
    void choose(const Widget& combo, const QString& item);
    // Opens the drop-down list of `combo` with a click at `at` and waits for it. A program stalled
    // by a loaded machine may take the release of that click as a press held on the item under
    // it, and close the list at once with nothing changed: a person clicks again, and so does
    // this, once (counted in retries()).
    Snapshot open_list(const Widget& combo, QPoint at, const std::string& what);
    // Waits until the open list can take a click (Qt takes none in the first double-click
    // interval after it opened, and then only once its loop has run again), as a person aims.
    void aim_in_list();
    // Clicks an item of the open list until `taken` holds; a click the stalled program dropped
    // (the list still open, nothing taken) is given once more, counted.
    Snapshot click_in_list(QPoint at, const std::function<bool(const Snapshot&)>& taken, const std::string& what);
    // Clicks given again after the program was too slow to take them.
    int retries() const { return retries_; }
    // Clicks into an edit, selects what it holds and types the text.
    void type_into(const Widget& edit, const QString& text);
    void key(const std::string& keysym, std::initializer_list<const char*> modifiers = {}) {
        input_.key(keysym, modifiers);
    }
    // Answers a file dialog by typing the path into its name box and pressing Enter.
    void answer_file_dialog(const std::filesystem::path& path);
    // The label of a view (the viewport widget; 0 for the view on top), found on the screen: the
    // white area of its viewport.
    LabelOnScreen label_on_screen(double width_mm, double height_mm, double viewport = 0);
    // The viewports of the label views, in the order the main window lists them.
    std::vector<Widget> viewports();
    // The viewport of the view on top (the one under its own middle); 0 when none is.
    double top_viewport();

    // Keeps a picture of the screen beside the program's log (for failure reports).
    std::filesystem::path save_screen(const std::string& name);

private:
    QJsonObject ask(const std::string& request, std::chrono::milliseconds timeout = 30s);
    void connect_observer();

    std::filesystem::path work_;
    XInput input_;
    pid_t pid_ = -1;
    int socket_ = -1;
    int status_ = 0;
    int retries_ = 0;
    std::string print_server_;
};

// Runs a test body against a session: a Failure becomes a test failure with the screen kept.
void run_guarded(Session& session, const std::string& name, const std::function<void()>& body);

// The folder where failure pictures and logs go (the build's xtest-output, or $ZELMARK_XTEST_OUT).
std::filesystem::path output_folder();

} // namespace xtest
