#pragma once
// Window messages posted to a QObject: the message number becomes the event type, so a receiver
// tells them apart in its event() handler. Posting never waits for the receiver.
#include <cstdint>

#include <QEvent>

#include "zmplatform_export.h"

class QObject;

namespace platform::ipc {

class ZMPLATFORM_EXPORT WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
        : QEvent(static_cast<QEvent::Type>(message)), wparam(wparam), lparam(lparam) {}
    ~WindowMessageEvent() override;
    unsigned message() const { return static_cast<unsigned>(type()); }
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

// Posts `message` (a number from QEvent::User to QEvent::MaxUser) to `target`, which must live
// until the event is delivered; false for no target or a message outside that range.
ZMPLATFORM_EXPORT bool post_message(QObject* target, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

} // namespace platform::ipc
