/*
 * Paints a tab strip with its own bitmaps and colours and works out the page area below it.
 * paintEvent fills the background, frames the page area and then draws the tabs through DrawItem,
 * with the selected one last. The tab widths come from tabSizeHint, while text_margin places the
 * text by an estimate.
 */
#include "zelmark/properties/CDrawTabCtrl.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "zelmark/properties/PropertyArt.h"

namespace zelmark {

namespace {

const QColor kBackground(215, 233, 253);
const QColor kFrame(59, 110, 227);

} // namespace

CDrawTabCtrl::CDrawTabCtrl(QWidget* parent) : CTabCtrlEx(parent) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // Qt no longer clears the widget before painting, so paintEvent must fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Leaves 4 pixels free at the left, right and bottom. Without tabs, a 300 by 200 control gives a
// 292 by 192 area at (4, 4). A very small control gives size 0, not a negative one.
QRect CDrawTabCtrl::display_rect() const {
    const int top = count() > 0 ? kTabHeight + 2 : 2;
    return QRect(4, top + 2, std::max(0, width() - 8), std::max(0, height() - top - 6));
}

// Centres by average character width: 10 characters of 6 pixels in a 100 pixel tab give (100 - 60)
// / 2 = 20. Text estimated as wide as the tab or wider starts at 5.
int CDrawTabCtrl::text_margin(int tab_width, int average_char_width, int chars) {
    const int estimate = average_char_width * chars;
    return tab_width > estimate ? (tab_width - estimate) / 2 : 5;
}

QColor CDrawTabCtrl::text_color(bool visible, bool selected) {
    if (!visible) return QColor(150, 150, 150);
    return selected ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QSize CDrawTabCtrl::tabSizeHint(int index) const {
    const QFontMetrics fm(font());
    return QSize(std::max(60, fm.horizontalAdvance(tabText(index)) + 20), kTabHeight);
}

void CDrawTabCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    QRect border = rect();
    border.setTop(display_rect().top() - 2);
    draw_main_border(p, border);
    const int n = count();
    if (n == 0) return;
    const int selected = currentIndex();
    // Runs from last to first, so where neighbours overlap the left one lies on top.
    for (int i = n - 1; i >= 0; --i) {
        if (i == selected) continue;
        const QRect r = tabRect(i).adjusted(2, 0, 0, 0);
        DrawItem(p, i, r, false);
        draw_item_border(p, i, r);
    }
    if (selected >= 0) {
        const QRect r = tabRect(selected).adjusted(2, 0, 0, 0);
        DrawItem(p, selected, r, true);
        draw_item_border(p, selected, r);
        if (hasFocus()) draw_focus_frame(p, r, text_color(is_tab_visible(selected), true));
    }
}

void CDrawTabCtrl::draw_main_border(QPainter& p, const QRect& rect) {
    const QRect r = rect.adjusted(1, 0, 0, 0);
    p.setPen(kFrame);
    p.setBrush(Qt::NoBrush);
    // A one pixel pen draws one pixel beyond the rectangle's size, so it is shrunk to keep the
    // right and bottom lines inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void CDrawTabCtrl::DrawItem(QPainter& p, int index, const QRect& rect, bool selected) {
    const QString text = tabText(index).left(498);
    const QFontMetrics fm(font());
    const int margin = text_margin(rect.width(), fm.averageCharWidth(), int(text.size()));
    const QPoint at(rect.left() + margin, rect.top() + 5);
    const QRect text_rect(at, QSize(std::max(0, rect.right() - at.x() + 1), std::max(0, rect.bottom() - at.y() + 1)));
    auto face = [&](int bitmap, const QColor& colour) {
        const QImage img = property_bitmap(bitmap);
        // The image is stretched to the tab. If it is missing, the text is still drawn.
        if (!img.isNull()) p.drawImage(rect, img);
        p.setPen(colour);
        p.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    if (is_tab_visible(index)) {
        face(IDB_TAB_FACE, text_color(true, false));
        // The selected art goes over the normal face, so the text is drawn again in its selected
        // colour.
        if (selected) face(IDB_TAB_SELECTED, text_color(true, true));
    } else {
        face(IDB_TAB_HIDDEN, text_color(false, false));
    }
}

} // namespace zelmark
