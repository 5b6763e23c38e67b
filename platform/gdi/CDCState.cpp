#include "platform/gdi/CDC.h"

#include <QImage>
#include <cmath>
#include <utility>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDCPrivate.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"

namespace platform {

using namespace gdi_detail;

namespace {

// Stock objects shared by every context.
CGdiObject* stock_object(int index) {
    static CPen pens[3];
    static CBrush brushes[6];
    static CFont fonts[2];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 6; ++i) brushes[i].CreateStockObject(WHITE_BRUSH + i);
        pens[0].CreateStockObject(WHITE_PEN);
        pens[1].CreateStockObject(BLACK_PEN);
        pens[2].CreateStockObject(NULL_PEN);
        fonts[0].CreateStockObject(SYSTEM_FONT);
        fonts[1].CreateStockObject(DEFAULT_GUI_FONT);
        made = true;
    }
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &brushes[index];
    if (index >= WHITE_PEN && index <= NULL_PEN) return &pens[index - WHITE_PEN];
    if (index == SYSTEM_FONT) return &fonts[0];
    if (index == DEFAULT_GUI_FONT) return &fonts[1];
    return nullptr;
}

} // namespace

DCImpl::DCImpl() { reset_objects(); }

DCImpl::~DCImpl() = default;

CBitmap* DCImpl::own_bitmap() {
    if (!default_bitmap) default_bitmap = std::make_unique<CBitmap>();
    if (!default_bitmap->GetSafeHandle()) default_bitmap->CreateBitmap(1, 1, 1, 1);
    return default_bitmap.get();
}

void DCImpl::reset_objects() {
    s.pen_obj = static_cast<CPen*>(stock_object(BLACK_PEN));
    s.brush_obj = static_cast<CBrush*>(stock_object(WHITE_BRUSH));
    s.font_obj = static_cast<CFont*>(stock_object(SYSTEM_FONT));
    s.pen = s.pen_obj->data();
    s.brush = s.brush_obj->data();
    s.font = s.font_obj->data();
}

// --- mapping -------------------------------------------------------------------------------------

QTransform DCImpl::page() const {
    double sx = 1, sy = 1;
    auto units = [&](double per_inch) {
        sx = dpi_x / per_inch;
        sy = -dpi_y / per_inch;
    };
    switch (s.map_mode) {
    case MM_LOMETRIC: units(254); break;
    case MM_HIMETRIC: units(2540); break;
    case MM_LOENGLISH: units(100); break;
    case MM_HIENGLISH: units(1000); break;
    case MM_TWIPS: units(1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        sx = s.win_ext.width() ? double(s.vp_ext.width()) / s.win_ext.width() : 1;
        sy = s.win_ext.height() ? double(s.vp_ext.height()) / s.win_ext.height() : 1;
        if (s.map_mode == MM_ISOTROPIC) {
            double m = std::min(std::abs(sx), std::abs(sy));
            sx = sx < 0 ? -m : m;
            sy = sy < 0 ? -m : m;
        }
        break;
    default: break;
    }
    return QTransform(sx, 0, 0, sy, s.vp_org.x() - s.win_org.x() * sx, s.vp_org.y() - s.win_org.y() * sy);
}

QTransform DCImpl::xf() const { return s.graphics_mode == GM_ADVANCED ? s.world * page() : page(); }

double DCImpl::scale() const {
    QTransform t = xf();
    QPointF a = t.map(QPointF(0, 0)), b = t.map(QPointF(1, 0)), c = t.map(QPointF(0, 1));
    return (std::hypot(b.x() - a.x(), b.y() - a.y()) + std::hypot(c.x() - a.x(), c.y() - a.y())) / 2;
}

QRect DCImpl::dev_rect(int l, int t, int r, int b) const {
    QPoint p1 = dev(l, t), p2 = dev(r, b);
    return QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                 QPoint(std::max(p1.x(), p2.x()) - 1, std::max(p1.y(), p2.y()) - 1));
}

CPoint DCImpl::logical(QPointF d) const {
    QPointF l = xf().inverted().map(d);
    return CPoint(int(std::lround(l.x())), int(std::lround(l.y())));
}

// --- state ---------------------------------------------------------------------------------------

int CDC::SaveDC() {
    d->saved.push_back(d->s);
    return int(d->saved.size());
}

bool CDC::RestoreDC(int saved) {
    int n = int(d->saved.size());
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n) return false;
    d->s = d->saved[index];
    d->saved.resize(index);
    return true;
}

int CDC::SetMapMode(int mode) {
    int old = d->s.map_mode;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    d->s.map_mode = mode;
    return old;
}
int CDC::GetMapMode() const { return d->s.map_mode; }

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old(d->s.win_org.x(), d->s.win_org.y());
    d->s.win_org = QPoint(x, y);
    return old;
}
CPoint CDC::GetWindowOrg() const { return CPoint(d->s.win_org.x(), d->s.win_org.y()); }

CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old(d->s.win_ext.width(), d->s.win_ext.height());
    if (cx == 0 || cy == 0) return old;
    if (d->s.map_mode == MM_ISOTROPIC || d->s.map_mode == MM_ANISOTROPIC) d->s.win_ext = QSize(cx, cy);
    return old;
}
CSize CDC::GetWindowExt() const { return CSize(d->s.win_ext.width(), d->s.win_ext.height()); }

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old(d->s.vp_org.x(), d->s.vp_org.y());
    d->s.vp_org = QPoint(x, y);
    return old;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint old = GetViewportOrg();
    d->s.vp_org += QPoint(dx, dy);
    return old;
}
CPoint CDC::GetViewportOrg() const { return CPoint(d->s.vp_org.x(), d->s.vp_org.y()); }

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old(d->s.vp_ext.width(), d->s.vp_ext.height());
    if (cx == 0 || cy == 0) return old;
    if (d->s.map_mode == MM_ISOTROPIC || d->s.map_mode == MM_ANISOTROPIC) d->s.vp_ext = QSize(cx, cy);
    return old;
}
CSize CDC::GetViewportExt() const { return CSize(d->s.vp_ext.width(), d->s.vp_ext.height()); }

int CDC::SetGraphicsMode(int mode) {
    int old = d->s.graphics_mode;
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
    if (mode == GM_COMPATIBLE && !d->s.world.isIdentity()) return 0;
    d->s.graphics_mode = mode;
    return old;
}
int CDC::GetGraphicsMode() const { return d->s.graphics_mode; }

bool CDC::SetWorldTransform(const XFORM* xf) {
    if (!xf || d->s.graphics_mode != GM_ADVANCED) return false;
    d->s.world = QTransform(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    return true;
}

bool CDC::GetWorldTransform(XFORM* xf) const {
    if (!xf) return false;
    const QTransform& w = d->s.world;
    *xf = XFORM{float(w.m11()), float(w.m12()), float(w.m21()), float(w.m22()), float(w.dx()), float(w.dy())};
    return true;
}

bool CDC::ModifyWorldTransform(const XFORM* xf, int mode) {
    if (d->s.graphics_mode != GM_ADVANCED) return false;
    if (mode == MWT_IDENTITY) {
        d->s.world = QTransform();
        return true;
    }
    if (!xf) return false;
    QTransform m(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    if (mode == MWT_LEFTMULTIPLY) d->s.world = m * d->s.world;
    else if (mode == MWT_RIGHTMULTIPLY) d->s.world = d->s.world * m;
    else return false;
    return true;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i) {
        QPoint p = d->dev(points[i]);
        points[i] = CPoint(p.x(), p.y());
    }
}
void CDC::LPtoDP(CRect* r) const {
    CPoint pts[2] = {r->TopLeft(), r->BottomRight()};
    LPtoDP(pts, 2);
    *r = CRect(pts[0], pts[1]);
}
// Sizes keep their sign: only the lengths are converted.
static CSize keep_sign(CSize in, CPoint a, CPoint b) {
    int cx = std::abs(b.x - a.x), cy = std::abs(b.y - a.y);
    return CSize(in.cx < 0 ? -cx : cx, in.cy < 0 ? -cy : cy);
}

void CDC::LPtoDP(CSize* s) const {
    CPoint pts[2] = {CPoint(0, 0), CPoint(s->cx, s->cy)};
    LPtoDP(pts, 2);
    *s = keep_sign(*s, pts[0], pts[1]);
}
void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = d->logical(QPointF(points[i].x, points[i].y));
}
void CDC::DPtoLP(CRect* r) const {
    CPoint pts[2] = {r->TopLeft(), r->BottomRight()};
    DPtoLP(pts, 2);
    *r = CRect(pts[0], pts[1]);
}
void CDC::DPtoLP(CSize* s) const {
    CPoint pts[2] = {CPoint(0, 0), CPoint(s->cx, s->cy)};
    DPtoLP(pts, 2);
    *s = keep_sign(*s, pts[0], pts[1]);
}

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(d->s.text, c); }
COLORREF CDC::GetTextColor() const { return d->s.text; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(d->s.bk, c); }
COLORREF CDC::GetBkColor() const { return d->s.bk; }
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(d->s.bk_mode, mode);
}
int CDC::GetBkMode() const { return d->s.bk_mode; }
int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(d->s.rop2, mode);
}
int CDC::GetROP2() const { return d->s.rop2; }
unsigned CDC::SetTextAlign(unsigned flags) { return std::exchange(d->s.align, flags); }
unsigned CDC::GetTextAlign() const { return d->s.align; }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(d->s.fill_mode, mode);
}
int CDC::GetPolyFillMode() const { return d->s.fill_mode; }
int CDC::SetArcDirection(int dir) {
    if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
    return std::exchange(d->s.arc_dir, dir);
}
int CDC::GetArcDirection() const { return d->s.arc_dir; }
int CDC::SetStretchBltMode(int mode) { return std::exchange(d->s.stretch_mode, mode); }
int CDC::GetStretchBltMode() const { return d->s.stretch_mode; }

// --- objects -------------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
    if (!pen || !pen->data()) return nullptr;
    CPen* old = d->s.pen_obj;
    d->s.pen = pen->data();
    d->s.pen_obj = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->data()) return nullptr;
    CBrush* old = d->s.brush_obj;
    d->s.brush = brush->data();
    d->s.brush_obj = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->data()) return nullptr;
    CFont* old = d->s.font_obj;
    d->s.font = font->data();
    d->s.font_obj = font;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap || !bitmap->data() || d->target != Impl::Target::Memory) return nullptr;
    auto data = std::static_pointer_cast<BitmapData>(bitmap->data());
    if (data->owner && data->owner != d.get()) return nullptr; // selected elsewhere
    CBitmap* old = d->bitmap_obj;
    d->release_bitmap();
    d->bitmap = data;
    d->bitmap->owner = d.get();
    d->bitmap_obj = bitmap;
    d->image = &data->image;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    switch (object->kind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::Region: SelectClipRgn(static_cast<CRgn*>(object)); return nullptr;
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* o = stock_object(index);
    return o ? SelectObject(o) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return d->s.pen_obj; }
CBrush* CDC::GetCurrentBrush() const { return d->s.brush_obj; }
CFont* CDC::GetCurrentFont() const { return d->s.font_obj; }
CBitmap* CDC::GetCurrentBitmap() const { return d->bitmap_obj; }

// --- clipping ------------------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* rgn) {
    if (!rgn || !rgn->data()) {
        d->s.has_clip = false;
        d->s.clip = QRegion();
        return SIMPLEREGION;
    }
    d->s.has_clip = true;
    d->s.clip = static_cast<const RgnData&>(*rgn->data()).region;
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    QRegion rr(d->dev_rect(l, t, r, b));
    if (!d->s.has_clip) {
        QRect full = d->image ? d->image->rect() : QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
        d->s.clip = QRegion(full);
        d->s.has_clip = true;
    }
    d->s.clip = d->s.clip.intersected(rr);
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    QRegion rr(d->dev_rect(l, t, r, b));
    if (!d->s.has_clip) {
        QRect full = d->image ? d->image->rect() : QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
        d->s.clip = QRegion(full);
        d->s.has_clip = true;
    }
    d->s.clip = d->s.clip.subtracted(rr);
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::GetClipBox(CRect* rect) const {
    if (!rect) return RGN_ERROR;
    QRect b;
    int type = SIMPLEREGION;
    if (d->s.has_clip) {
        b = d->s.clip.boundingRect();
        type = d->s.clip.isEmpty() ? NULLREGION : d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
    } else {
        b = QRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    }
    CRect r(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    DPtoLP(&r);
    r.NormalizeRect();
    *rect = r;
    return type;
}

bool CDC::PtVisible(int x, int y) const {
    QPoint p = d->dev(x, y);
    if (d->s.has_clip && !d->s.clip.contains(p)) return false;
    return true;
}

} // namespace platform
