#pragma once
#include <memory>
#include <string>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/CSize.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

class QImage;
class QPainter;
class QPagedPaintDevice;

namespace platform {

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;

namespace gdi_detail {
struct DCImpl;
}

// A device context with the drawing rules of the system, over QPainter, without antialiasing.
// It draws on an image, a memory bitmap, a painter the caller holds (a widget, a preview page) or
// a paged device (printer, PDF). Coordinates are logical units mapped to device pixels by the
// mapping mode, the window and viewport origins and extents, and in GM_ADVANCED the world
// transform. Rules kept: a line leaves out its end point; rectangles and ellipses leave out their
// right and bottom edges; a wide pen is centred on their outline (inside the box for
// PS_INSIDEFRAME); a pen of width 0 or 1 is one pixel.
class ZMPLATFORM_EXPORT CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // --- Targets ---------------------------------------------------------------------------
    // Draws into the caller's image (RGB32, ARGB32 or premultiplied ARGB32; other formats are
    // refused); `dpi` is what GetDeviceCaps reports.
    bool AttachImage(QImage* image, int dpi = 96);
    // Draws through a painter the caller holds (a widget's paint event, a preview page). The
    // painter's state is restored when the context is released. With `keep_transform` the
    // painter's transform stays under everything drawn: the context's device pixels are the
    // painter's logical units (a label turned on a printer's page).
    bool AttachPainter(QPainter* painter, int dpi = 0, bool keep_transform = false);
    // A printer or PDF writer: StartDoc begins the document, StartPage moves to a new page.
    bool AttachPrinter(QPagedPaintDevice* device);
    // A memory context for bitmaps made compatible with `dc` (the screen when null). It starts
    // with a 1 x 1 monochrome bitmap selected and the resolution of `dc`.
    bool CreateCompatibleDC(CDC* dc);
    // "DISPLAY": an information context on the screen (resolution, depth); draws nothing.
    bool CreateDC(const std::string& driver);
    // Releases the target (ends the painter it began).
    bool DeleteDC();
    bool IsMemoryDC() const;
    // Non-null while the context has a target.
    const void* GetSafeHdc() const;
    // The painter while one is active (drawing begins it for image targets), else null.
    QPainter* painter();

    // --- Documents (paged devices) -------------------------------------------------------------
    int StartDoc(const std::string& doc_name);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // --- State ---------------------------------------------------------------------------------
    int SaveDC();
    // A negative number restores relative to the last save (-1: the last one).
    bool RestoreDC(int saved);

    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const;
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const;
    bool SetWorldTransform(const XFORM* xf);
    bool GetWorldTransform(XFORM* xf) const;
    bool ModifyWorldTransform(const XFORM* xf, int mode);
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void LPtoDP(CSize* size) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    void DPtoLP(CSize* size) const;

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    unsigned SetTextAlign(unsigned flags);
    unsigned GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetArcDirection(int dir);
    int GetArcDirection() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;

    // --- Objects -------------------------------------------------------------------------------
    // Each returns the object selected before (the context's own default objects at first), or
    // null when the object is not created. Selecting a bitmap works in memory contexts only.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Selects any GDI object by its kind; a region becomes the clip region (returns null).
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // --- Lines and shapes ------------------------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count);
    // `polygons` polygons of `count` points each, one after another, drawn as Polygon draws each:
    // the upright boxes of a solid brush with a one-pixel solid pen of its colour are stored
    // together, as FillRects stores rectangles.
    bool Polygons(const CPoint* points, int count, int polygons);
    // 1 + 3n points: start, then control, control, end per segment.
    bool PolyBezier(const CPoint* points, int count);
    bool PolyBezierTo(const CPoint* points, int count);
    bool Rectangle(int l, int t, int r, int b);
    bool Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int l, int t, int r, int b);
    bool Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool RoundRect(int l, int t, int r, int b, int ellipse_w, int ellipse_h);
    // A line from the current position to the arc's start, then the arc of the ellipse in the
    // box from the radial through (x1, y1) to the radial through (x2, y2), in the arc direction
    // (seen on the device); the current position moves to the arc's end.
    bool ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    bool Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);

    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool CloseFigure();
    bool FillPath();
    bool StrokePath();
    bool StrokeAndFillPath();

    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF SetPixel(CPoint p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    COLORREF GetPixel(int x, int y) const;
    // Fills with the colour, which becomes the background colour (as the framework does).
    void FillSolidRect(const CRect& r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    bool FillRect(const CRect& r, CBrush* brush);
    // Fills the rectangles in turn as FillRect does, the context checked once for all of them:
    // the bars or modules of a symbol in one call. A solid brush on our own monochrome or 32-bit
    // pixels with no more than a whole-pixel shift is stored straight, the rectangles of the same
    // rows together.
    bool FillRects(const CRect* rects, int count, CBrush* brush);
    // The `polygons` polygons of `count` points each drawn at every place, moved by it, as
    // Polygons draws them: one figure many times (the modules of a symbol). Stored straight only,
    // where Polygons stores them as upright boxes of one colour into our own pixels; false, before
    // anything is drawn, elsewhere (then draw them with Polygons).
    bool PolygonsAt(const CPoint* points, int count, int polygons, const CPoint* places, int places_count);
    // Rings about (x, y) as Ellipse(x - r, y - r, x + r, y + r) draws each with a hollow brush and
    // a solid pen of the colour `pen_width` wide, their bands stored straight into our own pixels
    // as spans of rows. False, before anything is drawn, where the pixels are not our own or the
    // mapping is more than a whole-pixel shift: draw them with Ellipse there.
    bool FillRings(int x, int y, const int* radii, int count, int pen_width, COLORREF colour);
    bool FrameRect(const CRect& r, CBrush* brush);
    bool InvertRect(const CRect& r);

    // --- Text --------------------------------------------------------------------------------
    bool TextOut(int x, int y, const std::string& text);
    CSize GetTextExtent(const std::string& text) const;
    bool GetTextMetrics(TEXTMETRIC* tm) const;

    // --- Clipping ----------------------------------------------------------------------------
    // The region is in device pixels and copied; null removes the clip. Returns the type of
    // the new clip region.
    int SelectClipRgn(CRgn* rgn);
    int IntersectClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(int l, int t, int r, int b);
    int GetClipBox(CRect* rect) const;
    bool PtVisible(int x, int y) const;

    // --- Device --------------------------------------------------------------------------------
    int GetDeviceCaps(int index) const;

    // --- Blits ---------------------------------------------------------------------------------
    // Raster operations SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE,
    // MERGEPAINT, DSTINVERT, BLACKNESS, WHITENESS, PATCOPY. A colour source copied to a
    // monochrome bitmap gives white where it has the source's background colour and black
    // elsewhere; a monochrome source on a colour target takes the target's text colour for
    // black and background colour for white. On printers (no raster operations) SRCAND draws
    // the source with white left out and SRCPAINT with black left out, which gives the same
    // page for masked copies.
    bool BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop);
    bool StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop);
    bool PatBlt(int x, int y, int w, int h, DWORD rop);
    // Copies the source (stretched when the sizes differ) leaving out its pixels of the key
    // colour.
    bool TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, COLORREF key);
    // Draws an image into the rectangle (stretched, nearest pixel): a plain copy, with pixels
    // that are not opaque blended over the context's.
    bool DrawImage(int x, int y, int w, int h, const QImage& image);

    // On (the default): fills, one-pixel lines and pixels go straight into the context's own
    // 32-bit or monochrome image where they can. Off: everything is drawn through the painter,
    // which gives the same pixels (tests compare the two ways).
    static void SetDirectPixels(bool on);
    // The widest vectors, in bits, that pixels are stored with: 0 none, 256 or 512, no wider than
    // the processor has (the widest it has at start). Gives the width now in use; tests compare
    // the ways.
    static int SetVectorBits(int bits);

    using Impl = gdi_detail::DCImpl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace platform
