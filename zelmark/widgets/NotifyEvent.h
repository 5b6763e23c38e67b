#pragma once
// Notifications from a control to a window, sent synchronously as an event: the Qt form of a
// WM_NOTIFY message (wParam = the sending control's id, a header naming sender, id and code).
#include <QEvent>
#include <cstdint>

class QWidget;

namespace zelmark {

struct NMHDR {
    QWidget* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

class NotifyEvent : public QEvent {
public:
    NotifyEvent(int wparam, const NMHDR& header, const void* data = nullptr)
        : QEvent(notify_type()), wParam(wparam), hdr(header), extra(data) {}
    static QEvent::Type notify_type();

    int wParam;
    NMHDR hdr;
    const void* extra; // a record that follows the header, owned by the sender
    std::intptr_t result = 0;
};

// Sends a notification to `target` and gives its result; 0 when there is no target or nobody
// handled it.
std::intptr_t send_notify(QWidget* target, int wparam, const NMHDR& header, const void* data = nullptr);

} // namespace zelmark
