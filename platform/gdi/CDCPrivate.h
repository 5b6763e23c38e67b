#pragma once
// Internal: the state behind CDC, shared by the .cpp files that implement it (CDC.cpp: targets
// and the painter; CDCState.cpp: state, mapping, objects and clipping; CDCShapes.cpp: pens,
// brushes, lines and shapes; CDCText.cpp: text; CDCBlits.cpp: blits; CDCPixels.cpp: pixels
// written straight into the context's own image). Included by those only.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/GdiData.h"

class QPagedPaintDevice;

namespace platform {

class CBitmap;
class CBrush;
class CFont;
class CPen;

namespace gdi_detail {

struct ResolvedFont;

// The state of one CDC (CDC::Impl).
struct DCImpl final : PixelOwner {
    enum class Target { None, Image, Painter, Printer, Memory, Info };

    struct State {
        int map_mode = MM_TEXT;
        QPoint win_org, vp_org;
        QSize win_ext{1, 1}, vp_ext{1, 1};
        int graphics_mode = GM_COMPATIBLE;
        QTransform world;
        COLORREF text = 0, bk = RGB(255, 255, 255);
        int bk_mode = OPAQUE, rop2 = R2_COPYPEN, fill_mode = ALTERNATE;
        int arc_dir = AD_COUNTERCLOCKWISE, stretch_mode = BLACKONWHITE;
        unsigned align = TA_LEFT | TA_TOP;
        CPoint cur;
        std::shared_ptr<GdiData> pen, brush, font;
        CPen* pen_obj = nullptr;
        CBrush* brush_obj = nullptr;
        CFont* font_obj = nullptr;
        bool has_clip = false;
        QRegion clip;
    };

    Target target = Target::None;
    QImage* image = nullptr; // raster target: the attached image or the selected bitmap
    QPainter* ext_painter = nullptr;
    QPainter own_painter;
    // Under every drawing through the painter: the caller's transform kept by AttachPainter.
    QTransform device_transform;
    QPagedPaintDevice* paged = nullptr;
    int pages_started = 0;
    bool doc_open = false;
    int dpi_x = 96, dpi_y = 96;

    State s;
    std::vector<State> saved;

    // A memory context's own 1 x 1 monochrome bitmap, made by own_bitmap.
    std::unique_ptr<CBitmap> default_bitmap;
    std::shared_ptr<BitmapData> bitmap;
    CBitmap* bitmap_obj = nullptr;

    bool path_open = false, path_ready = false;
    QPainterPath path;

    DCImpl();
    ~DCImpl();
    DCImpl(const DCImpl&) = delete;
    DCImpl& operator=(const DCImpl&) = delete;

    // Selects the stock pen, brush and font.
    void reset_objects();
    // The default bitmap, made on first use.
    CBitmap* own_bitmap();

    const PenData& pen() const { return static_cast<const PenData&>(*s.pen); }
    const BrushData& brush() const { return static_cast<const BrushData&>(*s.brush); }
    const FontData& font() const { return static_cast<const FontData&>(*s.font); }

    bool mono() const { return target == Target::Memory && bitmap && bitmap->bits_pixel == 1; }

    QRgb rgb(COLORREF c) const { return to_qrgb(mono() ? to_mono(c) : c); }
    QColor color(COLORREF c) const { return QColor(rgb(c)); }

    // --- painter (CDC.cpp) ------------------------------------------------------------------
    QPainter* painter();
    static void setup(QPainter* p);
    void end_painter();
    void release_bitmap();
    void release();

    // Whether pixels can be drawn exactly (raster engine) rather than as vector shapes.
    bool raster(QPainter* p) const { return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster; }

    // Prepares a painter for one primitive: transform, clip, composition mode. Null: nothing to
    // draw. Only what differs from the painter's state is set: a vector device (the PDF writer)
    // writes its whole graphics state again after every change.
    QPainter* begin_draw(int rop2);
    // The clip begin_draw last gave `clip_painter` (null: none known, set it again). Forgotten
    // whenever a painter is begun, attached or let go.
    const QPainter* clip_painter = nullptr;
    bool clip_on = false;
    QRegion clip_set;

    // --- mapping (CDCState.cpp) -------------------------------------------------------------
    QTransform page() const;
    QTransform xf() const;

    // Only scaling and translation: shapes stay axis-aligned on the device.
    bool simple(const QTransform& t) const { return t.type() <= QTransform::TxScale; }

    static QPoint round_point(QPointF p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }
    QPoint dev(int x, int y) const {
        // MM_TEXT without a world transform is a whole-pixel shift: the same point, sooner.
        if (s.map_mode == MM_TEXT && (s.graphics_mode != GM_ADVANCED || s.world.type() == QTransform::TxNone))
            return QPoint(int(std::int64_t(x) + s.vp_org.x() - s.win_org.x()),
                          int(std::int64_t(y) + s.vp_org.y() - s.win_org.y()));
        return round_point(xf().map(QPointF(x, y)));
    }
    QPoint dev(CPoint p) const { return dev(p.x, p.y); }

    // Logical length along x as device pixels.
    double scale() const;
    // Device rectangle of a logical box, normalised; the right and bottom edges lie outside.
    QRect dev_rect(int l, int t, int r, int b) const;
    CPoint logical(QPointF d) const;

    // --- pens (CDCShapes.cpp) ---------------------------------------------------------------
    bool pen_null() const { return pen().line_style() == PS_NULL; }
    int pen_width() const;
    QPen qpen() const;
    // One-pixel line from a to b leaving out b, the points in `on` and the style gaps in `off`.
    static void bresenham(QPoint a, QPoint b, const std::vector<int>& pattern, int& phase, QPolygon& on, QPolygon& off);
    // Strokes a device polyline with the pen (closed: back to the first point).
    void stroke_polyline(const QPolygon& pts, bool closed);
    void stroke_path(const QPainterPath& dp);

    // --- brushes (CDCShapes.cpp) ------------------------------------------------------------
    bool brush_null() const { return brush().style == BS_NULL; }
    QBrush qbrush() const;
    void fill_path(const QPainterPath& dp, int rop2);
    void fill_rect(const QRect& r, const QBrush& b, int rop2);
    // A polygon of four device points that is an upright box, drawn with a one-pixel solid pen of
    // the solid brush's colour into our own pixels, as one fill. False: not such a polygon.
    bool fill_upright_box(const QPoint* pts);
    // Whether an upright box drawn as a polygon is one box in the brush's colour: copied, a solid
    // brush, a one-pixel solid pen of the same colour, no path open.
    bool one_colour_boxes() const;
    // The boxes Polygons gathers, reused.
    std::vector<CRect> boxes;
    // A device rectangle in one colour with a raster operation, stored straight into our own
    // image where it can be, else through the painter. False: nothing to draw on.
    bool fill_solid(const QRect& r, QRgb c, int rop2);
    // Logical rectangles in one colour copied, on a vector device: joined where they touch (a
    // run of modules, a bar over rows) and filled as one shape. False, before anything is drawn:
    // not a vector device.
    bool fill_vector_rects(const CRect* rects, int count, QRgb colour);
    // The device rectangles fill_vector_rects joins, reused.
    std::vector<QRect> joined;
    // A device rectangle with the selected brush (nothing for a null brush).
    void fill_brush(const QRect& r, int rop2);

    // --- direct pixels (CDCPixels.cpp) ------------------------------------------------------
    // Off: everything goes through the painter (tests compare the two ways).
    static bool direct_pixels;
    // Whether pixels can be written straight into our own image (32-bit or monochrome).
    bool own_pixels() const;
    // A device rectangle, clipped, in one colour: on a monochrome image every ROP2 with black or
    // white; on a 32-bit image an opaque copy. False: leave it to the painter.
    bool store_rect(const QRect& r, QRgb colour, int rop2);
    // Single device pixels, clipped, the same way.
    bool store_points(const QPolygon& points, QRgb colour, int rop2);
    // Logical rectangles, in turn, in one colour copied (R2_COPYPEN): stored straight when the
    // pixels are our own, the mapping a whole-pixel shift and the clip one rectangle or none.
    // False, before anything is drawn: leave them to FillRect.
    bool store_rects(const CRect* rects, int count, QRgb colour);
    // The figure's rectangles filled at each place, stored straight as store_rects stores them.
    // False, before anything is drawn: not our own pixels.
    bool store_stamps(const CRect* rects, int count, const CPoint* places, int places_count, QRgb colour);
    // The bands of rings of a solid pen as box_shape draws ellipses with a hollow brush, stored
    // straight. False, before anything is drawn: not our own pixels, or more than a shift.
    bool store_rings(int x, int y, const int* radii, int count, int pen_width, QRgb colour);
    // The spans of store_stamps' figure, row by row (row_spans[i]..row_spans[i + 1]), reused.
    std::vector<std::pair<int, int>> stamp_spans;
    std::vector<int> row_spans;
    // A monochrome figure's rows as words of bits for each bit offset in a byte, reused.
    std::vector<std::uint64_t> stamp_words;
    // The row masks of store_rects, one bit a pixel, zero between uses.
    std::vector<uchar> row_masks;
    // A text in the selected font's device form with its pen at `pen`, stamped straight into our
    // own 32-bit image from the pixels the painter once drew for it (CDCText.cpp). False, before
    // anything is drawn: leave it to the painter.
    bool stamp_text(QPoint pen, const LOGFONT& lf, const ResolvedFont& rf, const std::string& text);
    // Whether store_points takes pixels of this colour and raster operation.
    bool can_store(QRgb colour, int rop2) const;
    // Whether a solid copy of `colour` can be stored straight into our own pixels: a whole-pixel
    // shift, a clip of one rectangle or none. Then flushes and gives the area that may be written.
    bool straight_area(QRgb colour, QRect* area);

    // Spans of the same rows and raster operation on a memory context's monochrome bitmap are
    // gathered into one row mask and written together (the bars of a symbol): the rows are
    // then walked once for all of them. Every other use of the pixels writes the batch first.
    struct RowBatch {
        bool active = false;
        int top = 0, bottom = 0, op = 0;
        int first = 0, last = 0; // bytes of the row the mask touches
        std::vector<uchar> mask;
    };
    mutable RowBatch batch;
    // Writes the gathered spans into the image.
    void flush() const override;
    Qt::FillRule fill_rule() const { return s.fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }
    QPainterPath map_path(const QPainterPath& logical) const;

    // --- shapes (CDCShapes.cpp) -------------------------------------------------------------
    // Rectangle, ellipse or rounded rectangle (kind 0, 1, 2): the brush inside the pen, a wide pen
    // centred on the outline (inside the box for PS_INSIDEFRAME).
    void box_shape(int kind, int l, int t, int r, int b, int ew, int eh);
    // Arc geometry on the device: box, start and sweep (degrees, Qt's counter-clockwise).
    bool arc_geometry(int l, int t, int r, int b, int x1, int y1, int x2, int y2, QRectF* box, double* start,
                      double* sweep) const;
    QPointF arc_point(const QRectF& R, double deg) const;

    // --- blits (CDCBlits.cpp) ---------------------------------------------------------------
    // The source pixels of a blit, converted for this context (monochrome rules).
    bool source_pixels(DCImpl& src, int xs, int ys, int ws, int hs, QImage* out) const;
    // Plain copy without stretching between two images with no turn, no mirror and no clip,
    // pixel by pixel: the quick way for the small copies that turn bitmaps pixel by pixel.
    bool copy_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys);
    // A blit without stretching from a 32-bit or monochrome bitmap onto our own 32-bit image with
    // no turn or mirror, any raster operation of a source, clipped: what the painter's raster
    // operations give, pixel by pixel. False: leave it to the painter.
    bool blit_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys, DWORD rop);
    // One row of source pixels for blit_pixels (reused: no allocation per blit).
    std::vector<QRgb> blit_row;
    // A plain copy from inside a 32-bit bitmap through a raster painter (a window's paint), with
    // no turn, mirror or stretch: the painter takes the bitmap's pixels in place, not a copy of
    // them. False: leave it to put_pixels.
    bool draw_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys);
    // Draws converted pixels into the logical rectangle with a raster operation.
    bool put_pixels(const QImage& img, int x, int y, int w, int h, DWORD rop);
};

} // namespace gdi_detail

} // namespace platform
