#include "platform/gdi/CRgn.h"

#include <QPolygon>

#include "platform/gdi/GdiData.h"

namespace platform {

using gdi_detail::RgnData;

namespace {

const QRegion* region_of(const CRgn* r) {
    return r && r->data() ? &static_cast<const RgnData&>(*r->data()).region : nullptr;
}

int region_type(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect rect_of(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

} // namespace

bool CRgn::CreateRectRgn(int l, int t, int r, int b) {
    auto d = std::make_shared<RgnData>();
    d->region = QRegion(rect_of(l, t, r, b));
    data_ = std::move(d);
    return true;
}

bool CRgn::CreateRectRgnIndirect(const CRect* rect) {
    return rect && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

bool CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
    auto d = std::make_shared<RgnData>();
    d->region = QRegion(rect_of(l, t, r, b), QRegion::Ellipse);
    data_ = std::move(d);
    return true;
}

bool CRgn::CreatePolygonRgn(const CPoint* points, int count, int mode) {
    if (points == nullptr || count < 2) return false;
    QPolygon poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    auto d = std::make_shared<RgnData>();
    d->region = QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    data_ = std::move(d);
    return true;
}

void CRgn::SetRectRgn(int l, int t, int r, int b) { CreateRectRgn(l, t, r, b); }

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    const QRegion* ra = region_of(a);
    const QRegion* rb = region_of(b);
    if (!data_ || ra == nullptr || (mode != RGN_COPY && rb == nullptr)) return RGN_ERROR;
    QRegion out;
    switch (mode) {
    case RGN_AND: out = ra->intersected(*rb); break;
    case RGN_OR: out = ra->united(*rb); break;
    case RGN_XOR: out = ra->xored(*rb); break;
    case RGN_DIFF: out = ra->subtracted(*rb); break;
    case RGN_COPY: out = *ra; break;
    default: return RGN_ERROR;
    }
    static_cast<RgnData&>(*data_).region = out;
    return region_type(out);
}

int CRgn::CopyRgn(const CRgn* src) {
    if (!data_) CreateRectRgn(0, 0, 0, 0);
    return CombineRgn(src, nullptr, RGN_COPY);
}

int CRgn::OffsetRgn(int dx, int dy) {
    if (!data_) return RGN_ERROR;
    auto& r = static_cast<RgnData&>(*data_).region;
    r.translate(dx, dy);
    return region_type(r);
}

bool CRgn::PtInRegion(int x, int y) const {
    const QRegion* r = region_of(this);
    return r && r->contains(QPoint(x, y));
}

bool CRgn::RectInRegion(const CRect* rect) const {
    const QRegion* r = region_of(this);
    return r && rect && r->intersects(rect_of(rect->left, rect->top, rect->right, rect->bottom));
}

bool CRgn::EqualRgn(const CRgn* other) const {
    const QRegion* a = region_of(this);
    const QRegion* b = region_of(other);
    return a && b && *a == *b;
}

int CRgn::GetRgnBox(CRect* rect) const {
    const QRegion* r = region_of(this);
    if (!r || !rect) return RGN_ERROR;
    if (r->isEmpty()) {
        rect->SetRectEmpty();
        return NULLREGION;
    }
    QRect b = r->boundingRect();
    rect->SetRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    return region_type(*r);
}

bool CRgn::IsEmpty() const {
    const QRegion* r = region_of(this);
    return !r || r->isEmpty();
}

} // namespace platform
