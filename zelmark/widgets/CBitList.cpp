/*
 * Paints the list's field and rows directly on the viewport, using the shared field drawing of
 * CBitEdit and one common row height.
 */
#include "zelmark/widgets/CBitList.h"

#include <QPainter>

#include "zelmark/widgets/CBitEdit.h"

namespace zelmark {

CBitList::CBitList(QWidget* parent) : QListWidget(parent) { setFrameShape(QFrame::NoFrame); }

// An empty list falls back to the font height. The minimum of 1 keeps the rows moving down in
// paintEvent.
int CBitList::item_height() const { return count() > 0 ? std::max(1, sizeHintForRow(0)) : fontMetrics().height(); }

void CBitList::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect field = paint_bit_field(p, viewport()->rect(), isEnabled());
    p.setPen(Qt::black);
    p.setFont(font());
    const int h = item_height();
    int y = field.top();
    for (int i = 0; i < count() && y <= field.bottom(); ++i, y += h)
        p.drawText(QRect(field.left(), y, field.width(), h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   item(i)->text());
}

} // namespace zelmark
