#pragma once
// A resizable docking bar of the main window holding one child that always fills it; the
// notifications its children send to it go on to the window that created it.
#include <QDockWidget>
#include <QPointer>
#include <QSize>

namespace zelmark {

class CCoolBar : public QDockWidget {
public:
    CCoolBar();

    // Creates the bar as a child of `parent` (which becomes the notification target) with its
    // title, default size and control id. `style` bits are kept for the frame's own use.
    bool Create(const QString& title, QWidget* parent, const QSize& default_size, bool gripper, int id, unsigned style);
    bool Create(const QString& title, QWidget* parent, int id, unsigned style);

    // The bar's one child, sized to the bar's client area.
    void set_child(QWidget* child) { setWidget(child); }

    QWidget* notify_target() const { return m_hNotifyTarget; }
    void set_notify_target(QWidget* target) { m_hNotifyTarget = target; }

    unsigned bar_style() const { return m_dwStyle; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent* e) override;

private:
    QPointer<QWidget> m_hNotifyTarget;
    QSize m_szDefault{200, 200};
    unsigned m_dwStyle = 0;
};

} // namespace zelmark
