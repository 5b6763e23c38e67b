/*
 * Runs the program under test as a child process with an observer library preloaded, and drives it
 * with real X input. start() forks the program and connects to the observer's Unix socket; ask()
 * sends one request line and reads one line of JSON, which snap() turns into a Snapshot of windows
 * and widgets in screen coordinates. wait() and settle() poll snapshots, and most clicks first
 * check through widget_under() that the target is not covered. running() reaps the child and
 * clears the pid and the socket, so the other methods learn of its end there. Trouble is thrown as
 * Failure, which run_guarded() turns into a test failure with a screenshot and the log.
 */
#include "tests/xtest/Session.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; start() copies the environment from it.
extern char** environ;

namespace fs = std::filesystem;

namespace xtest {

namespace {

// The observer sends x, y, width and height relative to the window; `origin` moves them onto the
// screen. Anything but four numbers gives a null rectangle.
QRect rect_from(const QJsonValue& v, QPoint origin) {
    const QJsonArray a = v.toArray();
    if (a.size() != 4) return {};
    return QRect(a[0].toInt() + origin.x(), a[1].toInt() + origin.y(), a[2].toInt(), a[3].toInt());
}

std::vector<Item> items_from(const QJsonValue& v, QPoint origin) {
    std::vector<Item> out;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        Item i;
        i.text = o["text"].toString();
        i.rect = rect_from(o["rect"], origin);
        // An item that says nothing about it counts as enabled, whereas fill() takes a widget
        // without the field as disabled.
        i.enabled = o["enabled"].toBool(true);
        i.selected = o["selected"].toBool();
        // Either key marks the current item, so callers need not know which of the two a kind of
        // widget reports.
        i.current = o["current"].toBool() || o["active"].toBool();
        i.submenu = o["submenu"].toBool();
        i.separator = o["separator"].toBool();
        i.checked = o["checked"].toBool();
        i.row = o["row"].toInt(-1);
        i.column = o["column"].toInt();
        i.depth = o["depth"].toInt();
        // Read as a double because toInt() falls back to 0 for numbers above INT_MAX; a double
        // holds every 32-bit unsigned value exactly.
        i.cmd = static_cast<unsigned>(o["cmd"].toDouble());
        out.push_back(i);
    }
    return out;
}

// Serves windows and their children alike. The whole JSON object and the origin are kept because
// rows(), tabs(), actions() and items() parse their part only when asked, and the rectangles among
// them need the same shift.
void fill(Widget& w, const QJsonObject& o, QPoint origin) {
    w.json = o;
    w.origin = origin;
    w.id = o["id"].toDouble();
    w.cls = o["cls"].toString();
    w.base = o["base"].toString();
    w.name = o["name"].toString();
    w.text = o["text"].toString();
    // -1 stands for "has none", so that an id of 0 stays a real id; describe() prints only ids
    // from 0 up.
    w.cid = o.contains("cid") ? o["cid"].toInt() : -1;
    w.dialog_id = o.contains("dialog_id") ? o["dialog_id"].toInt() : -1;
    w.enabled = o["enabled"].toBool();
    w.focus = o["focus"].toBool();
    w.button = o["button"].toBool();
    w.checkable = o["checkable"].toBool();
    w.checked = o["checked"].toBool();
    w.rect = rect_from(o["rect"], origin);
}

// A text as a person reads it: "&File" is "File", "New\tCtrl+N" is "New".
QString plain(QString t) {
    t = t.section('\t', 0, 0);
    // A doubled ampersand is a literal one, so it is parked as \x01 while the single ones go:
    // "Save && &Quit" becomes "Save & Quit".
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace("\x01", "&");
    return t.trimmed();
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

QString Widget::shown() const { return plain(text); }
// Parsed anew on each call and returned by value: keep the vector itself for as long as a pointer
// or iterator into it is used.
std::vector<Item> Widget::rows() const { return items_from(json["rows"], origin); }
std::vector<Item> Widget::tabs() const { return items_from(json["tabs"], origin); }
std::vector<Item> Widget::actions() const { return items_from(json["actions"], origin); }
QStringList Widget::items() const {
    QStringList out;
    for (const QJsonValue& v : json["items"].toArray()) out << v.toString();
    return out;
}
int Widget::index() const { return json["index"].toInt(-1); }

std::string Widget::describe() const {
    std::ostringstream s;
    s << cls.toStdString();
    if (cid >= 0) s << " #" << cid;
    if (!text.isEmpty()) s << " \"" << text.left(40).toStdString() << "\"";
    if (!name.isEmpty()) s << " (" << name.toStdString() << ")";
    s << " at " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    if (!enabled) s << " disabled";
    return s.str();
}

// The first match in the observer's order. The pointer leads into this window's own list, so it is
// good only while the Window, or the Snapshot holding it, lives.
const Widget* Window::find(const std::function<bool(const Widget&)>& pred) const {
    for (const Widget& w : widgets)
        if (pred(w)) return &w;
    return nullptr;
}

std::vector<const Widget*> Window::all(const std::function<bool(const Widget&)>& pred) const {
    std::vector<const Widget*> out;
    for (const Widget& w : widgets)
        if (pred(w)) out.push_back(&w);
    return out;
}

// Without `qt_class` a widget of any class matches; with it, is() must accept the class too.
const Widget* Window::by_cid(int cid, const char* qt_class) const {
    return find([&](const Widget& w) { return w.cid == cid && (!qt_class || w.is(qt_class)); });
}

// Compares the text as shown, so a button labelled "&OK" is found by "OK".
const Widget* Window::by_text(const QString& shown, const char* qt_class) const {
    return find([&](const Widget& w) { return w.shown() == shown && (!qt_class || w.is(qt_class)); });
}

const Window* Snapshot::window(double id) const {
    for (const Window& w : windows)
        if (w.id == id) return &w;
    return nullptr;
}

const Window* Snapshot::main() const {
    for (const Window& w : windows)
        if (w.is("QMainWindow")) return &w;
    return nullptr;
}

// An id of 0 means no modal window. A non-zero id can still give null, because snap() leaves out
// windows that are not on the screen.
const Window* Snapshot::modal() const { return active_modal ? window(active_modal) : nullptr; }
const Window* Snapshot::popup() const { return active_popup ? window(active_popup) : nullptr; }

// A popup comes before a modal window, and that before the active one, since an open popup takes
// the mouse and keyboard first.
const Window* Snapshot::top() const {
    if (const Window* p = popup()) return p;
    if (const Window* m = modal()) return m;
    return active_window ? window(active_window) : nullptr;
}

// Windows carry ids of the same kind as their children, so an id from the focus or from
// widget_under() may name either.
const Widget* Snapshot::widget(double id) const {
    for (const Window& w : windows) {
        if (w.id == id) return &w;
        for (const Widget& c : w.widgets)
            if (c.id == id) return &c;
    }
    return nullptr;
}

const Window* Snapshot::window_of(double widget_id) const {
    for (const Window& w : windows) {
        if (w.id == widget_id) return &w;
        for (const Widget& c : w.widgets)
            if (c.id == widget_id) return &w;
    }
    return nullptr;
}

std::string Snapshot::describe() const {
    std::ostringstream s;
    for (const Window& w : windows) {
        s << (w.id == active_modal ? "[modal] " : "") << (w.id == active_popup ? "[popup] " : "") << w.describe()
          << (w.dialog_id >= 0 ? " dialog " + std::to_string(w.dialog_id) : "") << " (X window " << w.win;
        // Shown only when Qt's idea of the position differs from the X server's, as clicks are
        // aimed by the latter.
        if (w.qt_origin != w.origin) s << ", Qt places it at " << w.qt_origin.x() << "," << w.qt_origin.y();
        s << ")\n";
        // The main window gets its one line without its controls, which keeps failure messages
        // short.
        if (w.is("QMainWindow")) continue;
        for (const Widget& c : w.widgets)
            if (c.button || c.is("QComboBox") || c.is("QLineEdit") || c.is("QLabel"))
                s << "    " << c.describe() << (c.focus ? " [focus]" : "") << "\n";
    }
    return s.str();
}

// Rounds to the nearest pixel from the label's top-left corner: 10 mm at 3.78 pixels a millimetre
// is 37.8, so 38.
QPoint LabelOnScreen::at(double x_mm, double y_mm) const {
    return rect.topLeft() +
           QPoint(static_cast<int>(x_mm * px_per_mm_x + 0.5), static_cast<int>(y_mm * px_per_mm_y + 0.5));
}

fs::path output_folder() {
    const char* env = std::getenv("ZELMARK_XTEST_OUT");
    // An environment variable that is set but empty counts as unset and leaves the folder fixed at
    // build time.
    fs::path out = env && *env ? fs::path(env) : fs::path(ZM_XTEST_OUT);
    fs::create_directories(out);
    return out;
}

Session::Session(fs::path work) : work_(std::move(work)) {
    for (const char* d : {"home", "config", "data", "cache", "run", "files"}) fs::create_directories(work_ / d);
    // A runtime directory must be open to its owner alone; `replace` drops whatever the umask left
    // for group and others.
    fs::permissions(work_ / "run", fs::perms::owner_all, fs::perm_options::replace);
}

// Ends the program even when a test leaves early by an exception, so none outlives its Session.
Session::~Session() { kill_program(); }

void Session::start(const std::vector<std::string>& args) {
    if (running()) throw Failure("the program is already running");
    const fs::path sock = work_ / "observer.sock";
    // connect_observer() takes the socket file as the sign that the observer is up, so one left by
    // an earlier start must go first.
    fs::remove(sock);
    std::vector<std::string> env;
    // Copies the environment without the names that are set below, since getenv() would find an
    // inherited duplicate first. Some names are dropped for good: LC_ALL, for one, would override
    // the LANG given here.
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        // The program's own folders and display platform, never the test program's.
        static const char* replaced[] = {
            "ZELMARK_HOME",    "XDG_CONFIG_HOME",  "XDG_DATA_HOME",          "XDG_CACHE_HOME",
            "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",  "ZELMARK_XTEST_SOCKET",   "LD_PRELOAD",
            "CUPS_SERVER",     "ZELMARK_MESSAGES", "ZELMARK_EXIT_WHEN_IDLE", "LANG",
            "LC_ALL"};
        if (std::find_if(std::begin(replaced), std::end(replaced), [&](const char* r) { return key == r; }) ==
            std::end(replaced))
            env.push_back(kv);
    }
    std::string preload = ZM_XTEST_OBSERVER;
    // AddressSanitizer wants its runtime loaded before any other library, so it goes to the front
    // of the list.
    if (std::strlen(ZM_XTEST_ASAN_RUNTIME) > 0) preload = std::string(ZM_XTEST_ASAN_RUNTIME) + " " + preload;
    env.insert(env.end(),
               {"ZELMARK_HOME=" + (work_ / "home").string(), "XDG_CONFIG_HOME=" + (work_ / "config").string(),
                "XDG_DATA_HOME=" + (work_ / "data").string(), "XDG_CACHE_HOME=" + (work_ / "cache").string(),
                "XDG_RUNTIME_DIR=" + (work_ / "run").string(), "QT_QPA_PLATFORM=xcb",
                "ZELMARK_XTEST_SOCKET=" + sock.string(), "LD_PRELOAD=" + preload,
                // No print system unless one is named: the printers are the program's own "PDF file".
                "CUPS_SERVER=" + (print_server_.empty() ? (work_ / "no-cups.sock").string() : print_server_),
                "LANG=C.UTF-8"});
    std::vector<std::string> argv_s{ZM_XTEST_PROGRAM};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // These arrays hold pointers into `argv_s` and `env`, which must not change from here on;
    // execve() needs the null at the end of each.
    std::vector<char*> argv, envp;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Both paths are built before the fork: the child then makes system calls without allocating,
    // which could hang on a lock that another thread held at the fork.
    const std::string log = (work_ / "program.log").string();
    const std::string cwd = (work_ / "files").string();
    pid_ = fork();
    if (pid_ < 0) throw Failure("fork failed");
    if (pid_ == 0) {
        // Appending keeps the output of earlier starts in the same Session, and stdout and stderr
        // share the one descriptor. If the file does not open, the output goes where the test's
        // own goes.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // _exit() skips the exit handlers and buffered output the child inherited from the test.
        // The parent meets either code as a program that ended while starting.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    connect_observer();
}

// Tries every 50 ms for up to 120 s, but gives up at once, with the log, when the program has
// ended.
void Session::connect_observer() {
    const fs::path sock = work_ / "observer.sock";
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < until) {
        if (!running()) throw Failure("the program ended while starting:\n" + log());
        // The file appears when the observer binds, which is before it listens, so a first connect
        // may be refused. Each try takes a new socket, as one whose connect failed cannot be
        // relied on again.
        if (fs::exists(sock)) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                socket_ = fd;
                return;
            }
            close(fd);
        }
        sleep_ms(50);
    }
    throw Failure("the program's observer did not answer on " + sock.string());
}

// Looks without blocking and reaps the child if it has ended. A child can be reaped only once, so
// the status is stored for wait_exit() and the pid cleared; the socket goes with it, or ask()
// would write to a dead connection.
bool Session::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = status;
        pid_ = -1;
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
        return false;
    }
    return true;
}

// The exit code, or 128 plus the signal's number as a shell reports it: SIGKILL, 9, gives 137.
// Nothing is returned when the program still runs at the end of the time.
std::optional<int> Session::wait_exit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        sleep_ms(50);
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    return 128 + WTERMSIG(status_);
}

void Session::kill_program() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    // Tests whether there is a result, not its value: an exit code of 0 also counts as ended. Only
    // a program that outlasts SIGTERM by 10 s gets SIGKILL.
    if (wait_exit(10s)) return;
    kill(pid_, SIGKILL);
    wait_exit(10s);
}

std::string Session::log() const {
    std::ifstream in(work_ / "program.log");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // Keeps the last 6000 bytes, where the reason for a failure is likeliest to be.
    if (text.size() > 6000) text = "..." + text.substr(text.size() - 6000);
    return text;
}

// One request at a time, ended by a newline, so `request` must hold none itself. A lost connection
// is made anew here as long as the program still runs.
QJsonObject Session::ask(const std::string& request, std::chrono::milliseconds timeout) {
    if (socket_ < 0 && running()) connect_observer();
    if (socket_ < 0) throw Failure("the program is not running (asked \"" + request + "\")\n" + log());
    const std::string line = request + "\n";
    // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would end the
    // test program.
    if (send(socket_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        throw Failure("the program's observer went away\n" + log());
    std::string answer;
    const auto until = std::chrono::steady_clock::now() + timeout;
    char buf[65536];
    // A long answer comes in several pieces; the newline at its very end marks it as complete.
    while (answer.empty() || answer.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw Failure("the program did not answer \"" + request + "\" (busy or hung)");
        pollfd p{socket_, POLLIN, 0};
        // Waits at most 200 ms at a time, so that a program that ended is noticed long before the
        // whole timeout is over.
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200))) <= 0) {
            if (!running()) throw Failure("the program ended\n" + log());
            continue;
        }
        const ssize_t n = recv(socket_, buf, sizeof buf, 0);
        // 0 means the other side closed. Dropping the socket here lets the next request connect
        // again.
        if (n <= 0) {
            close(socket_);
            socket_ = -1;
            throw Failure("the program's observer went away\n" + log());
        }
        answer.append(buf, static_cast<std::size_t>(n));
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(answer), &error);
    if (!doc.isObject()) throw Failure("the observer's answer is not JSON: " + error.errorString().toStdString());
    return doc.object();
}

// Joins two sources: the observer's tree of widgets and the X server's position of each window.
// Windows without an X window or a place on the screen are left out with all their children.
Snapshot Session::snap() {
    const QJsonObject o = ask("tree top");
    Snapshot s;
    for (const QJsonValue& v : o["windows"].toArray()) {
        const QJsonObject wo = v.toObject();
        const auto win = static_cast<unsigned long>(wo["win"].toDouble());
        if (win == 0) continue;
        const std::optional<QPoint> origin = input_.window_origin(win);
        if (!origin) continue; // not (or no longer) on the screen
        Window w;
        // The X server's origin, not Qt's, is the base for every rectangle, so a click lands where
        // the window really is.
        fill(w, wo, *origin);
        w.win = win;
        w.modal = wo["modal"].toBool();
        w.popup = wo["popup"].toBool();
        w.active = wo["active"].toBool();
        const QJsonArray qo = wo["qt_origin"].toArray();
        w.qt_origin = QPoint(qo[0].toInt(), qo[1].toInt());
        for (const QJsonValue& c : wo["widgets"].toArray()) {
            Widget child;
            fill(child, c.toObject(), *origin);
            w.widgets.push_back(std::move(child));
        }
        s.windows.push_back(std::move(w));
    }
    s.active_window = o["active_window"].toDouble();
    s.active_modal = o["active_modal"].toDouble();
    s.active_popup = o["active_popup"].toDouble();
    s.focus = o["focus"].toDouble();
    s.mouse_grabber = o["mouse_grabber"].toDouble();
    return s;
}

// Takes at least one snapshot and returns the very one that met the condition, so callers can go
// on with it. `until` runs once for each snapshot and must bear being called many times.
Snapshot Session::wait(const std::function<bool(const Snapshot&)>& until, const std::string& what,
                       std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Snapshot s = snap();
        if (until(s)) return s;
        if (std::chrono::steady_clock::now() > end)
            throw Failure("waited " + std::to_string(timeout.count() / 1000) + " s for " + what +
                          "; the screen shows:\n" + s.describe());
        sleep_ms(40);
    }
}

// Settled means that the top window keeps its id and rectangle and nothing grabs the mouse. From a
// fresh start that takes three snapshots in a row: the first sets `last`, the next two bring
// `same` to 1 and 2.
Snapshot Session::settle(std::chrono::milliseconds timeout) {
    std::optional<std::pair<double, QRect>> last;
    int same = 0;
    return wait(
        [&](const Snapshot& s) {
            const Window* t = s.top();
            if (!t || s.mouse_grabber) {
                same = 0;
                return false;
            }
            const std::pair<double, QRect> now{t->id, t->rect};
            same = last && *last == now ? same + 1 : 0;
            last = now;
            return same >= 2;
        },
        "the windows to settle", timeout);
}

Window Session::main_window(const std::string& what) {
    // settle() is content with any top window, such as a start-up dialog, so the main window is
    // waited for first.
    wait([](const Snapshot& s) { return s.main() != nullptr; }, what);
    const Snapshot s = settle();
    if (const Window* m = s.main()) return *m;
    throw Failure(what + ": the main window went away; the screen shows:\n" + s.describe());
}

// Goes through the X windows at the point from the end of the chain and stops at the first one the
// snapshot lists; the program itself then names the widget there. 0 means that no listed window is
// under the point.
double Session::widget_under(QPoint p, const Snapshot& s) {
    const std::vector<unsigned long> chain = input_.windows_at(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Window& w : s.windows)
            if (w.win == *it) {
                const QPoint local = p - w.origin;
                const QJsonObject o = ask("at " + std::to_string(w.win) + " " + std::to_string(local.x()) + " " +
                                          std::to_string(local.y()));
                return o["id"].toDouble();
            }
    return 0;
}

// Clicked signals counted by widget id. Reading an id that is absent through operator[] gives 0,
// which click_button() relies on for a button not yet clicked.
std::map<double, int> Session::clicks() {
    std::map<double, int> out;
    const QJsonObject o = ask("clicks");
    for (auto it = o.begin(); it != o.end(); ++it) out[it.key().toDouble()] = it.value().toInt();
    return out;
}

void Session::click(const Widget& w) {
    // `w` may come from an older snapshot: it serves only to find the widget by id, and the click
    // goes to its present place.
    const Snapshot s = snap();
    const Widget* now = s.widget(w.id);
    if (!now) throw Failure("cannot click " + w.describe() + ": it is gone; the screen shows:\n" + s.describe());
    // A check box or radio button is aimed at its mark, where a person clicks it; the middle of
    // every widget must be its own as well.
    const bool marked = now->is("QCheckBox") || now->is("QRadioButton");
    // A check box with its left edge at 100 and 120 wide is aimed at x = 108; one only 10 wide at
    // 105, so the point stays inside it.
    const QPoint aim =
        marked ? QPoint(now->rect.left() + std::min(8, now->rect.width() / 2), now->rect.center().y()) : now->centre();
    for (const QPoint p : {now->centre(), aim}) {
        const double under = widget_under(p, s);
        if (under != now->id) {
            const Widget* cover = s.widget(under);
            throw Failure(
                "cannot click " + now->describe() + ": " +
                (cover ? cover->describe() : std::string(under ? "an unlisted widget" : "no window of the program")) +
                " is under its " + (p == aim && marked ? "mark" : "centre") + "; the screen shows:\n" + s.describe());
        }
    }
    input_.click(aim);
}

// Unlike click(), this uses the position stored in `w` with no check for a cover, so `w` should be
// from a current snapshot.
void Session::double_click(const Widget& w) { input_.double_click(w.centre()); }

void Session::click_button(const Widget& button) {
    // The count is taken before the click, so the loop below sees this click and not an earlier
    // one.
    const int before = clicks()[button.id];
    click(button);
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (clicks()[button.id] <= before) {
        if (std::chrono::steady_clock::now() > end) {
            const Snapshot s = snap();
            const Widget* now = s.widget(button.id);
            // A button whose window closed on the click sent clicked before it went.
            if (!now) break;
            throw Failure("the click on " + button.describe() + " never came as clicked (Qt dropped it); focus on " +
                          (s.widget(s.focus) ? s.widget(s.focus)->describe() : std::string("nothing")));
        }
        sleep_ms(30);
    }
}

// The first name is clicked in the menu bar, the others one by one in the menus that open. Names
// are given as shown, "File" for "&File"; an empty path does nothing.
void Session::menu(const std::vector<QString>& path) {
    if (path.empty()) return;
    const Snapshot s = settle();
    const Window* main = s.main();
    if (!main) throw Failure("no main window for the menu");
    const Widget* bar = main->find([](const Widget& w) { return w.is("QMenuBar"); });
    if (!bar) throw Failure("the main window has no menu bar");
    bool found = false;
    for (const Item& a : bar->actions())
        if (plain(a.text) == path[0]) {
            if (!a.enabled) throw Failure("the menu " + path[0].toStdString() + " is disabled");
            const double under = widget_under(a.rect.center(), s);
            if (under != bar->id) throw Failure("the menu bar's " + path[0].toStdString() + " is covered");
            input_.click(a.rect.center());
            found = true;
            break;
        }
    if (!found) throw Failure("the menu bar has no " + path[0].toStdString());
    for (std::size_t i = 1; i < path.size(); ++i) choose_in_popup(path[i]);
}

void Session::choose_in_popup(const QString& text) {
    const Snapshot s = wait([](const Snapshot& s) { return s.popup() && s.popup()->is("QMenu"); }, "a menu to open");
    const Window* pop = s.popup();
    // The menu last opened is the one on top.
    for (const Item& a : pop->actions())
        if (plain(a.text) == text) {
            if (!a.enabled) throw Failure("the menu entry " + text.toStdString() + " is disabled");
            if (widget_under(a.rect.center(), s) != pop->id)
                throw Failure("the menu entry " + text.toStdString() + " is covered");
            input_.click(a.rect.center(), 1, 60ms);
            // Waits for a popup with another id; otherwise the next name in the path would be
            // looked for in the parent menu.
            if (a.submenu)
                wait([&](const Snapshot& n) { return n.popup() && n.popup()->id != pop->id; },
                     "the submenu " + text.toStdString());
            return;
        }
    // The function is called on the spot, so the entries are collected only when the search has
    // failed.
    throw Failure("the menu has no entry " + text.toStdString() + "; it shows: " + [&] {
        std::string all;
        for (const Item& a : pop->actions()) all += "\"" + plain(a.text).toStdString() + "\" ";
        return all;
    }());
}

// Clicks a second time only when the first left no trace: no list open, the box still there and
// enabled, its index unchanged. In any other state another click could close the list or alter a
// choice, so the failure is passed on.
Snapshot Session::open_list(const Widget& combo, QPoint at, const std::string& what) {
    auto open = [](const Snapshot& n) { return n.popup() != nullptr; };
    input_.click(at);
    try {
        return wait(open, what + " to open", 10s);
    } catch (const Failure&) {
        const Snapshot n = snap();
        const Widget* c = n.widget(combo.id);
        if (n.popup() || !c || c->index() != combo.index() || !c->enabled) throw;
    }
    // Counted and printed, so that a test that passed on a second click can be told from one that
    // needed none.
    ++retries_;
    std::cerr << "clicked again: " << what << " (the list closed at once, nothing chosen)" << std::endl;
    input_.click(at);
    return wait(open, what + " to open");
}

void Session::aim_in_list() {
    // Qt's drop-down list ignores a mouse release for about a double-click interval after it
    // opens, 400 ms by default; a click before that would choose nothing.
    sleep_ms(450);
    // Two round trips through the program's loop: its timers have run since the pause.
    for (int i = 0; i < 2; ++i) {
        snap();
        sleep_ms(30);
    }
}

// Clicks again only while the same popup is still open. Once it has closed, the point may belong
// to some other widget, and a second click would land there.
Snapshot Session::click_in_list(QPoint at, const std::function<bool(const Snapshot&)>& taken, const std::string& what) {
    const Snapshot before = snap();
    const double popup = before.active_popup;
    input_.click(at, 1, 60ms);
    try {
        return wait(taken, what, 10s);
    } catch (const Failure&) {
        const Snapshot n = snap();
        if (!popup || n.active_popup != popup) throw;
    }
    ++retries_;
    std::cerr << "clicked again: " << what << " (the open list took no click)" << std::endl;
    aim_in_list();
    input_.click(at, 1, 60ms);
    return wait(taken, what);
}

// Opens the box's list, scrolls until the item is inside the popup, clicks it and waits for the
// box to show it. The item must match a row's text exactly.
void Session::choose(const Widget& combo, const QString& item) {
    // Aimed at the box's line: a drop-down box may be made taller than the line it shows.
    const QPoint at(combo.rect.center().x(), combo.rect.top() + std::min(combo.rect.height(), 24) / 2);
    {
        const Snapshot s = snap();
        const double under = widget_under(at, s);
        if (under != combo.id)
            throw Failure("cannot open " + combo.describe() + ": " +
                          (s.widget(under) ? s.widget(under)->describe() : std::string("something else")) +
                          " is over it");
    }
    Snapshot s = open_list(combo, at, "the drop-down list of " + combo.describe());
    const Window* pop = s.popup();
    // The list opens at its box: over it or just beside it.
    aim_in_list();
    // A margin of 40 pixels on each side of the box lets a list that opens just above or below it
    // pass.
    const QRect near = combo.rect.adjusted(-40, -40, 40, 40);
    if (!pop->rect.intersects(near))
        throw Failure("the drop-down list of " + combo.describe() + " opened at " + std::to_string(pop->rect.x()) +
                      "," + std::to_string(pop->rect.y()) + ", away from its box; the screen shows:\n" + s.describe());
    for (int scroll = 0; scroll < 60; ++scroll) {
        const Widget* list = pop->find([](const Widget& w) { return w.json.contains("rows"); });
        if (!list) throw Failure("the drop-down list of " + combo.describe() + " has no list");
        // A row can be listed although it is scrolled out of view, so its centre must lie inside
        // the popup before it is clicked.
        for (const Item& r : list->rows())
            if (r.text == item && pop->rect.contains(r.rect.center())) {
                click_in_list(
                    r.rect.center(),
                    [&](const Snapshot& n) {
                        const Widget* c = n.widget(combo.id);
                        return !n.popup() && c && c->text == item;
                    },
                    "the box " + combo.describe() + " to show " + item.toStdString());
                return;
            }
        // Further down the list: the wheel scrolls it.
        input_.move(list->rect.center());
        // With row 9 the last one listed, item 14 lies below and item 3 does not. An item the box
        // lacks has index -1: the list scrolls up until the 60 tries are used, and the error after
        // the loop follows.
        const bool below = [&] {
            const QStringList all = combo.items();
            const int want = static_cast<int>(all.indexOf(item));
            const std::vector<Item> rows = list->rows();
            return rows.empty() || want > rows.back().row;
        }();
        // X reports the wheel as buttons: 5 is one step down, 4 one step up.
        input_.press(below ? 5 : 4);
        input_.release(below ? 5 : 4);
        sleep_ms(60);
        // The new snapshot replaces the one that `pop` points into, so `pop` must be taken again
        // before it is used.
        s = snap();
        pop = s.popup();
        if (!pop) throw Failure("the drop-down list of " + combo.describe() + " closed while scrolling");
    }
    throw Failure("the drop-down list of " + combo.describe() + " has no item " + item.toStdString());
}

void Session::type_into(const Widget& edit, const QString& text) {
    click(edit);
    wait(
        [&](const Snapshot& s) {
            // The focus may go to a child of the box instead of the box itself, as in an editable
            // combo box, whose line edit takes the keys.
            const Widget* w = s.widget(s.focus);
            return w && (w->id == edit.id || w->json["parent"].toDouble() == edit.id);
        },
        "the keyboard focus in " + edit.describe());
    // Selects the old text so that the typing replaces it. Keys go to whatever has the focus,
    // hence the wait before.
    input_.key("a", {"Control_L"});
    input_.type(text);
}

void Session::answer_file_dialog(const fs::path& path) {
    // The dialog must be active as well as open, since the path is typed and confirmed by
    // keyboard.
    const Snapshot s =
        wait([](const Snapshot& s) { return s.modal() && s.modal()->base == "QFileDialog" && s.modal()->active; },
             "a file dialog");
    const Widget* name = s.modal()->find([](const Widget& w) { return w.name == "fileNameEdit"; });
    if (!name) throw Failure("the file dialog has no file name box");
    type_into(*name, QString::fromStdString(path.string()));
    const double dialog = s.modal()->id;
    input_.key("Return");
    // Waits for this dialog's id to vanish, so a dialog that stays open on the path ends in a
    // failure here.
    wait([&](const Snapshot& n) { return !n.window(dialog); }, "the file dialog to close on " + path.string());
}

// Qt gives the inner widget of a scroll area this object name; the parent is checked too, so that
// only real scroll areas count.
std::vector<Widget> Session::viewports() {
    const Snapshot s = settle();
    std::vector<Widget> out;
    if (const Window* main = s.main())
        for (const Widget& w : main->widgets)
            if (w.name == "qt_scrollarea_viewport" && w.is("QWidget")) {
                const Widget* area = s.widget(w.json["parent"].toDouble());
                if (area && area->is("QAbstractScrollArea")) out.push_back(w);
            }
    return out;
}

// The viewport in front is the first whose centre is not covered by another widget; 0 when there
// is none.
double Session::top_viewport() {
    const Snapshot s = settle();
    for (const Widget& port : viewports())
        if (widget_under(port.centre(), s) == port.id) return port.id;
    return 0;
}

// Finds the label by its colour: the smallest rectangle around all nearly white pixels of the view
// is taken as the label, so the view must show nothing else that white. A viewport of 0 means the
// one in front.
LabelOnScreen Session::label_on_screen(double width_mm, double height_mm, double viewport) {
    if (!viewport) viewport = top_viewport();
    const Snapshot s = settle();
    const Window* main = s.main();
    if (!main) throw Failure("no main window");
    const Widget* port = s.widget(viewport);
    if (!port) throw Failure("no label view on the screen");
    const QImage screen = input_.screen();
    QRect found;
    for (int y = port->rect.top(); y <= port->rect.bottom(); ++y)
        for (int x = port->rect.left(); x <= port->rect.right(); ++x) {
            const QRgb c = screen.pixel(x, y);
            // Uniting with an empty rectangle gives the other one, so the first white pixel starts
            // the area and later ones widen it.
            if (qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250) found |= QRect(x, y, 1, 1);
        }
    if (found.width() < 50 || found.height() < 30) throw Failure("no white label in the view");
    // A label wider or taller than its view is cut there: the other side gives the scale.
    const bool cut_right = found.right() >= port->rect.right() - 1,
               cut_below = found.bottom() >= port->rect.bottom() - 1;
    if (cut_right && cut_below) throw Failure("the view shows too little of the label to measure it");
    LabelOnScreen out;
    out.rect = found;
    out.px_per_mm_x = found.width() / width_mm;
    out.px_per_mm_y = found.height() / height_mm;
    // A 200 x 50 mm label cut at 600 pixels wide but 200 high would measure 3 pixels a millimetre
    // across and 4 down; the uncut side's 4 is used for both.
    if (cut_right) out.px_per_mm_x = out.px_per_mm_y;
    if (cut_below) out.px_per_mm_y = out.px_per_mm_x;
    return out;
}

fs::path Session::save_screen(const std::string& name) {
    const fs::path p = output_folder() / (name + ".png");
    input_.screen().save(QString::fromStdString(p.string()));
    return p;
}

// An exception from `body` becomes a non-fatal test failure, so the caller's code after this call
// still runs. An ASSERT inside `body` only leaves `body`.
void run_guarded(Session& session, const std::string& name, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::string shot;
        // Taking the screenshot can itself throw; that is swallowed so that the first error is
        // still reported, with an empty screenshot path.
        try {
            shot = session.save_screen(name).string();
        } catch (...) {}
        std::ofstream(output_folder() / (name + ".log")) << session.log();
        ADD_FAILURE() << e.what() << "\n(screen: " << shot
                      << ", program log: " << (output_folder() / (name + ".log")).string() << ")";
    }
}

} // namespace xtest
