/*
 * Paints the unit in the colours its owner sets, which the setters store and paintEvent reads at
 * the next repaint, and turns a click into a selection of the parent edit's text.
 */
#include "zelmark/properties/CLineNumberStatic.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "zelmark/properties/PageControls.h"

namespace zelmark {

CLineNumberStatic::CLineNumberStatic(QWidget* parent) : QWidget(parent) {
    // With this attribute Qt does not erase first, so paintEvent has to fill the whole rectangle
    // before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

QString CLineNumberStatic::suffix_text() const { return percent ? QStringLiteral("%") : pagectl::qtr(" mm"); }

void CLineNumberStatic::set_background(QColor colour, bool redraw) {
    m_background = colour;
    if (redraw) update();
}

void CLineNumberStatic::set_text_colour(QColor colour, bool redraw) {
    m_text = colour;
    if (redraw) update();
}

void CLineNumberStatic::set_pen_colour(QColor colour, bool redraw) {
    m_pen = colour;
    if (redraw) update();
}

void CLineNumberStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setPen(m_text);
    // Same font as the digits beside it.
    if (parentWidget()) p.setFont(parentWidget()->font());
    p.drawText(rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, suffix_text());
}

void CLineNumberStatic::mousePressEvent(QMouseEvent* e) {
    // A click selects the edit's line: the whole text of a one-line field.
    if (auto* edit = qobject_cast<QLineEdit*>(parentWidget())) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
    }
    // An ignored press would go on to the edit, which would place its cursor and drop the
    // selection.
    e->accept();
}

} // namespace zelmark
