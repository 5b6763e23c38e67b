/*
 * Delivers a notification as a synchronous Qt event: the event lives on the sender's stack, and
 * the result a handler stores in it is returned.
 */
#include "zelmark/widgets/NotifyEvent.h"

#include <QCoreApplication>
#include <QWidget>

namespace zelmark {

QEvent::Type NotifyEvent::notify_type() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

std::intptr_t send_notify(QWidget* target, int wparam, const NMHDR& header, const void* data) {
    if (!target) return 0;
    NotifyEvent e(wparam, header, data);
    QCoreApplication::sendEvent(target, &e);
    return e.result;
}

} // namespace zelmark
