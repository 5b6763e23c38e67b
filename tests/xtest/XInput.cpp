#include "tests/xtest/XInput.h"

#include <QImage>
#include <stdexcept>
#include <thread>

// X headers last: they define macros (None, Bool, Status) that Qt's headers use as names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace xtest {

namespace {
void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
// A window can go between the observer's answer and a question to X: an error is an answer
// ("gone"), never the end of the test program as Xlib's default handler makes it.
int ignore_error(Display*, XErrorEvent*) { return 0; }
} // namespace

XInput::XInput() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display named by DISPLAY");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest extension");
    }
    XSetErrorHandler(ignore_error);
}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

void XInput::flush() { XSync(display_, False); }

QPoint XInput::pointer() const {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

std::optional<QPoint> XInput::window_origin(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return QPoint(x, y);
}

std::vector<unsigned long> XInput::windows_at(QPoint p) const {
    std::vector<unsigned long> chain;
    const Window root = DefaultRootWindow(display_);
    Window from = root;
    // Each step asks for the child of the last window that holds the point (mapped, on top).
    for (int depth = 0; depth < 16; ++depth) {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display_, root, from, p.x(), p.y(), &x, &y, &child) || child == 0) break;
        chain.push_back(child);
        from = child;
    }
    return chain;
}

void XInput::move(QPoint to) {
    const QPoint from = pointer();
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        XTestFakeMotionEvent(display_, -1, p.x(), p.y(), CurrentTime);
        flush();
        pause(8);
    }
}

void XInput::press(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    flush();
}

void XInput::release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    flush();
}

void XInput::click(QPoint at, int button, std::chrono::milliseconds hold) {
    move(at);
    pause(40);
    press(button);
    std::this_thread::sleep_for(hold);
    release(button);
    pause(20);
}

void XInput::double_click(QPoint at) {
    move(at);
    pause(40);
    for (int i = 0; i < 2; ++i) {
        press(1);
        pause(40);
        release(1);
        pause(60);
    }
}

void XInput::drag(QPoint from, QPoint to) {
    move(from);
    pause(40);
    press(1);
    pause(120);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        XTestFakeMotionEvent(display_, -1, p.x(), p.y(), CurrentTime);
        flush();
        pause(25);
    }
    pause(120);
    release(1);
    pause(40);
}

unsigned XInput::keycode_for(unsigned long sym, bool* shifted) {
    *shifted = false;
    KeyCode code = XKeysymToKeycode(display_, sym);
    if (code != 0) {
        if (XkbKeycodeToKeysym(display_, code, 0, 0) != sym && XkbKeycodeToKeysym(display_, code, 0, 1) == sym)
            *shifted = true;
        return code;
    }
    // A keysym the map lacks goes on a keycode with no keysyms of its own.
    if (spare_keycode_ == 0) {
        int low = 0, high = 0;
        XDisplayKeycodes(display_, &low, &high);
        int per = 0;
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &per);
        for (int k = high; k >= low && spare_keycode_ == 0; --k) {
            bool empty = true;
            for (int j = 0; j < per; ++j)
                if (map[(k - low) * per + j] != NoSymbol) empty = false;
            if (empty) spare_keycode_ = static_cast<unsigned>(k);
        }
        XFree(map);
        if (spare_keycode_ == 0) throw std::runtime_error("no spare keycode for a character the keyboard lacks");
    }
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(display_, static_cast<int>(spare_keycode_), 2, both, 1);
    flush();
    pause(60); // the program reads the new map from the server's notify
    return spare_keycode_;
}

void XInput::tap_keysym(unsigned long sym) {
    bool shifted = false;
    const unsigned code = keycode_for(sym, &shifted);
    const unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
    if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    flush();
    pause(15);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    flush();
    pause(15);
}

void XInput::key(const std::string& keysym, std::initializer_list<const char*> modifiers) {
    const KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol) throw std::runtime_error("unknown keysym " + keysym);
    std::vector<unsigned> held;
    for (const char* m : modifiers) {
        const unsigned code = XKeysymToKeycode(display_, XStringToKeysym(m));
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        held.push_back(code);
    }
    flush();
    if (!held.empty()) pause(20);
    tap_keysym(sym);
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    flush();
    pause(20);
}

void XInput::type(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        KeySym sym = 0;
        if (c == '\n') sym = XK_Return;
        else if (c == '\t') sym = XK_Tab;
        else if (c < 0x100) sym = c; // Latin-1 keysyms are their code points
        else sym = 0x01000000 | c;
        tap_keysym(sym);
    }
}

QSize XInput::screen_size() const {
    const int s = DefaultScreen(display_);
    return {DisplayWidth(display_, s), DisplayHeight(display_, s)};
}

QImage XInput::screen() const {
    const QSize size = screen_size();
    XImage* x = XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(size.width()),
                          static_cast<unsigned>(size.height()), AllPlanes, ZPixmap);
    if (!x) return {};
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int xx = 0; xx < size.width(); ++xx)
            out.setPixel(xx, y, static_cast<QRgb>(XGetPixel(x, xx, y)) | 0xFF000000u);
    XDestroyImage(x);
    return out;
}

} // namespace xtest
