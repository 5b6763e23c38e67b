/*
 * Centres a dialog over its owner window, or over the screen's free area when there is no visible
 * owner, and clamps the result to that area.
 */
#include "zelmark/widgets/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>

namespace zelmark {

void place_frameless_dialog(QDialog* dialog) {
    if (!dialog || dialog->testAttribute(Qt::WA_Moved)) return;
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    if (owner == dialog) owner = nullptr;
    QScreen* screen = owner ? owner->screen() : dialog->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : free;
    const QSize size = dialog->size().expandedTo(dialog->minimumSizeHint());
    QPoint at = over.center() - QPoint(size.width() / 2, size.height() / 2);
    if (!free.isEmpty()) {
        // With a free area from 0 to 1919 and a 400-wide dialog, x stays within 0..1520. For a
        // dialog wider than the area, std::max keeps the upper bound from dropping below the
        // lower, as std::clamp requires.
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - size.width() + 1)));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - size.height() + 1)));
    }
    dialog->move(at);
}

} // namespace zelmark
