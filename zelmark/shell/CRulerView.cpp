/*
 * Computes and paints the millimetre rulers along the label view, and sets up the corner button
 * between them. An update record brings scroll, extent and zoom, which are stored before anything
 * is drawn; painting then asks compute_marks for the marks near the visible stretch, draws the
 * lines, then the numbers, and the marker last. Both widgets take focus on a click and report it
 * through on_focus.
 */
#include "zelmark/shell/CRulerView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVarLengthArray>

#include "platform/text/Text.h"

namespace zelmark {

namespace {

const QColor kRulerBackground(236, 233, 216);

QFont ruler_font(int pixels) {
    QFont font("Times New Roman");
    font.setPixelSize(pixels);
    return font;
}

// The corner button's picture: a magnifier over a small label, drawn for 1x and 2x screens.
QIcon search_label_icon() {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(12 * scale, 12 * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 0.5, 7, 8));
        p.setPen(QPen(QColor(15, 51, 109), 1.4));
        p.setBrush(QColor(215, 232, 252));
        p.drawEllipse(QRectF(3.5, 3.5, 5, 5));
        p.drawLine(QPointF(8, 8), QPointF(11.2, 11.2));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

CRulerView::CRulerView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::vector<ruler_mark> CRulerView::compute_marks(int orientation, double zoom, platform::CSize extent) {
    return compute_marks(orientation, zoom, extent, 0, std::numeric_limits<int>::max());
}

std::vector<ruler_mark> CRulerView::compute_marks(int orientation, double zoom, platform::CSize extent, int from,
                                                  int to) {
    std::vector<ruler_mark> marks;
    const int major = static_cast<int>(100 * zoom);
    const int minor = static_cast<int>(10 * zoom);
    // Below zoom 0.1 the minor step truncates to 0 and the ruler has no marks. The test also keeps
    // step, the divisor further down, above zero.
    if (major <= 0 || minor <= 0) return marks;
    const int length = orientation == 1 ? extent.cx : extent.cy;
    // When zoomed out the marks run on past the canvas: a length of 1000 at zoom 0.5 gives
    // max(500, 1000) = 1000 pixels.
    const int end = std::max(static_cast<int>(length * zoom), length);
    const double unit = 10 * zoom;
    // Every mark lies on a multiple of the minor step, or of the major step where a millimetre
    // is under 3 pixels.
    const int step = unit >= 3.0 ? minor : major;
    const int first = std::max(from, 0);
    // Starts at the first multiple of step that is not below first: with step 10, 43 becomes 52 /
    // 10 * 10 = 50 and 40 stays 40.
    for (int p = (first + step - 1) / step * step; p < end && p <= to; p += step) {
        if (p % major == 0) {
            // Zero lies 250 mm in from the canvas's edge: at zoom 1 position 2500 gives 0 and 2600
            // gives 10. Rounding up makes good the truncated step: at zoom 0.333, 33 / 3.33 = 9.9
            // counts as 10, giving -240.
            const int n = static_cast<int>(std::ceil(p / unit)) - 250;
            bool print;
            // With under 15 pixels between long marks only every second number is printed: -240
            // is, -230 is not. At exactly 15 the vertical ruler prints none.
            if (orientation == 1) print = major >= 15 || (n / 10) % 2 == 0;
            else print = major > 15 || (major != 15 && (n / 10) % 2 == 0);
            marks.push_back({p, 9, print ? platform::text::format("%d", n) : std::string()});
        } else if (unit > 3.0) {
            marks.push_back({p, 5, {}});
        }
    }
    return marks;
}

void CRulerView::update(const ruler_update& record) {
    m_ptScroll = record.scroll;
    m_szExtent = platform::CSize(record.canvas_size.x, record.canvas_size.y);
    m_dZoom = record.zoom;
    // Ruler 3 moves only the marker, 2 means the horizontal ruler and 1 the vertical; a record for
    // the other ruler just schedules a paint with the new values.
    if (record.ruler == 3) {
        draw_marker(record.offset.x, record.offset.y);
    } else if ((record.ruler == 2 && m_nOrientation == 1) || (record.ruler == 1 && m_nOrientation == 0)) {
        if (s_with_window > 0) QWidget::update();
        else repaint();
    } else {
        QWidget::update();
    }
}

void CRulerView::draw_marker(int x, int y) {
    if (m_nOrientation == 1 && x > m_szExtent.cx * m_dZoom) return;
    if (m_nOrientation == 0 && y > m_szExtent.cy * m_dZoom) return;
    m_ptMarker = platform::CPoint(x, y);
    marker_shown_ = true;
    QWidget::update();
}

void CRulerView::paintEvent(QPaintEvent*) { OnDraw(); }

void CRulerView::OnDraw() {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), kRulerBackground);
    // Zoom is 0 until the first update arrives, so a new ruler shows only its background.
    if (m_dZoom < 0.1) return;
    const bool horizontal = m_nOrientation == 1;
    const QFont font = ruler_font(horizontal ? 12 : 10);
    p.setFont(font);
    p.setPen(Qt::black);
    const int first = horizontal ? m_ptScroll.x : m_ptScroll.y;
    const int last = first + (horizontal ? width() : height());
    // Only the marks in sight, with room for the numbers of those just outside.
    const std::vector<ruler_mark> marks = compute_marks(m_nOrientation, m_dZoom, m_szExtent, first - 40, last + 40);
    QVarLengthArray<QLine, 256> lines;
    for (const ruler_mark& m : marks) {
        const int at = m.position - first;
        lines.append(horizontal ? QLine(at, 0, at, m.length - 1) : QLine(0, at, m.length - 1, at));
    }
    p.drawLines(lines.constData(), static_cast<int>(lines.size()));
    // A number only ever covers marks before its own, so the marks can all go first.
    const QFontMetrics metrics(font, this);
    const QFontMetricsF exact(font, this);
    for (const ruler_mark& m : marks) {
        if (m.number.empty()) continue;
        const QString number = QString::fromLatin1(m.number.data(), static_cast<int>(m.number.size()));
        const int at = m.position - first;
        if (horizontal) {
            // Right-aligned on the mark, its top 3 pixels down.
            p.drawText(QPointF(at - exact.horizontalAdvance(number), 3 + exact.ascent()), number);
        } else {
            // Turned a quarter to the left, starting at the mark, 5 pixels from the edge.
            p.setTransform(QTransform(0, -1, 1, 0, 5, at));
            // In the turned system x runs up the ruler and y away from its left edge, so the
            // ascent puts the top of the digits at pixel 5.
            p.drawText(QPoint(0, metrics.ascent()), number);
            p.resetTransform();
        }
    }
    m_ptMarker = marker_shown_ ? m_ptMarker : platform::CPoint(0, 0);
    if (marker_shown_) {
        // White under exclusive-or inverts what is there, so the marker turns black marks white
        // and the light background dark.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        if (horizontal) p.drawLine(m_ptMarker.x, 0, m_ptMarker.x, height());
        else p.drawLine(0, m_ptMarker.y, width(), m_ptMarker.y);
    }
}

void CRulerView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (on_focus) on_focus();
}

CRulerCornerView::CRulerCornerView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    m_btnSearch = new QPushButton(this);
    m_btnSearch->setObjectName("Search label");
    m_btnSearch->setToolTip("Search label");
    m_btnSearch->setGeometry(0, 0, 15, 15);
    m_btnSearch->setIcon(search_label_icon());
    m_btnSearch->setIconSize(QSize(12, 12));
    m_btnSearch->setFlat(true);
    m_btnSearch->setFocusPolicy(Qt::NoFocus);
    // The button refuses focus and hands it to the corner, so a click on it takes the same route
    // through on_focus as a click beside it.
    QObject::connect(m_btnSearch, &QPushButton::clicked, this, [this] { setFocus(Qt::MouseFocusReason); });
    m_btnSearch->show();
}

void CRulerCornerView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (on_focus) on_focus();
}

} // namespace zelmark
