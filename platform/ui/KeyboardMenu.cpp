/*
 * An event filter on the application sees key presses before their widgets do and answers
 * Shift+F10 with a context menu event made here. The filter object is a child of qApp, and a
 * static pointer keeps a repeated call from adding a second one.
 */
#include "platform/ui/KeyboardMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

class ShiftF10Menus : public QObject {
public:
    explicit ShiftF10Menus(QObject* app) : QObject(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        // The keypad bit is masked out and makes no difference; Ctrl+Shift+F10 does not match and
        // passes through.
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
        // The widget the key was given to: the focus widget, or the one that grabs the keyboard.
        auto* widget = static_cast<QWidget*>(watched);
        // A held key or a disabled widget opens no menu, yet true still swallows the press.
        if (key->isAutoRepeat() || !widget->isEnabled()) return true;
        const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), key->modifiers());
        QApplication::sendEvent(widget, &menu);
        return true;
    }
};

} // namespace

void open_context_menus_on_shift_f10() {
    static ShiftF10Menus* installed = nullptr;
    if (installed || !qApp) return;
    installed = new ShiftF10Menus(qApp);
    qApp->installEventFilter(installed);
    // Without this reset, a QApplication created later would get no filter.
    QObject::connect(qApp, &QObject::destroyed, [] { installed = nullptr; });
}

} // namespace platform
