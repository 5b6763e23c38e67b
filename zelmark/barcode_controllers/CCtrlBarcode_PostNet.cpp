/*
 * Paints POSTNET symbols as full and half bars, and handles the corner handles that resize them.
 * Drawing runs from the shared linear layout code through encode_and_draw and draw_pattern to
 * sweep_pattern, which turns each pattern letter into a filled rectangle and moves the shared pen,
 * so that the next part of the pattern starts where the last one ended. Resizing works apart from
 * drawing: a hit test gives a corner code, and postal_resize changes the module width by printer
 * dots and derives the bar height from it.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_PostNet.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "zelmark/barcode/encoders/PostalEncoder.h"
#include "zelmark/model/CMark.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

// The longest sweep one element may take (a damaged module width paints no more).
constexpr int kMaxElementPixels = 1 << 20;

// Extents are measured from the pen's line in the direction the bars hang. Both kinds end at the
// full height, so half bars share their far edge with full ones. Any other letter gives false: it
// paints nothing but still takes up a module.
bool postnet_extent(char element, const double* heights, double* from, double* to) {
    const double h = heights[0];
    switch (element) {
    case 'b': *from = 0, *to = h; return true;
    case 's': *from = CCtrlBarcode_PostNet::kHalfBarStart * h, *to = h; return true;
    default: return false;
    }
}

// Calls `at(i)` for each i, in order, where pattern[i] is `letter`.
template <class At> void each_letter(std::string_view pattern, char letter, At&& at) {
    const char* p = pattern.data();
    std::size_t k = 0;
#if defined(__SSE2__)
    // Sixteen elements at a time.
    const __m128i l = _mm_set1_epi8(letter);
    for (; k + 16 <= pattern.size(); k += 16) {
        // Bit i of the mask stands for element k + i, and taking the lowest bit first keeps the
        // order. Matches at 0 and 2 give binary 101, which calls at(k), then at(k + 2).
        auto bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), l)));
        for (; bits != 0; bits &= bits - 1) at(k + static_cast<std::size_t>(std::countr_zero(bits)));
    }
#endif
    // Takes the last elements, fewer than sixteen, or the whole pattern where SSE2 is absent.
    for (; k < pattern.size(); ++k)
        if (p[k] == letter) at(k);
}

} // namespace

encoders::LinearPattern CCtrlBarcode_PostNet::symbol_pattern(std::string* encodable) {
    // Encoding comes before the check digit is appended, so a second call on the same string would
    // treat that digit as data. For "12345" the digits add up to 15, the check digit is 5 and the
    // text becomes "123455".
    encoders::postnet::Symbol s = encoders::postnet::encode(*encodable);
    *encodable += s.check;
    return std::move(s.pattern);
}

int CCtrlBarcode_PostNet::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_PostNet::init_postal(CBarcode_PostNet& o, CDC* dc, int x, int y, double zoom,
                                       std::uint32_t alloc_code) {
    init_common(o, dc, x, y, zoom, "12345678", alloc_code);
    o.ratio = 2.0;
    // While this lock is set, hit_test_handles reports no corner, so a new symbol cannot be
    // resized by its handles.
    o.corner_lock = 1;
    o.readable_position = CBarcodeBase::kAbove;
    o.readable_align = CBarcodeBase::kAlignCentre;
    o.readable_template = "(?->?-]?-]?]-?000111222333";
    o.template_on = 0;
}

void CCtrlBarcode_PostNet::init_new_barcode(CDrawBase* object, CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB1, [&] {
        auto& o = barcode_cast<CBarcode_PostNet>(object, 0xE400012Au);
        // Must run before the widths are set, because the wide width below uses the ratio it
        // stores.
        init_postal(o, dc, x, y, zoom, 0xE80002A4u);
        o.layout.data_text = o.layout.encodable_text = "12345";
        o.type_index = symbology::kPostNet;
        o.bar_height_mm = 3.17;
        // At zoom 1 the height of 31.7 units is rounded to 32, while the module width keeps its
        // fraction, about 5.03.
        o.layout.measures.bar_height = units::trunc(zoom * 10 * o.bar_height_mm + 0.5);
        o.narrow_width_mm = 317.0 / 630.0;
        o.layout.measures.narrow_width = zoom * 10 * o.narrow_width_mm;
        o.layout.measures.wide_width = o.ratio * o.layout.measures.narrow_width;
    });
}

void CCtrlBarcode_PostNet::draw_barcode(CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_PostNet>(
        dc, object, zoom, 0xE400012Au, 0xCB2,
        [&](const CBarcode_PostNet& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_PostNet::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, CPoint origin,
                                            double zoom) {
    CGlobal::guard(0xCB2, [&] {
        const auto& o = platform::kind_cast<CBarcode_PostNet>(barcode, 0xE400012Au);
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_PostNet& b, CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_PostNet::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_PostNet>(object, id, dx, dy, zoom, 0xE400012Bu);
}

void CCtrlBarcode_PostNet::encode_and_draw(const CBarcode_PostNet& o, CBarcodeLayout& l) {
    const encoders::LinearPattern p = symbol_pattern(&l.encodable_text);
    // One gathering spans all parts of the pattern, and the pen left by one part is the start of
    // the next.
    gather_bars([&] {
        for (std::size_t i = 0; i < p.size(); ++i) draw_pattern(p.part(i), o, l);
    });
}

double CCtrlBarcode_PostNet::to_whole_dots(double value) const {
    if (!in_dots()) return value;
    double z = 0;
    get_zoom(&z);
    // Rounds to the nearest dot: 5.9 gives 6. Outside dot mode the value keeps its fraction, which
    // decides the path sweep_pattern can take.
    return units::trunc(units::view_to_dots(value, z, dots_dpi()) + 0.5);
}

void CCtrlBarcode_PostNet::sweep_pattern(const CBarcodeBase& o, std::string_view pattern, double module,
                                         const double* heights, Extent extent, std::string_view letters) {
    const int rotation = o.rotation_degrees;
    // Only right angles are painted; any other rotation leaves the pen where it was.
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) return;
    CDC* dc = device();
    const bool upright = rotation == 0 || rotation == 180;
    // The reading direction and the direction the bars hang in.
    const int read = rotation == 90 || rotation == 180 ? -1 : 1;
    const int hang = rotation == 180 || rotation == 270 ? -1 : 1;
    // A reference, so advancing it moves the controller's own pen; the line across the reading
    // direction is only copied.
    int& pen = upright ? pen_ref().x : pen_ref().y;
    const int line = upright ? pen_ref().y : pen_ref().x;
    const int start = pen;
    // Each bar is `module` pixel columns (at most kMaxElementPixels) of a line from `from` to
    // `to` that leaves out its end point, painted as one fill; the bars are filled together.
    const int columns = module > 0 ? static_cast<int>(std::min<double>(std::ceil(module), kMaxElementPixels)) : 0;
    gather_bars([&] {
        if (dc && painter()->gathering() && columns > 0 && rotation == 0 && module == std::floor(module) &&
            std::fabs(static_cast<double>(start)) + static_cast<double>(pattern.size()) * module < (1 << 30)) {
            // Upright in whole pixels, as below: every element starts `module` pixels after the
            // one before. The bars of each letter cover the same rows: they are added letter by
            // letter, so that the bars gathered come in a few runs of the same rows.
            const int m = static_cast<int>(module);
            // The bars are written in place into the painter's gathering, one at most an element
            // (the letters are distinct).
            std::vector<CRect>& bars = painter()->gathered();
            // Room is made for one bar per element behind those already gathered, and the unused
            // tail is cut off below. The vector must not grow in between, since `at` and `end`
            // point into it.
            const std::size_t first = bars.size();
            bars.resize(first + pattern.size());
            CRect* at = bars.data() + first;
            const CRect* const end = at + pattern.size();
            for (const char c : letters) {
                double from = 0, to = 0;
                if (!extent(c, heights, &from, &to)) continue;
                const int a = units::trunc(line + from), b = units::trunc(line + to);
                // The end point is left out whichever way the bar runs. From 100 to 132 it covers
                // rows 100 to 131; from 100 to 68 it covers 69 to 100. Equal ends give an empty
                // range and no bar.
                const int lo = b > a ? a : b < a ? b + 1 : 0, hi = b > a ? b : b < a ? a + 1 : 0;
                if (lo < hi)
                    each_letter(pattern, c, [&](std::size_t i) {
                        // Stops the writing at the reserved room should `letters` ever name a
                        // letter twice.
                        if (at == end) return;
                        const int x = start + static_cast<int>(i) * m;
                        at->left = x, at->top = lo, at->right = x + columns, at->bottom = hi;
                        ++at;
                    });
            }
            bars.resize(static_cast<std::size_t>(at - bars.data()));
            pen = start + static_cast<int>(pattern.size()) * m;
            return;
        }
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            double from = 0, to = 0;
            if (dc && columns > 0 && extent(pattern[i], heights, &from, &to)) {
                const int a = units::trunc(line + hang * from), b = units::trunc(line + hang * to);
                // Reading left or up, the bar ends at the pen instead of starting there: with the
                // pen at 100 and 6 columns it covers 95 to 100, otherwise 100 to 105.
                const int first = read > 0 ? pen : pen - columns + 1, last = first + columns;
                int lo = a, hi = a;
                if (b > a) hi = b;
                else if (b < a) lo = b + 1, hi = a + 1;
                // For turned symbols the pen runs along y, so the two axes change places.
                if (lo < hi) upright ? add_bar(first, lo, last, hi) : add_bar(lo, first, hi, last);
            }
            // Worked out from the start each time, so cut fractions do not add up: a module of 5.4
            // gives offsets 5, 10, 16 and 21, not 5, 10, 15 and 20.
            pen = units::trunc(start + read * static_cast<double>(i + 1) * module);
        }
    });
}

int CCtrlBarcode_PostNet::draw_pattern(std::string_view pattern, const CBarcode_PostNet& o, const CBarcodeLayout& l) {
    const double module = to_whole_dots(l.measures.narrow_width);
    const double heights[1] = {to_whole_dots(l.measures.bar_height)};
    // The letters must name each one postnet_extent accepts, once: the fast path paints only those
    // listed, while the other path asks for the extent of each element.
    sweep_pattern(o, pattern, module, heights, postnet_extent, "bs");
    return 0;
}

int CCtrlBarcode_PostNet::hit_test_handles(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
    int result = -1;
    CGlobal::guard(0xCB3, [&] {
        auto& o = barcode_cast<CBarcode_PostNet>(object, 0xE400012Au);
        // The handle positions are brought up to date for this zoom before the point is tested
        // against them.
        o.update_handles(zoom, 0);
        if (o.corner_lock != 0) return;
        const bool upright = o.rotation_degrees == 0 || o.rotation_degrees == 180;
        struct Corner {
            int handle, code, cursor_upright, cursor_turned;
        };
        // Each row holds the handle number, the code returned, and the cursor for upright and for
        // turned symbols. The first box that contains the point wins, so the order decides where
        // boxes overlap.
        static constexpr Corner kCorners[4] = {
            {1, kTopLeft, 2, 4}, {7, kBottomLeft, 8, 6}, {9, kBottomRight, 6, 8}, {3, kTopRight, 4, 2}};
        for (const Corner& c : kCorners) {
            if (!units::in_handle_box(CPoint(x, y), o.mark(c.handle))) continue;
            // In edit mode a corner means rotation, whichever one was hit, and the cursor is left
            // alone.
            if (view.edit_mode() != 0) {
                result = CDrawBase::kRotateCorner;
                return;
            }
            view.set_cursor(CMark::get_handle_cursor(upright ? c.cursor_upright : c.cursor_turned));
            result = c.code;
            return;
        }
    });
    return result;
}

void CCtrlBarcode_PostNet::postal_resize(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x, int y,
                                         bool rotated) {
    auto& o = barcode_cast<CBarcode_PostNet>(object, 0xE400012Au);
    const double angle = o.rotation_degrees * 3.141592653589793 / 180.0;
    // The sign of the reading direction on the axis used: 1 at 0 degrees and -1 at 180 along x, -1
    // at 90 and 1 at 270 along y. The `rotated` flag must match the object's rotation, or the
    // factor is practically zero.
    const double f = rotated ? -std::sin(angle) : std::cos(angle);
    const bool near_side = hit == kTopLeft || hit == kBottomLeft;
    const bool far_side = hit == kBottomRight || hit == kTopRight;
    if (near_side || far_side) {
        const int n = o.get_module_count();
        const double s = o.dot_size_mm, r = o.reference_scale;
        if (dc) dc->SetROP2(platform::R2_COPYPEN);
        const int p = rotated ? y : x;
        int& q = rotated ? o.layout.origin.y : o.layout.origin.x;
        // A symbol without modules has no width to share out.
        if (n > 0) {
            // How far the corner was pulled outwards, negative when pushed in. The near side is
            // measured from the origin, the far side from the symbol's present width.
            const double d = near_side ? f * (q - p) : f * (p - q) - o.layout.measures.symbol_width;
            const double m = d / n / 10 / r;
            // The module changes by one printer dot at most per call, and only if its share of the
            // drag exceeds half a dot. With 100 modules, scale 1 and a dot of 0.1 mm, a pull of 80
            // units is 0.08 mm a module and adds one dot. The width never falls below one dot.
            if (2 * m > s) o.narrow_width_mm += s;
            if (2 * m < -s) o.narrow_width_mm -= s;
            if (o.narrow_width_mm < s) o.narrow_width_mm = s;
            if (near_side) {
                const CPoint right_middle = start.points[CBarcodeBase::mark_index(6)];
                const int e = rotated ? right_middle.y : right_middle.x;
                // The far edge stays where it was when the drag began, and the origin moves
                // instead. With that edge at 500, 100 modules of 0.4 mm, scale 1 and f = 1, the
                // origin becomes 100.
                q = units::trunc(e - f * o.narrow_width_mm * 10 * r * n);
            }
        }
        // The height follows the module width, so the proportions hold; dragging has no separate
        // effect on it.
        o.bar_height_mm = o.narrow_width_mm * kHeightModules;
        // Clears the mark that makes lay_out_and_draw skip the object.
        o.deleted = 0;
        o.controller_hidden = 0;
    }
    // Saved for any hit code, even one that resized nothing.
    o.saved_origin = o.layout.origin;
    o.saved_rotation = o.rotation_degrees;
}

void CCtrlBarcode_PostNet::resize_by_handle(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x, int y,
                                            double, int, platform::CRect) {
    // For symbols at 0 or 180 degrees: the drag is measured along x.
    CGlobal::guard(0xCB4, [&] { postal_resize(hit, object, start, dc, x, y, false); });
}

void CCtrlBarcode_PostNet::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x,
                                                    int y, double, int, platform::CRect) {
    // For symbols at 90 or 270 degrees: the drag is measured along y.
    CGlobal::guard(0xCB5, [&] { postal_resize(hit, object, start, dc, x, y, true); });
}

} // namespace zelmark
