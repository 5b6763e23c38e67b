#include "platform/ipc/WindowMessage.h"

#include <QCoreApplication>
#include <QObject>

namespace platform::ipc {

WindowMessageEvent::~WindowMessageEvent() = default;

bool post_message(QObject* target, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (!target || message < QEvent::User || message > QEvent::MaxUser) return false;
    QCoreApplication::postEvent(target, new WindowMessageEvent(message, wparam, lparam));
    return true;
}

} // namespace platform::ipc
