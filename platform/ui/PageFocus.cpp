#include "platform/ui/PageFocus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// Lives as a child of its page and watches it; while a mouse button is held it also watches the
// application for the release.
class PageFocusKeeper : public QObject {
public:
    PageFocusKeeper(QWidget* page, std::function<QWidget*()> target)
        : QObject(page), page_(page), target_(std::move(target)) {
        page->installEventFilter(this);
    }

    ~PageFocusKeeper() override {
        if (waiting_) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == page_) {
            if (e->type() == QEvent::Show) offer();
            // Activation restores the focus the window had; only a window without one gets it here.
            if (e->type() == QEvent::WindowActivate && !page_->window()->focusWidget()) offer();
        }
        if (waiting_ && e->type() == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
            waiting_ = false;
            qApp->removeEventFilter(this);
            // After the release has made its click.
            QTimer::singleShot(0, this, [this] { offer(); });
        }
        return false;
    }

private:
    void offer() {
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            if (!waiting_) {
                waiting_ = true;
                qApp->installEventFilter(this);
            }
            return;
        }
        if (!page_->isVisible()) return;
        // The window's own focus, also while another window is active.
        QWidget* focus = page_->window()->focusWidget();
        if (focus && (focus == page_ || page_->isAncestorOf(focus))) return;
        QWidget* target = target_ ? target_() : nullptr;
        if (target && target->isVisible() && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
    }

    QWidget* page_;
    std::function<QWidget*()> target_;
    bool waiting_ = false;
};

} // namespace

void focus_on_show(QWidget* page, std::function<QWidget*()> target) {
    if (page) new PageFocusKeeper(page, std::move(target));
}

} // namespace platform
