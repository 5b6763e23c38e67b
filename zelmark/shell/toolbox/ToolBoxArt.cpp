#include "zelmark/shell/toolbox/ToolBoxArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace zelmark::toolbox_art {

namespace {

using Paint = std::function<void(QPainter&, qreal size)>;

// One picture of `size` logical pixels at a device pixel ratio, painted in logical units.
QPixmap render(int size, qreal dpr, const Paint& paint) {
    QPixmap pm(QSize(qRound(size * dpr), qRound(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p, size);
    return pm;
}

// An icon with its picture at 1x and 2x for each size.
QIcon icon(std::initializer_list<int> sizes, const Paint& paint) {
    QIcon i;
    for (int s : sizes)
        for (qreal dpr : {1.0, 2.0}) i.addPixmap(render(s, dpr, paint));
    return i;
}

const QColor kInk(40, 52, 70);

void folder(QPainter& p, qreal s, bool open) {
    const qreal u = s / 16.0;
    p.setPen(QPen(QColor(150, 110, 20), u));
    QPainterPath back;
    back.moveTo(1.5 * u, 3 * u);
    back.lineTo(6 * u, 3 * u);
    back.lineTo(7.5 * u, 4.5 * u);
    back.lineTo(14.5 * u, 4.5 * u);
    back.lineTo(14.5 * u, 13.5 * u);
    back.lineTo(1.5 * u, 13.5 * u);
    back.closeSubpath();
    p.setBrush(QColor(232, 186, 72));
    p.drawPath(back);
    QPainterPath front;
    if (open) {
        front.moveTo(3.5 * u, 7 * u);
        front.lineTo(15.5 * u, 7 * u);
        front.lineTo(13.5 * u, 13.5 * u);
        front.lineTo(1.5 * u, 13.5 * u);
    } else {
        front.moveTo(1.5 * u, 6.5 * u);
        front.lineTo(14.5 * u, 6.5 * u);
        front.lineTo(14.5 * u, 13.5 * u);
        front.lineTo(1.5 * u, 13.5 * u);
    }
    front.closeSubpath();
    p.setBrush(QColor(252, 214, 110));
    p.drawPath(front);
}

// A sheet with a folded corner holding a small group of shapes.
void component(QPainter& p, qreal s, bool selected) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kInk, u));
    p.setBrush(selected ? QColor(206, 226, 255) : QColor(250, 250, 250));
    QPainterPath sheet;
    sheet.moveTo(2.5 * u, 1.5 * u);
    sheet.lineTo(10 * u, 1.5 * u);
    sheet.lineTo(13.5 * u, 5 * u);
    sheet.lineTo(13.5 * u, 14.5 * u);
    sheet.lineTo(2.5 * u, 14.5 * u);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(10 * u, 1.5 * u), QPointF(10 * u, 5 * u));
    p.drawLine(QPointF(10 * u, 5 * u), QPointF(13.5 * u, 5 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 210));
    p.drawRect(QRectF(4.5 * u, 7 * u, 4 * u, 3 * u));
    p.setBrush(QColor(220, 80, 60));
    p.drawEllipse(QRectF(7.5 * u, 9.5 * u, 4 * u, 3.5 * u));
}

// Bars of a linear symbol over `r`.
void bars(QPainter& p, const QRectF& r) {
    static const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1};
    int total = 0;
    for (int w : widths) total += w;
    const qreal unit = r.width() / total;
    qreal x = r.left();
    bool bar = true;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int w : widths) {
        if (bar) p.drawRect(QRectF(x, r.top(), w * unit, r.height()));
        x += w * unit;
        bar = !bar;
    }
}

void object_kind(QPainter& p, qreal s, int kind) {
    const qreal u = s / 16.0;
    const QRectF box(2.5 * u, 3.5 * u, 11 * u, 9 * u);
    p.setPen(QPen(kInk, 1.2 * u));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0: bars(p, QRectF(2 * u, 3 * u, 12 * u, 10 * u)); break;
    case 1: {
        QFont f;
        f.setPixelSize(qRound(12 * u));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case 2:
        p.setPen(QPen(kInk, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3 * u, 13 * u), QPointF(13 * u, 3 * u));
        break;
    case 3:
        p.setBrush(QColor(210, 228, 250));
        p.drawRect(box);
        break;
    case 4:
        p.setBrush(QColor(250, 222, 210));
        p.drawEllipse(box);
        break;
    default: {
        p.setBrush(QColor(200, 230, 255));
        p.drawRect(box);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 160, 80));
        QPainterPath hill;
        hill.moveTo(3.2 * u, 12 * u);
        hill.lineTo(7 * u, 7.5 * u);
        hill.lineTo(9.5 * u, 10 * u);
        hill.lineTo(11 * u, 8.5 * u);
        hill.lineTo(12.8 * u, 12 * u);
        hill.closeSubpath();
        p.drawPath(hill);
        p.setBrush(QColor(240, 190, 40));
        p.drawEllipse(QPointF(10.5 * u, 6 * u), 1.3 * u, 1.3 * u);
        break;
    }
    }
}

} // namespace

QIcon tree_icon(int image) {
    return icon({16}, [image](QPainter& p, qreal s) {
        if (image <= 1) folder(p, s, image == 1);
        else component(p, s, image == 3);
    });
}

QIcon tree_item_icon(const QIcon& normal, const QIcon& selected) {
    QIcon i;
    for (qreal dpr : {1.0, 2.0}) {
        const QSize size(qRound(16 * dpr), qRound(16 * dpr));
        QPixmap n = normal.pixmap(size);
        QPixmap s = selected.pixmap(size);
        n.setDevicePixelRatio(dpr);
        s.setDevicePixelRatio(dpr);
        i.addPixmap(n, QIcon::Normal);
        i.addPixmap(s, QIcon::Selected);
    }
    return i;
}

QIcon symbology_icon(int image) {
    return icon({16}, [image](QPainter& p, qreal s) {
        if (image <= 1) {
            folder(p, s, image == 1);
            return;
        }
        const qreal u = s / 16.0;
        p.setPen(QPen(QColor(150, 160, 175), u));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5 * u, 2.5 * u, 13 * u, 11 * u));
        bars(p, QRectF(3 * u, 4 * u, 10 * u, 8 * u));
    });
}

QIcon object_icon(int kind) {
    return icon({16, 32}, [kind](QPainter& p, qreal s) { object_kind(p, s, kind); });
}

QPixmap drag_pixmap(qreal dpr) {
    return render(32, dpr, [](QPainter& p, qreal s) {
        p.setPen(QPen(kInk, 1.5, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawRect(QRectF(2, 2, s - 4, s - 4));
        p.setPen(QPen(kInk, 2));
        p.drawLine(QPointF(s / 2, 9), QPointF(s / 2, s - 9));
        p.drawLine(QPointF(9, s / 2), QPointF(s - 9, s / 2));
    });
}

} // namespace zelmark::toolbox_art
