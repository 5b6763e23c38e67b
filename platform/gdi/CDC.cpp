#include "platform/gdi/CDC.h"

#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "platform/gdi/CDCPrivate.h"

namespace platform {

using namespace gdi_detail;

namespace {

int screen_dpi() {
    if (auto* s = QGuiApplication::primaryScreen()) return int(std::lround(s->logicalDotsPerInchY()));
    return 96;
}

QPainter::CompositionMode rop2_mode(int rop) {
    switch (rop) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

// --- painter -------------------------------------------------------------------------------------

QPainter* DCImpl::painter() {
    if (ext_painter) return ext_painter;
    flush();
    if (own_painter.isActive()) return &own_painter;
    if ((target == Target::Image || target == Target::Memory) && image && !image->isNull()) {
        clip_painter = nullptr;
        if (!own_painter.begin(image)) return nullptr;
        setup(&own_painter);
        return &own_painter;
    }
    return nullptr;
}

void DCImpl::setup(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->resetTransform();
    p->setClipping(false);
}

void DCImpl::end_painter() {
    clip_painter = nullptr;
    if (own_painter.isActive()) own_painter.end();
}

void DCImpl::release_bitmap() {
    flush();
    end_painter();
    if (bitmap && bitmap->owner == this) bitmap->owner = nullptr;
    bitmap.reset();
    bitmap_obj = nullptr;
    image = nullptr;
}

void DCImpl::release() {
    release_bitmap();
    if (ext_painter) ext_painter->restore();
    ext_painter = nullptr;
    clip_painter = nullptr;
    device_transform.reset();
    end_painter();
    paged = nullptr;
    doc_open = false;
    target = Target::None;
}

QPainter* DCImpl::begin_draw(int rop2) {
    QPainter* p = painter();
    if (!p) return nullptr;
    if (rop2 == R2_NOP) return nullptr;
    if (p->transform() != device_transform) p->setTransform(device_transform);
    if (clip_painter != p || clip_on != s.has_clip || (s.has_clip && clip_set != s.clip) ||
        p->hasClipping() != s.has_clip) {
        if (s.has_clip) p->setClipRegion(s.clip);
        else p->setClipping(false);
        clip_painter = p;
        clip_on = s.has_clip;
        clip_set = s.has_clip ? s.clip : QRegion();
    }
    const QPainter::CompositionMode mode = raster(p) ? rop2_mode(rop2) : QPainter::CompositionMode_SourceOver;
    if (p->compositionMode() != mode) p->setCompositionMode(mode);
    return p;
}

// --- targets -------------------------------------------------------------------------------------

CDC::CDC() : d(std::make_unique<Impl>()) {}

CDC::~CDC() { d->release(); }

bool CDC::AttachImage(QImage* image, int dpi) {
    if (!image || image->isNull()) return false;
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return false;
    }
    d->release();
    d->target = Impl::Target::Image;
    d->image = image;
    d->dpi_x = d->dpi_y = dpi > 0 ? dpi : 96;
    return true;
}

bool CDC::AttachPainter(QPainter* painter, int dpi, bool keep_transform) {
    if (!painter || !painter->isActive()) return false;
    d->release();
    d->target = Impl::Target::Painter;
    d->ext_painter = painter;
    d->clip_painter = nullptr;
    painter->save();
    const QTransform kept = painter->transform();
    Impl::setup(painter);
    if (keep_transform) {
        d->device_transform = kept;
        painter->setTransform(kept);
    }
    int res = dpi > 0 ? dpi : (painter->device() ? painter->device()->logicalDpiY() : 96);
    d->dpi_x = d->dpi_y = res;
    return true;
}

bool CDC::AttachPrinter(QPagedPaintDevice* device) {
    if (!device) return false;
    d->release();
    d->target = Impl::Target::Printer;
    d->paged = device;
    d->dpi_x = device->logicalDpiX();
    d->dpi_y = device->logicalDpiY();
    return true;
}

bool CDC::CreateCompatibleDC(CDC* dc) {
    d->release();
    d->target = Impl::Target::Memory;
    if (dc) {
        d->dpi_x = dc->GetDeviceCaps(LOGPIXELSX);
        d->dpi_y = dc->GetDeviceCaps(LOGPIXELSY);
    } else {
        d->dpi_x = d->dpi_y = screen_dpi();
    }
    SelectObject(d->own_bitmap());
    return true;
}

bool CDC::CreateDC(const std::string& driver) {
    if (driver != "DISPLAY") return false;
    d->release();
    d->target = Impl::Target::Info;
    d->dpi_x = d->dpi_y = screen_dpi();
    return true;
}

bool CDC::DeleteDC() {
    bool had = d->target != Impl::Target::None;
    d->release();
    d->saved.clear();
    d->s = Impl::State();
    d->reset_objects();
    return had;
}

bool CDC::IsMemoryDC() const { return d->target == Impl::Target::Memory; }

const void* CDC::GetSafeHdc() const { return d->target == Impl::Target::None ? nullptr : d.get(); }

QPainter* CDC::painter() { return d->painter(); }

// --- documents ---------------------------------------------------------------------------------

int CDC::StartDoc(const std::string& /*doc_name*/) {
    if (d->target != Impl::Target::Printer || d->doc_open) return -1;
    if (!d->own_painter.begin(d->paged)) return -1;
    Impl::setup(&d->own_painter);
    d->doc_open = true;
    d->pages_started = 0;
    return 1;
}

int CDC::StartPage() {
    if (!d->doc_open) return -1;
    if (d->pages_started > 0 && !d->paged->newPage()) return -1;
    ++d->pages_started;
    return 1;
}

int CDC::EndPage() { return d->doc_open ? 1 : -1; }

int CDC::EndDoc() {
    if (!d->doc_open) return -1;
    bool ok = d->own_painter.end();
    d->doc_open = false;
    return ok ? 1 : -1;
}

int CDC::AbortDoc() {
    if (!d->doc_open) return -1;
    d->own_painter.end();
    d->doc_open = false;
    return 1;
}

// --- device --------------------------------------------------------------------------------------

int CDC::GetDeviceCaps(int index) const {
    int w = 0, h = 0;
    switch (d->target) {
    case Impl::Target::Image:
    case Impl::Target::Memory:
        if (d->image) {
            w = d->image->width();
            h = d->image->height();
        }
        break;
    case Impl::Target::Painter:
        if (d->ext_painter->device()) {
            w = d->ext_painter->device()->width();
            h = d->ext_painter->device()->height();
        }
        break;
    case Impl::Target::Printer:
        w = d->paged->width();
        h = d->paged->height();
        break;
    case Impl::Target::Info:
        if (auto* s = QGuiApplication::primaryScreen()) {
            w = s->size().width();
            h = s->size().height();
        }
        break;
    default: break;
    }
    auto mm = [](int px, int dpi) { return dpi > 0 ? int(std::lround(px * 25.4 / dpi)) : 0; };
    switch (index) {
    case TECHNOLOGY: return d->target == Impl::Target::Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    case HORZSIZE: return mm(w, d->dpi_x);
    case VERTSIZE: return mm(h, d->dpi_y);
    case LOGPIXELSX: return d->dpi_x;
    case LOGPIXELSY: return d->dpi_y;
    case BITSPIXEL: return d->mono() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return d->mono() ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: {
        if (d->target != Impl::Target::Printer) return 0;
        QPageLayout layout = d->paged->pageLayout();
        QRect full = layout.fullRectPixels(d->dpi_x);
        QRect paint = layout.paintRectPixels(d->dpi_x);
        if (index == PHYSICALWIDTH) return full.width();
        if (index == PHYSICALHEIGHT) return full.height();
        if (index == PHYSICALOFFSETX) return paint.left() - full.left();
        return paint.top() - full.top();
    }
    default: return 0;
    }
}

} // namespace platform
