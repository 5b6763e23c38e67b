#include "zelmark/widgets/CPushPinButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

CPushPinButton::CPushPinButton(QWidget* parent) : QPushButton(parent) { load_bitmaps(); }

void CPushPinButton::load_bitmaps() {
    const double dpr = devicePixelRatioF();
    m_bmPinned = shell_bitmap(m_nStyle == 0 ? IDB_PIN_SMALL_PINNED : IDB_PIN_LARGE_PINNED, dpr);
    m_bmUnpinned = shell_bitmap(m_nStyle == 0 ? IDB_PIN_SMALL_UNPINNED : IDB_PIN_LARGE_UNPINNED, dpr);
    setFixedSize(shell_bitmap_size(m_nStyle == 0 ? IDB_PIN_SMALL_PINNED : IDB_PIN_LARGE_PINNED));
}

void CPushPinButton::set_pinned(bool pinned) {
    m_bPinned = pinned ? 1 : 0;
    update();
}

void CPushPinButton::set_pin_style(int style) {
    if (style == m_nStyle) return;
    m_nStyle = style;
    if (parentWidget()) parentWidget()->update(geometry());
    load_bitmaps();
    update();
}

int CPushPinButton::current_bitmap() const {
    const bool pinned = m_bPinned || (m_bHeld && m_bMouseInside);
    if (m_nStyle == 0) return pinned ? IDB_PIN_SMALL_PINNED : IDB_PIN_SMALL_UNPINNED;
    return pinned ? IDB_PIN_LARGE_PINNED : IDB_PIN_LARGE_UNPINNED;
}

void CPushPinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool pinned = m_bPinned || (m_bHeld && m_bMouseInside);
    p.drawImage(QPoint(0, 0), pinned ? m_bmPinned : m_bmUnpinned);
}

void CPushPinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_bHeld = 1;
        m_bMouseInside = 1;
        update();
    }
    QPushButton::mousePressEvent(e);
}

void CPushPinButton::mouseMoveEvent(QMouseEvent* e) {
    if (m_bHeld) {
        const int inside = rect().contains(e->position().toPoint()) ? 1 : 0;
        if (inside != m_bMouseInside) {
            m_bMouseInside = inside;
            update();
        }
    }
    QPushButton::mouseMoveEvent(e);
}

void CPushPinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_bHeld) {
        m_bHeld = 0;
        if (rect().contains(e->position().toPoint())) m_bPinned = m_bPinned ? 0 : 1;
        update();
    }
    QPushButton::mouseReleaseEvent(e);
}

} // namespace zelmark
