/*
 * Two spin boxes that hide their line edit and paint arrows instead, leaving value and range to
 * QSpinBox. Both send mouse presses through one helper and differ in where they split the arrows.
 * CBitSpin also takes its picture height from the edit field resized last.
 */
#include "zelmark/widgets/CBitSpin.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "zelmark/widgets/CBitEdit.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

namespace {

// A press above `split` steps up, and one on it or below steps down: with a height of 21 the split
// is 10, so row 9 is up and row 10 down. stepBy keeps the value in range.
void step_by_half(QSpinBox* spin, QMouseEvent* e, int split) {
    if (e->button() != Qt::LeftButton || !spin->isEnabled()) return;
    spin->stepBy(e->position().y() < split ? 1 : -1);
}

} // namespace

CBitSpin::CBitSpin(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->hide();
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

int CBitSpin::current_bitmap() const { return isEnabled() ? IDB_BITSPIN : IDB_BITSPIN_DISABLED; }

void CBitSpin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(215, 232, 252));
    // An edit height of 22 gives a picture of 20 starting at row 1. Until an edit has been resized
    // the stored height is 0, and the spin's own height is used.
    const int h = (CBitEdit::last_height() > 2 ? CBitEdit::last_height() : height()) - 2;
    const QSize s = shell_bitmap_size(current_bitmap());
    p.drawImage(QRect(0, 1, s.width(), h), shell_bitmap(current_bitmap(), devicePixelRatioF()));
}

void CBitSpin::mousePressEvent(QMouseEvent* e) { step_by_half(this, e, height() / 2); }

CSpinButtonEX::CSpinButtonEX(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->hide();
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

int CSpinButtonEX::up_bitmap() const { return isEnabled() ? IDB_SPIN_UP : IDB_SPIN_UP_DISABLED; }
int CSpinButtonEX::down_bitmap() const { return isEnabled() ? IDB_SPIN_DOWN : IDB_SPIN_DOWN_DISABLED; }

void CSpinButtonEX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double dpr = devicePixelRatioF();
    const QSize up = shell_bitmap_size(up_bitmap());
    p.drawImage(QPoint(0, 0), shell_bitmap(up_bitmap(), dpr));
    p.drawImage(QPoint(0, up.height()), shell_bitmap(down_bitmap(), dpr));
}

// Splits where the up picture ends, not at half the widget, so the click matches what is drawn.
void CSpinButtonEX::mousePressEvent(QMouseEvent* e) { step_by_half(this, e, shell_bitmap_size(up_bitmap()).height()); }

} // namespace zelmark
