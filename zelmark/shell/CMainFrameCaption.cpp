/*
 * Turns system commands and caption button presses into the frame's own show and close calls, so
 * the widget itself keeps the window state. Double clicks go through the button path. Separately
 * it makes a thin child widget that watches the menu bar and moves itself to the bar's bottom
 * edge, and builds the window icon at two densities.
 */
#include "zelmark/shell/CMainFrameCaption.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

namespace {

// The line under the menu bar, kept at the bar's bottom edge.
class MenuLine : public QWidget {
public:
    explicit MenuLine(QMenuBar* bar) : QWidget(bar) {
        setObjectName("MenuBarLine");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The bar is parent and watched object at once, so the line goes with the bar and needs no
        // separate cleanup.
        bar->installEventFilter(this);
        follow(bar);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(15, 51, 109)); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            follow(static_cast<QWidget*>(o));
        // False lets the bar handle its own resize and show as usual.
        return false;
    }

private:
    void follow(QWidget* bar) {
        setGeometry(0, bar->height() - CMainFrameCaption::kMenuLineWidth, bar->width(),
                    CMainFrameCaption::kMenuLineWidth);
        raise();
    }
};

} // namespace

bool CMainFrameCaption::OnSysCommand(QWidget* frame, unsigned command) {
    if (!frame) return false;
    // The low four bits are masked off before the match, so 0xF063 still counts as 0xF060, close.
    switch (command & 0xFFF0) {
    case SC_CLOSE: frame->close(); return true;
    case SC_RESTORE: frame->showNormal(); return true;
    case SC_MINIMIZE: frame->showMinimized(); return true;
    case SC_MAXIMIZE: frame->showMaximized(); return true;
    default: return false;
    }
}

void CMainFrameCaption::OnCaptionButton(QWidget* frame, Button button) {
    if (!frame) return;
    switch (button) {
    case Button::Close: frame->close(); break;
    case Button::Maximize:
        if (frame->isMaximized()) frame->showNormal();
        else frame->showMaximized();
        break;
    case Button::Minimize: frame->showMinimized(); break;
    case Button::None: break;
    }
}

void CMainFrameCaption::OnCaptionDoubleClick(QWidget* frame) { OnCaptionButton(frame, Button::Maximize); }

QWidget* CMainFrameCaption::install_menu_line(QMenuBar* bar) {
    if (!bar) return nullptr;
    return new MenuLine(bar);
}

QIcon CMainFrameCaption::caption_logo() {
    QIcon icon;
    for (double dpr : {1.0, 2.0}) icon.addPixmap(QPixmap::fromImage(shell_bitmap(IDB_LOGO, dpr)));
    return icon;
}

} // namespace zelmark
