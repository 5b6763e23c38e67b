#pragma once
// Input as a person gives it, sent to the X server through the XTest extension: pointer moves,
// button presses held for a moment, keys. Also a picture of the whole screen for failure reports.
#include <QImage>
#include <QPoint>
#include <QString>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace xtest {

class XInput {
public:
    // Opens $DISPLAY; throws std::runtime_error when it cannot, or when the server lacks XTest.
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // The pointer glides to `to` in a few steps, as a hand moves it.
    void move(QPoint to);
    void press(int button = 1);
    void release(int button = 1);
    // Move, rest, press, hold, release.
    void click(QPoint at, int button = 1, std::chrono::milliseconds hold = std::chrono::milliseconds(90));
    void double_click(QPoint at);
    // Press at `from`, move to `to` in steps, release.
    void drag(QPoint from, QPoint to);
    // One key by its X keysym name ("Return", "Tab", "F4", "a"), with modifiers held
    // ("Control_L", "Shift_L", "Alt_L").
    void key(const std::string& keysym, std::initializer_list<const char*> modifiers = {});
    // Types text key by key; characters the keyboard map lacks are mapped to a spare keycode.
    void type(const QString& text);
    QPoint pointer() const;
    // Where a window's origin is on the screen, as the X server says; nullopt for a window gone.
    std::optional<QPoint> window_origin(unsigned long window) const;
    // The windows under a point of the screen, from the root's child down to the deepest.
    std::vector<unsigned long> windows_at(QPoint p) const;
    QImage screen() const;
    QSize screen_size() const;

private:
    void tap_keysym(unsigned long sym);
    unsigned keycode_for(unsigned long sym, bool* shifted);
    void flush();

    Display* display_ = nullptr;
    unsigned spare_keycode_ = 0;
};

} // namespace xtest
