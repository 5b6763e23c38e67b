#include "zelmark/shell/CCoolBar.h"

#include <QWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/widgets/NotifyEvent.h"

namespace zelmark {

CCoolBar::CCoolBar() : QDockWidget() {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

bool CCoolBar::Create(const QString& title, QWidget* parent, const QSize& default_size, bool gripper, int id,
                      unsigned style) {
    m_hNotifyTarget = parent;
    m_szDefault = default_size;
    m_dwStyle = style;
    setParent(parent);
    setWindowTitle(title);
    setObjectName(title);
    platform::resources::set_control_id(this, id);
    // The gripper is the dock's title bar with its float and close buttons; without one the bar
    // has no title bar.
    if (!gripper) setTitleBarWidget(new QWidget(this));
    return true;
}

bool CCoolBar::Create(const QString& title, QWidget* parent, int id, unsigned style) {
    return Create(title, parent, QSize(200, 200), true, id, style);
}

QSize CCoolBar::sizeHint() const { return m_szDefault; }

bool CCoolBar::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        // Nothing is handled here: the notification goes on with the same arguments.
        auto* n = static_cast<NotifyEvent*>(e);
        send_notify(m_hNotifyTarget, n->wParam, n->hdr, n->extra);
        n->result = 0;
        return true;
    }
    return QDockWidget::event(e);
}

} // namespace zelmark
