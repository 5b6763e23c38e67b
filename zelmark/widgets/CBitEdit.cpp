/*
 * Draws the field itself and lets QLineEdit add text, caret and selection on top. The drawing sits
 * in a free function so that other controls can share it, and the last height is kept in a static
 * for CBitSpin.
 */
#include "zelmark/widgets/CBitEdit.h"

#include <QPainter>
#include <QResizeEvent>

namespace zelmark {

namespace {
const QColor kDialog(215, 232, 252), kFrame(128, 160, 192), kDisabled(242, 238, 226), kDisabledFrame(201, 199, 186);
}

int CBitEdit::s_nLastHeight = 0;

// Nests two one-pixel frames and returns what is left inside: a client of 100 by 20 gives 96 by
// 16. The rectangles are drawn one pixel smaller because the pen adds a pixel at the right and
// bottom.
QRect paint_bit_field(QPainter& p, const QRect& client, bool enabled) {
    p.setBrush(Qt::NoBrush);
    p.setPen(kDialog);
    p.drawRect(client.adjusted(0, 0, -1, -1));
    const QRect field = client.adjusted(1, 1, -1, -1);
    p.setPen(enabled ? kFrame : kDisabledFrame);
    p.setBrush(enabled ? QColor(Qt::white) : kDisabled);
    p.drawRect(field.adjusted(0, 0, -1, -1));
    return field.adjusted(1, 1, -1, -1);
}

CBitEdit::CBitEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    QPalette pal = palette();
    // Without a transparent base, QLineEdit would paint over the field drawn before it.
    pal.setBrush(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Active, QPalette::Text, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    setPalette(pal);
}

QColor CBitEdit::field_color() const { return isEnabled() ? QColor(Qt::white) : kDisabled; }
QColor CBitEdit::frame_color() const { return isEnabled() ? kFrame : kDisabledFrame; }

void CBitEdit::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before the base class opens its own on the same
        // widget.
        QPainter p(this);
        if (!isMinimized()) paint_bit_field(p, rect(), isEnabled());
    }
    // Text, caret and selection over the field.
    QLineEdit::paintEvent(e);
}

void CBitEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    s_nLastHeight = e->size().height();
}

} // namespace zelmark
