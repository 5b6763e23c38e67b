#include "zelmark/shell/toolbox/ToolBoxArt.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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

// Adds an icon's pictures of one size at one device pixel ratio.
using AddPictures = std::function<void(QIcon&, int size, qreal dpr)>;

// An icon of pictures at 1x and 2x for each of its sizes, each drawn when first asked for. It
// answers as the icon holding all of them does: a request at a ratio above 1 gets the whole set
// first; one at 1x needs only the picture of the size that request would be met from.
class ArtEngine : public QIconEngine {
public:
    ArtEngine(std::vector<int> sizes, AddPictures add) : sizes_(std::move(sizes)), add_(std::move(add)) {}

    QIconEngine* clone() const override { return new ArtEngine(*this); }
    QString key() const override { return QStringLiteral("zelmark-toolbox-art"); }
    bool isNull() override { return false; }

    // Known without drawing: the size of the picture the request is met from, scaled down to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = size_for(size);
        QSize actual(side, side);
        if (side > 0 && (side > size.width() || side > size.height())) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        fill_all();
        return pictures_.availableSizes(mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        fill_for(size);
        return pictures_.pixmap(size, 1.0, mode, state);
    }
    // `size` is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!(scale > 1.0)) return pixmap(size, mode, state);
        fill_all();
        // The logical size the set is asked at, as QIcon::pixmap scales it.
        QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        for (int dw : {0, -1, 1})
            for (int dh : {0, -1, 1}) {
                const QSize l = logical + QSize(dw, dh);
                if (l * scale == size) return pictures_.pixmap(l, scale, mode, state);
            }
        return pictures_.pixmap(logical, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Whichever ratio the set goes by, the painter's or the application's.
        const qreal dpr =
            std::max(painter->device() ? painter->device()->devicePixelRatio() : 1.0, qApp->devicePixelRatio());
        if (dpr > 1.0) fill_all();
        else fill_for(rect.size());
        pictures_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    void fill(int size, qreal dpr) {
        const std::pair<int, qreal> key(size, dpr);
        if (std::find(filled_.begin(), filled_.end(), key) != filled_.end()) return;
        filled_.push_back(key);
        add_(pictures_, size, dpr);
    }
    void fill_all() {
        for (qreal dpr : {1.0, 2.0})
            for (int s : sizes_) fill(s, dpr);
    }
    // The size of the 1x picture a request of `size` is met from: the smallest at least as large,
    // else the largest.
    int size_for(const QSize& size) const {
        const int wanted = size.width() * size.height();
        int best = -1;
        for (int s : sizes_) {
            if (best < 0) best = s;
            else if (std::min(s, best) * std::min(s, best) >= wanted) best = std::min(s, best);
            else best = std::max(s, best);
        }
        return best;
    }
    void fill_for(const QSize& size) {
        if (const int best = size_for(size); best > 0) fill(best, 1.0);
    }

    std::vector<int> sizes_;
    AddPictures add_;
    QIcon pictures_;
    std::vector<std::pair<int, qreal>> filled_;
};

// An icon of one picture drawn at each of `sizes`.
QIcon icon(std::initializer_list<int> sizes, Paint paint) {
    return QIcon(new ArtEngine(
        sizes, [paint = std::move(paint)](QIcon& i, int s, qreal dpr) { i.addPixmap(render(s, dpr, paint)); }));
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
    return QIcon(new ArtEngine({16}, [normal, selected](QIcon& i, int s, qreal dpr) {
        i.addPixmap(normal.pixmap(QSize(s, s), dpr), QIcon::Normal);
        i.addPixmap(selected.pixmap(QSize(s, s), dpr), QIcon::Selected);
    }));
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
