/*
 * Computes the geometry of a two-dimensional symbol's box and draws its selection marks. The
 * corners from place_corners feed the other steps: lay_out_handles stores marks and handle points
 * in the barcode, and draw_marks later reads those marks, so they have to be laid out first. Sums
 * of coordinates go through add, which works in double and saturates.
 */
#include "zelmark/barcode/CSymbolBox.h"

#include "platform/gdi/CDC.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CPoint;
using platform::CRect;

namespace {

// a + b without overflow: coordinates read from a damaged file saturate.
int add(int a, long long b) { return units::trunc(static_cast<double>(a) + static_cast<double>(b)); }
CPoint at(int x, int y, long long dx, long long dy) { return CPoint(add(x, dx), add(y, dy)); }

} // namespace

// The width runs up the view at 90 degrees: a 100 x 40 box at (0, 0) gets c[0] = (0, 100), c[1] =
// (0, 0), c[2] = (40, 0) and c[3] = (40, 100).
void CSymbolBox::place_corners(CPoint c[4], int rotation, int x, int y, int w, int h) {
    for (int i = 0; i < 4; ++i) c[i] = CPoint(x, y);
    switch (rotation) {
    case 0: c[1] = at(x, y, w, 0), c[2] = at(x, y, w, h), c[3] = at(x, y, 0, h); break;
    case 90: c[0] = at(x, y, 0, w), c[2] = at(x, y, h, 0), c[3] = at(x, y, h, w); break;
    case 180: c[0] = at(x, y, w, h), c[1] = at(x, y, 0, h), c[3] = at(x, y, w, 0); break;
    case 270: c[0] = at(x, y, h, 0), c[1] = at(x, y, h, w), c[2] = at(x, y, 0, w); break;
    default: break;
    }
}

CPoint CSymbolBox::choice_point(const CPoint c[4], int choice) {
    switch (choice) {
    case 1: return c[0];
    case 2: return units::middle(c[0], c[1]);
    case 3: return c[1];
    case 4: return units::middle(c[0], c[3]);
    case 5: return units::middle(c[0], c[2]);
    case 6: return units::middle(c[1], c[2]);
    case 7: return c[3];
    case 8: return units::middle(c[3], c[2]);
    default: return c[2];
    }
}

void CSymbolBox::lay_out_handles(CBarcodeBase& o, const CPoint c[4]) {
    // The box corners in screen order: top-left, top-right, bottom-right, bottom-left.
    int first = 0;
    // first is the index of the corner that lands at the top left of the view, c[1] at 90 degrees.
    // The marks start from it, while the handle points below keep the symbol's own order.
    switch (o.rotation_degrees) {
    case 90: first = 1; break;
    case 180: first = 2; break;
    case 270: first = 3; break;
    default: break;
    }
    const CPoint a = c[first], b = c[(first + 1) % 4], cc = c[(first + 2) % 4], d = c[(first + 3) % 4];
    o.mark(1) = a, o.mark(3) = b, o.mark(9) = cc, o.mark(7) = d;
    o.mark(2) = units::middle(a, b);
    o.mark(4) = units::middle(a, d);
    o.mark(8) = units::middle(d, cc);
    o.mark(6) = units::middle(b, cc);
    for (int handle = 1; handle <= 9; ++handle) o.handle_points()[handle - 1] = choice_point(c, handle);
}

void CSymbolBox::set_rotation_center(CBarcodeBase& o, const CPoint c[4], int choice, int x, int y) {
    o.rotation_center_mode = choice;
    // The range test matters because choice_point answers an unknown choice with c[2].
    if (choice == 0) o.rotation_center = CPoint(x, y);
    else if (choice >= 1 && choice <= 9) o.rotation_center = choice_point(c, choice);
}

CRect CSymbolBox::bounds(int rotation, CPoint p, int w, int h) {
    // A quarter turn swaps the sides: 100 x 40 at (10, 10) turned by 90 degrees gives (4, 4) to
    // (56, 116).
    const bool turned = rotation == 90 || rotation == 270;
    const int cx = turned ? h : w, cy = turned ? w : h;
    return CRect(add(p.x, -6), add(p.y, -6), add(p.x, static_cast<long long>(cx) + 6),
                 add(p.y, static_cast<long long>(cy) + 6));
}

void CSymbolBox::draw_marks(CBarcodeBase& o, const CPoint c[4], platform::CDC* dc, CRect scroll, CViewServices& view) {
    const CPoint shift(scroll.left, scroll.top);
    // A centre tied to a corner or middle is taken again from the corners passed in, so it follows
    // a moved box; mode 0 keeps its stored point.
    if (o.rotation_center_mode >= 1 && o.rotation_center_mode <= 9)
        set_rotation_center(o, c, o.rotation_center_mode, 0, 0);
    const CPoint outline[5] = {c[0] - shift, c[1] - shift, c[2] - shift, c[3] - shift, c[0] - shift};
    CMark::draw_outline(dc, outline, 5, o.handle_color_flag);
    const CPoint centre = o.rotation_center - shift;
    const int flag = o.handle_color_flag;
    if (view.edit_mode() != 0) {
        for (int handle : {1, 3, 9, 7}) {
            const CPoint p = o.mark(handle) - shift;
            CMark::draw_round_mark(dc, p.x, p.y, 0, flag);
        }
        for (int handle : {2, 6, 8, 4}) {
            const CPoint p = o.mark(handle) - shift;
            CMark::draw_square_mark(dc, p.x, p.y, 1, flag);
        }
        CMark::draw_round_mark(dc, centre.x, centre.y, 2, flag);
    } else {
        for (int handle : {1, 3, 9, 7}) {
            const CPoint p = o.mark(handle) - shift;
            CMark::draw_square_mark(dc, p.x, p.y, 0, flag);
        }
        for (int handle : {2, 6, 8, 4}) {
            const CPoint p = o.mark(handle) - shift;
            CMark::draw_square_mark(dc, p.x, p.y, 1, flag);
        }
        CMark::draw_square_mark(dc, centre.x, centre.y, 2, flag);
    }
}

double CSymbolBox::module_pixels(double module_mm, double scale) {
    // A module of 0.12 mm at scale 1 comes to 1.2 and is returned as 1; 0.2 mm gives 2 and stays.
    const double m = module_mm * 10 * scale;
    return m > 1.0 && m < 1.5 ? 1.0 : m;
}

int CSymbolBox::PositionCounter::count(int modules, double m) {
    int n = 0;
    for (int i = 0; i < modules; ++i) {
        // Four modules of 0.5 land on 0, 1, 1, 2 and count as 3. A following extent that starts on
        // the position where the last one ended does not count it again.
        const long long v = units::trunc(i * m + 0.5);
        if (v != previous_) ++n;
        previous_ = v;
    }
    return n;
}

} // namespace zelmark
