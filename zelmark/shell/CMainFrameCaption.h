#pragma once
// The main frame's window buttons and system commands. The desktop draws the caption, borders and
// buttons; the frame hands the commands it gets from them (and from its own code) to these
// helpers. A close is always the normal close: the frame's close handling runs and may ask to save
// or refuse.
#include <cstdint>

class QIcon;
class QMenuBar;
class QWidget;

namespace zelmark {

class CMainFrameCaption {
public:
    // System commands.
    static constexpr unsigned SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;
    enum class Button { None, Close, Maximize, Minimize };

    // Close: the normal close of the frame (QWidget::close, so its close event asks); restore:
    // shown normal; minimise and maximise as named. False for other commands (the caller's
    // default handling).
    static bool OnSysCommand(QWidget* frame, unsigned command);
    // A window button: close sends the normal close; maximise restores a maximised frame and
    // maximises another; minimise minimises.
    static void OnCaptionButton(QWidget* frame, Button button);
    // A double click on the caption: maximise when not maximised, else restore.
    static void OnCaptionDoubleClick(QWidget* frame);

    // Draws the dark line under the frame's menu bar (2 pixels, RGB 15, 51, 109) and keeps it at
    // the bar's bottom edge. The line is a child of the bar.
    static QWidget* install_menu_line(QMenuBar* bar);
    static constexpr int kMenuLineWidth = 2;

    // The frame's window icon: the logo the desktop shows in its caption.
    static QIcon caption_logo();
};

} // namespace zelmark
