/*
 * Paints module matrices and does the mouse arithmetic for two-dimensional symbols. Painting
 * scales the origin and module width to the target, turns the matrix if needed, then fills runs of
 * dark modules row by row. For a resize, hit_test_corners yields the handle code, anchor turns
 * that code and the mouse position into a fixed corner and a distance, and grown_module_width
 * turns the distance into a new width. The printer dot is the one piece of state kept here, shared
 * by all callers.
 */
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CMark.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CPoint;

namespace {

double& dot_setting() {
    static double dot = CTwoDimensionalSupport::kDefaultDotMm;
    return dot;
}

} // namespace

void CTwoDimensionalSupport::set_printer_resolution(int dpi) {
    set_printer_dot_mm(units::dot_mm_or(dpi, kDefaultDotMm));
}

// The value is rounded to float precision before it is stored as a double, so reading it back can
// differ slightly from `mm`. Zero, negative or non-finite values are stored too and replaced only
// on reading.
void CTwoDimensionalSupport::set_printer_dot_mm(double mm) { dot_setting() = static_cast<float>(mm); }

double CTwoDimensionalSupport::printer_dot_mm() {
    const double dot = dot_setting();
    return std::isfinite(dot) && dot > 0 ? dot : kDefaultDotMm;
}

void CTwoDimensionalSupport::draw_matrix(CCtrlBarcodeBase& c, const CBarcodeBase& o, const CModuleMatrix& matrix,
                                         double zoom, double row_ratio, std::uint32_t alloc_code) {
    draw_matrix(c, o, o.layout.origin, matrix, zoom, row_ratio, alloc_code);
}

void CTwoDimensionalSupport::draw_matrix(CCtrlBarcodeBase& c, const CBarcodeBase& o, CPoint origin,
                                         const CModuleMatrix& matrix, double zoom, double row_ratio,
                                         std::uint32_t alloc_code) {
    platform::CDC* dc = c.device();
    if (!dc) return;
    // The mark offsets are subtracted after scaling but before the change to dots, so they count
    // as view units at this zoom.
    CPoint start = o.scaled(origin, zoom) - CPoint(o.mark_offsets.left, o.mark_offsets.top);
    if (c.in_dots()) c.view_to_dots(&start, zoom, c.dots_dpi());
    c.set_zoom(zoom);

    double m = o.narrow_width_mm * 10 * zoom;
    // Dividing by zoom and 10 gets back to millimetres, so the dot size doesn't depend on the
    // zoom: 0.25 mm at 203 dpi gives about 2.0 dots, hence `mi` 2.
    if (c.in_dots()) m = m / zoom / 10 * c.dots_dpi() / units::kMmPerInch;
    const int mi = units::trunc(m + 0.5);
    // Keeps one-pixel modules touching. With a pitch of 1.3 the columns 0, 1 and 2 would start at
    // pixels 0, 1 and 3, leaving a light gap inside a dark area.
    if (m > 1.0 && m < 1.5) m = 1.0;

    const int rotation = o.rotation_degrees;
    const bool turned = rotation == 90 || rotation == 270;
    const int w = matrix.columns(), h = matrix.rows();
    // The symbol as it is drawn: W x H modules, H x W when turned a quarter; another rotation
    // draws nothing.
    CModuleMatrix turned_copy;
    if (rotation != 0) {
        turned_copy =
            platform::on_bad_alloc(alloc_code, [&] { return turned ? CModuleMatrix(h, w) : CModuleMatrix(w, h); });
        for (int r = 0; r < h; ++r)
            for (int col = 0; col < w; ++col) {
                if (!matrix.at(r, col)) continue;
                // The quarter turn at 90 is counter-clockwise: the top-right module (row 0, column
                // w - 1) lands at row 0, column 0.
                switch (rotation) {
                case 90: turned_copy.set(w - 1 - col, r, true); break;
                case 180: turned_copy.set(h - 1 - r, w - 1 - col, true); break;
                case 270: turned_copy.set(col, h - 1 - r, true); break;
                default: break;
                }
            }
    }
    const CModuleMatrix& drawn = rotation == 0 ? matrix : turned_copy;

    // Module (x, y) covers the pixels from trunc(x0 + x * pitch_x + round) and trunc(y0 + y *
    // pitch_y + round), `size_x` by `size_y` of them: a square of `mi` pixels, a PDF417 module
    // `row_ratio` widths tall, or at the smallest sizes one pixel, or a line of the row's pixels.
    const double x0 = start.x, y0 = start.y;
    double pitch_x = mi, pitch_y = mi, round = 0;
    int size_x = mi, size_y = mi;
    if (row_ratio <= 0) {
        if (mi <= 1) pitch_x = pitch_y = m, round = 0.5, size_x = size_y = 1;
    } else {
        int mw = mi, mh = units::trunc(mi * row_ratio);
        if (turned) std::swap(mw, mh);
        if (std::min(mw, mh) > 1) {
            pitch_x = mw, pitch_y = mh, size_x = mw, size_y = mh;
        } else {
            const int r = units::trunc(row_ratio);
            const int r2 = r == 1 ? 2 : r;
            const int line = r > 1 ? r - 1 : 1;
            round = 0.5;
            if (turned) pitch_x = (r2 - 1) * m, pitch_y = m, size_x = line, size_y = 1;
            else pitch_x = m, pitch_y = (r2 - 1) * m, size_x = 1, size_y = line;
        }
    }
    // The modules of a run of dark modules touch when the pitch is no larger than a module, so
    // the run is painted as one fill; otherwise module by module.
    const bool joined = pitch_x >= 0 && pitch_x <= size_x;
    // Whole pixels from a start at or right of zero: the truncated edges are whole sums.
    const bool whole = pitch_x >= 0 && pitch_x == std::floor(pitch_x) && x0 >= 0 &&
                       x0 + drawn.columns() * pitch_x + round < 2147483647.0;
    const int x0_whole = start.x, pitch_whole = whole ? static_cast<int>(pitch_x) : 0;
    auto left = [&](int x) { return whole ? x0_whole + x * pitch_whole : units::trunc(x0 + x * pitch_x + round); };

    c.gather_bars([&] {
        for (int y = 0; y < drawn.rows(); ++y) {
            const std::uint8_t* row = drawn.row(y);
            const int top = units::trunc(y0 + y * pitch_y + round);
            for (int x = 0; x < drawn.columns();) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int last = x;
                if (joined)
                    while (last + 1 < drawn.columns() && row[last + 1]) ++last;
                // The right edge comes from the last module of the run: from 10 with pitch and
                // size 3, columns 4 to 6 fill 22 to 31.
                c.add_bar(platform::CRect(left(x), top, left(last) + size_x, top + size_y));
                x = last + 1;
            }
        }
    });
}

int CTwoDimensionalSupport::hit_test_corners(CBarcodeBase& o, int x, int y, double zoom, bool resizable,
                                             CViewServices& view) {
    // The handles are brought to this zoom first, since the test below reads them.
    o.update_handles(zoom, 0);
    struct Corner {
        int handle;
        int code;
        int cursor;
    };
    // Handle number, returned code and cursor index; where handle boxes overlap, the earlier entry
    // wins.
    static constexpr Corner kCorners[4] = {{1, 0x1f, 2}, {7, 0x21, 8}, {9, 0x23, 6}, {3, 0x25, 4}};
    for (const Corner& corner : kCorners) {
        if (!units::in_handle_box(CPoint(x, y), o.mark(corner.handle))) continue;
        if (view.edit_mode() != 0) return CDrawBase::kRotateCorner;
        if (!resizable) continue;
        view.set_cursor(CMark::get_handle_cursor(corner.cursor));
        return corner.code;
    }
    return CDrawBase::kNoHandle;
}

// Works from the handles saved at the grab, so repeated moves don't build on each other. A factor
// of -1 means the top-left corner lies one full width or height before the fixed corner: dragging
// the top-left fixes the bottom-right, hence -1, -1. Distances grow outward and turn negative once
// the mouse crosses the fixed corner.
CTwoDimensionalSupport::Anchor CTwoDimensionalSupport::anchor(int hit, const CMark& start, int x, int y,
                                                              Measure measure) {
    auto corner = [&](int handle) { return start.points[CBarcodeBase::mark_index(handle)]; };
    const CPoint tl = corner(1), bl = corner(7), br = corner(9), tr = corner(3);
    Anchor a;
    double dx = 0, dy = 0;
    switch (hit) {
    case CCtrlBarcodeBase::kTopLeft:
        a = {br, -1, -1};
        dx = br.x - x, dy = br.y - y;
        break;
    case CCtrlBarcodeBase::kBottomLeft:
        a = {tr, -1, 0};
        dx = tr.x - x, dy = y - tr.y;
        break;
    case CCtrlBarcodeBase::kBottomRight:
        a = {tl, 0, 0};
        dx = x - tl.x, dy = y - tl.y;
        break;
    default: // top-right
        a = {bl, 0, -1};
        dx = x - bl.x, dy = bl.y - y;
        break;
    }
    a.distance = measure == Measure::shorter_side ? std::min(dx, dy) : measure == Measure::horizontal ? dx : dy;
    return a;
}

// Converts the relative growth into printer dots, rounded half away from zero; the zoom cancels
// out. A 0.5 mm module with a 0.125 mm step is 4 dots, so dragging an extent of 100 to 150 adds 2
// dots and gives 0.75 mm. `step` is a divisor and must be above zero, as printer_dot_mm
// guarantees.
double CTwoDimensionalSupport::grown_module_width(const CBarcodeBase& o, double d, int old_extent, double zoom,
                                                  double step) {
    double width = o.narrow_width_mm;
    // A symbol without an extent has nothing to measure the drag against.
    if (old_extent > 0) {
        const double m = o.narrow_width_mm * 10 * zoom;
        const double dot = step * 10 * zoom;
        double k = (d / old_extent - 1) * (m / dot);
        k = k > 0 ? k + 0.5 : k - 0.5;
        width += units::trunc(k) * step;
    }
    if (o.max_module_multiple * o.min_module_width_mm < width) width = o.max_module_multiple * o.min_module_width_mm;
    // Tested last, so the smallest width wins when the multiple is below 1.
    if (width < o.min_module_width_mm) width = o.min_module_width_mm;
    return width;
}

void CTwoDimensionalSupport::place_new_object(CBarcodeBase& o, int x, int y, double zoom) {
    o.kind = CDrawBase::kBarcode;
    o.set_reference_scale(zoom);
    o.layout.origin.x = x;
    o.layout.origin.y = y;
    o.rotation_degrees = 0;
    o.rotation_center_mode = 1;
    o.deleted = o.controller_hidden = o.selected = 0;
    o.mark_offsets = platform::CRect();
}

void CTwoDimensionalSupport::append_screen_data(CBarcodeBase& o, const char* value, std::uint32_t alloc_code) {
    // The unique_ptr owns the source until it is moved into the object's list, so an exception
    // from set_value frees it.
    std::unique_ptr<CDataSource_ScreenData> source = platform::allocate<CDataSource_ScreenData>(alloc_code);
    source->set_value(value);
    o.data_sources.sources.append(std::move(source));
}

} // namespace zelmark
