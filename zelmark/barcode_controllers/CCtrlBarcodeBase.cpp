#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/errors/Allocate.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CDrawContext.h"
#include "zelmark/model/CMark.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/rules/CReadableTemplate.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

constexpr platform::COLORREF kBlack = 0x000000;
constexpr platform::COLORREF kWhite = 0xFFFFFF;
// How far below or above a whole number of dots a converted width is still that whole number.
constexpr double kWholeDotTolerance = 0.02;
// The longest run of pixels one bar may cover (a damaged width paints no more).
constexpr int kMaxBarPixels = 1 << 20;

struct FontRow {
    std::string_view face; // its length known: most faces differ in it
    const char* screen;
    double factor;
};

// Printer-resident faces and the screen faces that stand for them, searched in order.
const std::vector<FontRow>& font_rows() {
    static const std::vector<FontRow> rows = [] {
        std::vector<FontRow> r = {
            {"Zadorev CG Triumvirate", "Arial", 1.0},
            {"Zadorev CG Triumvirate (Cond.)", "Arial", 0.5},
            {"Zadorev CG Triumvirate (Exp.)", "Arial", 2.0},
            {"Zadorev Chinese GB", "\xE4\xBB\xBF\xE5\xAE\x8B_GB2312", 1.0},
        };
        static const char* const kFonts[7] = {"Zadorev Font 0", "Zadorev Font 1", "Zadorev Font 2", "Zadorev Font 3",
                                              "Zadorev Font 4", "Zadorev Font 5", "Zadorev Font 6"};
        static const char* const kCond[7] = {
            "Zadorev Font 0 (Cond.)", "Zadorev Font 1 (Cond.)", "Zadorev Font 2 (Cond.)", "Zadorev Font 3 (Cond.)",
            "Zadorev Font 4 (Cond.)", "Zadorev Font 5 (Cond.)", "Zadorev Font 6 (Cond.)"};
        static const char* const kExp[7] = {"Zadorev Font 0 (Exp.)", "Zadorev Font 1 (Exp.)", "Zadorev Font 2 (Exp.)",
                                            "Zadorev Font 3 (Exp.)", "Zadorev Font 4 (Exp.)", "Zadorev Font 5 (Exp.)",
                                            "Zadorev Font 6 (Exp.)"};
        for (int i = 0; i < 7; ++i) {
            r.push_back({kFonts[i], "Courier New", 1.0});
            r.push_back({kCond[i], "Courier New", 0.5});
            r.push_back({kExp[i], "Courier New", 2.0});
        }
        r.push_back({"Zadorev OCR-A", "OCR-A", 1.0});
        r.push_back({"Zadorev OCR-B", "OCR-B", 1.0});
        return r;
    }();
    return rows;
}

// The pixels [a, b] of a line from a to b that leaves out its end point, as a half-open range.
void line_span(int a, int b, int* from, int* to) {
    if (b > a) *from = a, *to = b;
    else if (b < a) *from = b + 1, *to = a + 1;
    else *from = *to = a;
}

// The pixels across the reading direction of `rotation` that bars of height `h` from the pen cover.
void across_span(const CPoint& pen, int rotation, double h, int* lo, int* hi) {
    switch (rotation) {
    case 90: line_span(pen.x, units::trunc(pen.x + h), lo, hi); break;
    case 180: line_span(pen.y, units::trunc(pen.y - h), lo, hi); break;
    case 270: line_span(pen.x, units::trunc(pen.x - h), lo, hi); break;
    default: line_span(pen.y, units::trunc(pen.y + h), lo, hi); break;
    }
}

// `n` one-pixel bars from position `s` along the reading direction, across from `lo` to `hi`.
CRect run_rect(int rotation, int s, int n, int lo, int hi) {
    switch (rotation) {
    case 90: return CRect(lo, s - n + 1, hi, s + 1);
    case 180: return CRect(s - n + 1, lo, s + 1, hi);
    case 270: return CRect(lo, s, hi, s + n);
    default: return CRect(s, lo, s + n, hi);
    }
}

void store_metrics(CDC* dc, CBarcodeMeasures& o) {
    platform::TEXTMETRIC tm;
    if (!dc->GetTextMetrics(&tm)) return;
    o.font_height = tm.tmHeight;
    o.font_ascent = tm.tmAscent;
    o.font_descent = tm.tmDescent;
    o.font_internal_leading = tm.tmInternalLeading;
    o.font_external_leading = tm.tmExternalLeading;
}

// The layout handle and text alignment of a readable position and alignment; false for values
// the editor never stores.
bool readable_anchor(int position, int align, int* handle, unsigned* text_align) {
    static constexpr int kHandles[2][3] = {{7, 9, 8}, {1, 3, 2}};
    static constexpr unsigned kAlign[3] = {platform::TA_LEFT, platform::TA_RIGHT, platform::TA_CENTER};
    if (position < 0 || position > 1 || align < 0 || align > 2) return false;
    *handle = kHandles[position][align];
    *text_align = kAlign[align] | (position == 0 ? platform::TA_TOP : platform::TA_BOTTOM);
    return true;
}

} // namespace

CCtrlBarcodeBase::CCtrlBarcodeBase() = default;
CCtrlBarcodeBase::~CCtrlBarcodeBase() = default;

CCtrlBarcodeBase::DeviceScope::DeviceScope(CCtrlBarcodeBase& controller, CDC* dc)
    : c_(controller), keep_(controller.painter_), keep_device_(controller.by_hand_.device()) {
    if (c_.painter_ && c_.painter_->device() == dc) return;
    c_.by_hand_.set_device(dc);
    c_.painter_ = &c_.by_hand_;
}

CCtrlBarcodeBase::DeviceScope::~DeviceScope() {
    c_.painter_ = keep_;
    c_.by_hand_.set_device(keep_device_);
}

int CCtrlBarcodeBase::query_option(int* answer, CDrawBase*) {
    *answer = 1;
    return 0;
}

void CCtrlBarcodeBase::init_new_barcode(CDrawBase*, CDC*, int, int, double) {}

void CCtrlBarcodeBase::draw_barcode(CDC*, CDrawBase*, double) {}

int CCtrlBarcodeBase::place_pasted_object(CDrawBase*, int, int, int, double) { return 0; }

int CCtrlBarcodeBase::prepare_barcode(CDrawBase* object, double zoom) {
    auto& o = barcode_cast<CBarcodeBase>(object, 0xE40000BDu);
    o.begin_layout(zoom);
    o.layout.data_text = o.compose_data_text(drawn_label());
    o.filter_data();
    o.update_metrics(zoom);
    return 0;
}

int CCtrlBarcodeBase::view_to_dots(CPoint* point, double zoom, int dpi) {
    for (int* v : {&point->x, &point->y}) {
        float f = static_cast<float>(*v);
        f = static_cast<float>(f / zoom / 10.0);
        f = static_cast<float>(f / units::kMmPerInch * dpi);
        *v = units::trunc(f);
    }
    return 0;
}

int CCtrlBarcodeBase::dots_to_view(CPoint* point, double zoom, int dpi) {
    for (int* v : {&point->x, &point->y}) {
        float f = static_cast<float>(static_cast<double>(*v) / dpi * units::kMmPerInch);
        f = static_cast<float>(f * zoom * 10.0);
        *v = units::trunc(f);
    }
    return 0;
}

void CCtrlBarcodeBase::set_mark_offsets(CBarcodeBase* object, int left, int top, int right, int bottom) {
    object->mark_offsets = CRect(left, top, right, bottom);
}

void CCtrlBarcodeBase::clear_mark_offsets(CBarcodeBase* object) { object->mark_offsets = CRect(); }

// A width snapped to whole printer dots comes back a little short of them after the view units'
// truncation to thousandths; truncated element edges would then fall a dot short, and a printed
// symbol would not read. Such a width is taken as the whole number of dots it stands for.
double CCtrlBarcodeBase::in_device_units(double value) const {
    if (!in_dots()) return value;
    double z = 0;
    get_zoom(&z);
    const double dots = units::view_to_dots(value, z, dots_dpi());
    const double whole = std::round(dots);
    return std::fabs(dots - whole) < kWholeDotTolerance ? whole : dots;
}

CPoint CCtrlBarcodeBase::drawing_origin(const CBarcodeBase& o, double zoom) {
    return drawing_origin(o, o.layout.origin, zoom);
}

CPoint CCtrlBarcodeBase::drawing_origin(const CBarcodeBase& o, CPoint origin, double zoom) {
    const double t = zoom / o.reference_scale;
    CPoint p(units::trunc(origin.x * t) - o.mark_offsets.left, units::trunc(origin.y * t) - o.mark_offsets.top);
    if (in_dots()) view_to_dots(&p, zoom, dots_dpi());
    set_zoom(zoom);
    return p;
}

// ---- Painters ----

void CCtrlBarcodeBase::paint_bar(int rotation, int s, double e, double h) {
    if (!(e > 0)) return;
    paint_run(rotation, s, static_cast<int>(std::min<double>(std::ceil(e), kMaxBarPixels)), h);
}

// Bars of one-pixel lines across the reading direction, `n` of them from position `s` on (the
// line of each leaves out its end point). They are filled as one rectangle, which sets the same
// pixels, with the other bars gathered.
void CCtrlBarcodeBase::paint_run(int rotation, int s, int n, double h) {
    if (n <= 0 || !device()) return;
    int lo = 0, hi = 0;
    across_span(pen(), rotation, h, &lo, &hi);
    if (lo != hi) add_bar(run_rect(rotation, s, n, lo, hi));
}

namespace {

bool right_angle(int rotation) { return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270; }
// Along the reading direction: the coordinate and its sign.
int& axis(CPoint& pen, int rotation) { return rotation == 90 || rotation == 270 ? pen.y : pen.x; }
int direction(int rotation) { return rotation == 90 || rotation == 180 ? -1 : 1; }
// Whether the reading direction runs along y.
bool right_angle_axis_y(int rotation) { return rotation == 90 || rotation == 270; }

} // namespace

void CCtrlBarcodeBase::paint_modules(const CBarcodeBase& o, std::string_view pattern, double module, double height) {
    gather_bars([&] { paint_part(o, pattern, module, height); });
}

namespace {

// Bit k set for a 'b' at p[k], k < n <= 64.
std::uint64_t bar_bits(const char* p, std::size_t n) {
    std::uint64_t bits = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    // Sixteen modules at a time.
    const __m128i b = _mm_set1_epi8('b');
    for (; k + 16 <= n; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        bits |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b)))) << k;
    }
#endif
    for (; k < n; ++k) bits |= std::uint64_t(p[k] == 'b') << k;
    return bits;
}

// Calls `run(first, end)` for each run of 'b' in `pattern`, in order: the modules are read as
// bits 64 at a time and the runs found by counting bits rather than by a branch per module.
template <class Run> void for_each_bar_run(std::string_view pattern, Run&& run) {
    std::size_t open_first = 0, open_end = 0; // the run found last, not yet given
    bool open = false;
    for (std::size_t base = 0; base < pattern.size(); base += 64) {
        const std::size_t n = std::min<std::size_t>(64, pattern.size() - base);
        std::uint64_t bars = bar_bits(pattern.data() + base, n);
        while (bars != 0) {
            const int k = std::countr_zero(bars);
            const int stop = k + std::countr_one(bars >> k);
            const std::size_t first = base + std::size_t(k), end = base + std::size_t(stop);
            if (open && open_end == first) {
                open_end = end; // a run going on from the 64 modules before
            } else {
                if (open) run(open_first, open_end);
                open = true, open_first = first, open_end = end;
            }
            bars = stop >= 64 ? 0 : bars & (~std::uint64_t(0) << stop);
        }
    }
    if (open) run(open_first, open_end);
}

} // namespace

void CCtrlBarcodeBase::paint_part(const CBarcodeBase& o, std::string_view pattern, double module, double height) {
    if (!right_angle(o.rotation_degrees) || !(module > 0)) return;
    // The bars' extent across the reading direction is the same for all of them.
    int lo = 0, hi = 0;
    across_span(pen(), o.rotation_degrees, height, &lo, &hi);
    paint_part_across(o, pattern, module, lo, hi);
}

void CCtrlBarcodeBase::bar_extent(platform::CPoint from, int rotation, double height, int* lo, int* hi) {
    across_span(from, rotation, height, lo, hi);
}

void CCtrlBarcodeBase::add_upright_runs(std::string_view pattern, int start, int m, int lo, int hi) {
    // Runs alternate with gaps, so the n-th module that starts a run and the n-th that ends one
    // are the two ends of the n-th run: both are found from the bar bits, 64 modules at a time,
    // and written into the rectangles in place.
    std::vector<platform::CRect>& bars = painter_->gathered();
    const std::size_t first = bars.size();
    bars.resize(first + (pattern.size() + 1) / 2);
    platform::CRect* runs = bars.data() + first;
    std::size_t rises = 0, falls = 0;
    std::uint64_t carry = 0; // whether the module before the 64 is a bar
    for (std::size_t base = 0; base < pattern.size(); base += 64) {
        const std::size_t n = std::min<std::size_t>(64, pattern.size() - base);
        const std::uint64_t bars = bar_bits(pattern.data() + base, n);
        const std::uint64_t before = (bars << 1) | carry;
        const int x = start + static_cast<int>(base) * m;
        for (std::uint64_t r = bars & ~before; r != 0; r &= r - 1) {
            platform::CRect& c = runs[rises++];
            c.left = x + std::countr_zero(r) * m, c.top = lo, c.bottom = hi;
        }
        for (std::uint64_t f = ~bars & before & (n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1); f != 0;
             f &= f - 1)
            runs[falls++].right = x + std::countr_zero(f) * m;
        carry = bars >> 63;
        if (n < 64) carry = (bars >> (n - 1)) & 1;
    }
    if (falls < rises) runs[falls++].right = start + static_cast<int>(pattern.size()) * m;
    bars.resize(first + rises);
}

void CCtrlBarcodeBase::paint_part_across(const CBarcodeBase& o, std::string_view pattern, double module, int lo,
                                         int hi) {
    if (!right_angle(o.rotation_degrees) || !(module > 0)) return;
    int& pos = axis(pen_ref(), o.rotation_degrees);
    const int start = pos, dir = direction(o.rotation_degrees);
    const int columns = static_cast<int>(std::min<double>(std::ceil(module), kMaxBarPixels));
    // Module k starts at the truncated start + k x module and paints `columns` pixels; the bar
    // modules of a run join, so each run is painted at once.
    auto module_start = [&](std::size_t k) { return units::trunc(start + dir * static_cast<double>(k) * module); };
    const bool paints = device() && lo < hi;
    const double end = start + static_cast<double>(pattern.size()) * module;
    if (o.rotation_degrees == 0 && module == std::floor(module) && end < kMaxBarPixels && start > -kMaxBarPixels) {
        // Upright and whole pixels a module: module k starts at start + k x module exactly,
        // and every run is the same rows.
        const int m = static_cast<int>(module);
        if (paints && painter_->gathering()) add_upright_runs(pattern, start, m, lo, hi);
        else if (paints)
            for_each_bar_run(pattern, [&](std::size_t k, std::size_t stop) {
                add_bar(start + static_cast<int>(k) * m, lo, start + static_cast<int>(stop) * m, hi);
            });
        pos = static_cast<int>(end);
        return;
    }
    if (paints)
        for_each_bar_run(pattern, [&](std::size_t k, std::size_t stop) {
            const int first_start = module_start(k), last_start = module_start(stop - 1);
            const int n = dir > 0 ? last_start - first_start + columns : first_start - last_start + columns;
            if (n > 0) add_bar(run_rect(o.rotation_degrees, first_start, n, lo, hi));
        });
    pos = module_start(pattern.size());
}

void CCtrlBarcodeBase::note_painted_extent(const CBarcodeBase& o, CPoint start) {
    if (!painter_) return;
    const int r = o.rotation_degrees;
    const CPoint p = pen();
    painter_->painted_extent = !right_angle(r)         ? 0
                               : right_angle_axis_y(r) ? std::abs(p.y - start.y)
                                                       : std::abs(p.x - start.x);
}

void CCtrlBarcodeBase::paint_elements(const CBarcodeBase& o, std::string_view pattern, double narrow, double wide,
                                      double height) {
    gather_bars([&] { paint_element_part(o, pattern, narrow, wide, height); });
}

void CCtrlBarcodeBase::paint_element_part(const CBarcodeBase& o, std::string_view pattern, double narrow, double wide,
                                          double height) {
    // Another rotation paints as rotation 0.
    const int rotation = right_angle(o.rotation_degrees) ? o.rotation_degrees : 0;
    int& pos = axis(pen_ref(), rotation);
    const double start = pos;
    const int dir = direction(rotation);
    // The bars' extent across the reading direction is the same for all of them.
    int lo = 0, hi = 0;
    across_span(pen(), rotation, height, &lo, &hi);
    const bool paints = device() && lo != hi;
    constexpr double kWholeLimit = 1 << 30;
    if (narrow == std::floor(narrow) && wide == std::floor(wide) && std::fabs(start) < kWholeLimit &&
        static_cast<double>(pattern.size()) * std::max(std::fabs(narrow), std::fabs(wide)) < kWholeLimit) {
        // Whole pixels: every edge is a whole sum, as the truncated one.
        const int n = static_cast<int>(narrow), w = static_cast<int>(wide), from = pos;
        const int n_bar = std::min(n, kMaxBarPixels), w_bar = std::min(w, kMaxBarPixels);
        int along = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const bool is_wide = pattern[i] == 'w';
            const int bar = is_wide ? w_bar : n_bar;
            if (i % 2 == 0 && paints && bar > 0) add_bar(run_rect(rotation, pos, bar, lo, hi));
            along += is_wide ? w : n;
            pos = from + dir * along;
        }
        return;
    }
    int cn = 0, cw = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool is_wide = pattern[i] == 'w';
        (is_wide ? cw : cn) += 1;
        const double e = is_wide ? wide : narrow;
        if (i % 2 == 0 && paints && e > 0)
            add_bar(run_rect(rotation, pos, static_cast<int>(std::min<double>(std::ceil(e), kMaxBarPixels)), lo, hi));
        pos = units::trunc(start + dir * (cn * narrow + cw * wide));
    }
}

void CCtrlBarcodeBase::paint_elements_summed(const CBarcodeBase& o, std::string_view pattern, double narrow,
                                             double wide, double height) {
    if (!right_angle(o.rotation_degrees)) return;
    gather_bars([&] {
        int& pos = axis(pen_ref(), o.rotation_degrees);
        double sum = pos;
        const int dir = direction(o.rotation_degrees);
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const double e = pattern[i] == 'w' ? wide : narrow;
            if (i % 2 == 0) paint_bar(o.rotation_degrees, pos, e, height);
            sum += dir * e;
            pos = units::trunc(sum);
        }
    });
}

void CCtrlBarcodeBase::paint_modules(const CBarcodeBase& o, const encoders::LinearPattern& pattern, double module,
                                     double height) {
    gather_bars([&] {
        // In whole pixels a module every part starts where the one before ends: the symbol is
        // one pattern.
        if (parts_join(module)) paint_part(o, pattern.elements, module, height);
        else
            for (std::size_t i = 0; i < pattern.size(); ++i) paint_part(o, pattern.part(i), module, height);
    });
}

void CCtrlBarcodeBase::paint_elements(const CBarcodeBase& o, const encoders::LinearPattern& pattern, double narrow,
                                      double wide, double height) {
    gather_bars([&] {
        const int rotation = o.rotation_degrees;
        CPoint& pen = pen_ref();
        const double start = pen.x;
        constexpr double kWholeLimit = 1 << 30;
        if (rotation == 0 && narrow == std::floor(narrow) && wide == std::floor(wide) &&
            std::fabs(start) < kWholeLimit &&
            static_cast<double>(pattern.elements.size()) * std::max(std::fabs(narrow), std::fabs(wide)) < kWholeLimit) {
            // Upright in whole pixels, as paint_element_part paints each part, the bars' rows
            // found once: each part starts with a bar where the one before ends.
            int lo = 0, hi = 0;
            across_span(pen, rotation, height, &lo, &hi);
            const bool paints = device() && lo != hi;
            const int n = static_cast<int>(narrow), w = static_cast<int>(wide);
            const int n_bar = std::min(n, kMaxBarPixels), w_bar = std::min(w, kMaxBarPixels);
            int x = pen.x;
            for (const encoders::LinearPattern::Part& part : pattern.parts) {
                const char* p = pattern.elements.data() + part.begin;
                const std::size_t count = part.end - part.begin;
                for (std::size_t i = 0; i < count; ++i) {
                    const bool is_wide = p[i] == 'w';
                    const int bar = is_wide ? w_bar : n_bar;
                    if (i % 2 == 0 && paints && bar > 0) add_bar(x, lo, x + bar, hi);
                    x += is_wide ? w : n;
                }
            }
            pen.x = x;
            return;
        }
        for (std::size_t i = 0; i < pattern.size(); ++i) paint_element_part(o, pattern.part(i), narrow, wide, height);
    });
}

bool CCtrlBarcodeBase::parts_join(double module) { return module == std::floor(module) && module <= kMaxBarPixels; }

// ---- Preview and print ----

namespace {

// The handler locations and wrong-class codes of the preview and print drawings.
constexpr std::uint32_t kPreviewLocation = 0xC02, kPreviewCode = 0xE40000BDu;
constexpr std::uint32_t kPrintLocation = 0xC03, kPrintCode = 0xE40000BEu;

} // namespace

CPoint CCtrlBarcodeBase::place_in_dots(const CBarcodeBase& o, CPoint origin, double* scale, int dpi, bool print) {
    const double r = o.reference_scale;
    if (!print && o.type_index == symbology::kMaxiCode) *scale = dpi / 254.0;
    const double by = print ? *scale : 1.0;
    return CPoint(units::trunc((o.layout.origin.x / r - origin.x) / by * r),
                  units::trunc((o.layout.origin.y / r - origin.y) / by * r));
}

int CCtrlBarcodeBase::draw_laid_out_in_dots(const CDrawContext& ctx, const CBarcodeBase& o, CBarcodeLayout& layout,
                                            bool print) {
    const bool ok = CGlobal::guard(print ? kPrintLocation : kPreviewLocation, [&] {
        if (print && o.printable == 0) return;
        if (empty_value(o, ctx.label, layout)) return;
        double scale = ctx.scale;
        const CPoint at = place_in_dots(o, ctx.origin, &scale, ctx.dpi, print);
        CBarcodePainter painter(ctx.dc, ctx.dpi, 0, ctx.label);
        const PainterScope scope(*this, &painter);
        lay_out_and_draw(o, layout, at, scale);
    });
    return ok ? 0 : 1;
}

void CCtrlBarcodeBase::draw_laid_out_with(CBarcodePainter& painter, const CBarcodeBase& o, CBarcodeLayout& layout,
                                          double zoom) {
    if (empty_value(o, painter.label(), layout)) return;
    const PainterScope scope(*this, &painter);
    lay_out_and_draw(o, layout, o.layout.origin, zoom);
}

void CCtrlBarcodeBase::draw_with(CBarcodePainter& painter, CBarcodeBase& barcode, double zoom) {
    const PainterScope scope(*this, &painter);
    draw_barcode(painter.device(), &barcode, zoom);
}

bool CCtrlBarcodeBase::empty_value(const CBarcodeBase& o, const CLabelContext* label, CBarcodeLayout& layout) {
    if (!o.compose_data_text(label).empty()) return false;
    layout.data_text.clear();
    layout.valid = 1;
    layout.error_text.clear();
    return true;
}

int CCtrlBarcodeBase::draw_laid_out(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                    const CLabelContext* label, bool print) {
    const CBarcodeBase* from = nullptr;
    if (!CGlobal::guard(print ? kPrintLocation : kPreviewLocation, [&] {
            if (!object) platform::throw_code(print ? kPrintCode : kPreviewCode);
            from = &platform::kind_cast<CBarcodeBase>(*object, print ? kPrintCode : kPreviewCode);
            if (print && from->printable == 0) from = nullptr;
        }))
        return 1;
    if (!from) return 0;
    // The layout of this drawing alone.
    CBarcodeLayout layout = from->layout_to_draw();
    return draw_laid_out_in_dots(CDrawContext::device(dc, scale, origin, dpi, label), *from, layout, print);
}

int CCtrlBarcodeBase::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    return draw_laid_out(dc, object, origin, scale, dpi, nullptr, false);
}

int CCtrlBarcodeBase::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                        const CLabelContext* label, CDC*) {
    return draw_laid_out(dc, object, origin, scale, dpi, label, true);
}

// ---- Outline and invalid mark ----

void CCtrlBarcodeBase::copy_corner_points(platform::CRgn* region, CBarcodeBase* object, double zoom) {
    object->update_handles(zoom, 0);
    static constexpr int kOrder[9] = {1, 4, 7, 8, 9, 6, 3, 2, 1};
    auto points = platform::on_bad_alloc(0xE8000248u, [] { return std::vector<CPoint>(9); });
    for (int i = 0; i < 9; ++i) points[i] = object->mark(kOrder[i]);
    region->CreatePolygonRgn(points.data(), 9, platform::ALTERNATE);
}

void CCtrlBarcodeBase::draw_invalid_mark(CDC* dc, CBarcodeBase* o, double zoom) {
    CRect bounds;
    o->get_bounds(&bounds, zoom, 0);
    draw_invalid_mark(dc, *o, bounds, zoom);
}

void CCtrlBarcodeBase::draw_invalid_mark(CDC* dc, const CBarcodeBase& object, CRect bounds, double zoom) {
    const CBarcodeBase* o = &object;
    if (in_dots()) {
        // The bounds in the printer dots being drawn in, not in view units.
        CPoint top_left(bounds.left, bounds.top), bottom_right(bounds.right, bounds.bottom);
        view_to_dots(&top_left, zoom, dots_dpi());
        view_to_dots(&bottom_right, zoom, dots_dpi());
        bounds = CRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    }
    const CPoint centre((bounds.left + bounds.right) / 2 - o->mark_offsets.left,
                        (bounds.top + bounds.bottom) / 2 - o->mark_offsets.top);
    const int d = std::min(30, bounds.Width());
    const CRect square(centre.x - d, centre.y - d, centre.x + d, centre.y + d);

    platform::CBrush white(kWhite);
    platform::CBrush* old_brush = dc->SelectObject(&white);
    dc->Rectangle(square);

    platform::CPen white_pen(platform::PS_SOLID, 0, kWhite);
    platform::CPen* old_pen = dc->SelectObject(&white_pen);
    CRect shadow = square;
    shadow.OffsetRect(3, 3);
    shadow.DeflateRect(5, 5);
    platform::CBrush grey(0x787878);
    dc->SelectObject(&grey);
    dc->Ellipse(shadow);
    dc->SelectObject(old_pen);

    CRect disc = shadow;
    disc.OffsetRect(-3, -3);
    platform::CBrush red(0x0000FF);
    dc->SelectObject(&red);
    dc->Ellipse(disc);

    const platform::LOGBRUSH lb{platform::BS_SOLID, kWhite, 0};
    platform::CPen cross;
    cross.CreatePen(platform::PS_GEOMETRIC | platform::PS_SOLID | platform::PS_ENDCAP_FLAT | platform::PS_JOIN_MITER, 7,
                    &lb);
    dc->SelectObject(&white);
    old_pen = dc->SelectObject(&cross);
    CRect c = square;
    c.DeflateRect(12, 12);
    dc->MoveTo(c.left, c.top);
    dc->LineTo(c.right, c.bottom);
    dc->MoveTo(c.right, c.top);
    dc->LineTo(c.left, c.bottom);
    dc->SelectObject(old_pen);
    dc->SelectObject(old_brush);
}

// ---- Readable text ----

int CCtrlBarcodeBase::map_readable_font(const std::string& face, std::string* screen_face, double* factor) {
    const std::string_view f = face;
    for (const FontRow& row : font_rows()) {
        if (f == row.face) {
            *screen_face = row.screen;
            *factor = row.factor;
            return 0;
        }
    }
    return 1;
}

void CCtrlBarcodeBase::apply_readable_template(std::string* out, const std::string& text, const std::string& pattern) {
    *out += CReadableTemplate::apply(text, pattern, CReadableTemplate::Ending::after_text,
                                     CReadableTemplate::Encoding::utf8);
}

void CCtrlBarcodeBase::draw_readable_text(CBarcodeBase* object, double zoom) {
    CBarcodeBase& o = *object;
    // The object's own layout places the text, with the metrics of the fonts as they are made.
    readable_text(o, o.layout.data_text, o.layout.encodable_text, o.layout.measures, zoom,
                  [&](int handle, CHandleLayout* out) { o.layout_at_handle(handle, zoom, out, 0); });
}

void CCtrlBarcodeBase::draw_readable_text(const CBarcodeBase& o, CBarcodeLayout& l, double zoom) {
    readable_text(o, l.data_text, l.encodable_text, l.measures, zoom,
                  [&](int handle, CHandleLayout* out) { o.layout_handle(l, handle, zoom, out); });
}

template <class Place>
void CCtrlBarcodeBase::readable_text(const CBarcodeBase& o, const std::string& data, const std::string& encodable,
                                     CBarcodeMeasures& m, double zoom, Place&& place) {
    CGlobal::guard(0xC04, [&] {
        if (o.readable_hidden != 0 || !device()) return;
        CDC* dc = device();
        const int print_in_dots = in_dots(), printer_dpi = dots_dpi(), font_dpi = readable_font_dpi();
        const CFontInfo& f = o.readable_font;
        const int weight = f.bold ? 700 : 400;
        const int dots_dpi = print_in_dots ? printer_dpi : font_dpi;
        const int height = print_in_dots || font_dpi > 0
                               ? -units::trunc(std::round(static_cast<double>(f.size) * dots_dpi / 72.0))
                               : -units::trunc(units::points_to_tenths(f.size) * zoom);
        int handle = 0;
        unsigned text_align = 0;
        const bool anchored = readable_anchor(o.readable_position, o.readable_align, &handle, &text_align);
        // With the font at a resolution of its own, the text is placed by the metrics of the font
        // made below: those of the font the caller's device context holds are not taken.
        if (font_dpi == 0 || !anchored) store_metrics(dc, m);
        if (!anchored) return;
        CHandleLayout l{};
        if (font_dpi == 0) place(handle, &l);

        std::string text = encodable;
        const bool show_ends = o.readable_option2 == 1;
        if (o.type_index == symbology::kCode39 || o.type_index == symbology::kCode39Ascii) {
            if (const auto* code39 = dynamic_cast<const CBarcode_Code39*>(&o))
                text = code39->readable_form(text, false, data);
        } else if (o.type_index == symbology::kTelepen && show_ends) {
            if (o.start_char == CBarcode_Telepen::kStart) text.insert(text.begin(), CBarcode_Telepen::kStart);
            if (o.stop_char == CBarcode_Telepen::kStop) text += CBarcode_Telepen::kStop;
        }
        if (o.template_on) {
            std::string templated;
            apply_readable_template(&templated, text, o.readable_template);
            text = templated;
        }

        std::string screen_face = f.face_name;
        double factor = 1.0;
        const bool mapped = map_readable_font(f.face_name, &screen_face, &factor) == 0;
        platform::CFont first, second, fitted;
        first.CreateFont(height, 0, o.rotation_degrees * 10, 0, weight, static_cast<platform::BYTE>(f.italic),
                         static_cast<platform::BYTE>(f.underline), static_cast<platform::BYTE>(f.strike_out), 0,
                         mapped ? 4 : 0, mapped ? 1 : 0, mapped ? 2 : 0, mapped ? 0 : 0x20, f.face_name);
        platform::CFont* previous = dc->SelectObject(&first);
        // The fonts made here are deselected before they go, whatever happens.
        struct Deselect {
            CDC* dc;
            platform::CFont* previous;
            ~Deselect() { dc->SelectObject(previous); }
        } deselect{dc, previous};
        store_metrics(dc, m);
        if (factor != 1.0) {
            platform::TEXTMETRIC tm;
            dc->GetTextMetrics(&tm);
            second.CreateFont(height, units::trunc(tm.tmAveCharWidth * factor), o.rotation_degrees * 10, 0, weight,
                              static_cast<platform::BYTE>(f.italic), static_cast<platform::BYTE>(f.underline),
                              static_cast<platform::BYTE>(f.strike_out), 0, 0, 0, 0, 0x20, screen_face);
            dc->SelectObject(&second);
            store_metrics(dc, m);
        }
        // Painted symbol character after symbol character, the bars can end short of the width the
        // layout gives them: the text then fits and centres on the bars as painted. A drawing
        // with the font at a printer's resolution stands for the text the printer draws in its
        // resident font at its own size and place: it is neither fitted nor moved.
        const bool fit = font_dpi == 0;
        const double layout_width = in_device_units(m.symbol_width);
        const int painted = painter_->painted_extent;
        const double shortfall = fit && painted > 0 ? std::max(0.0, layout_width - painted) : 0.0;
        painter_->painted_extent = 0;
        bool made_smaller = false;
        // Text wider than the room its symbol's layout gives it would run past the bars and, for
        // the EAN/UPC digits, over one another and the guard bars: the font of the same face is
        // made smaller until it fits. The room is the symbol's width or, for a digit of the
        // EAN/UPC family, its symbol character of seven modules less one clear at each side and
        // less what a bar painted in whole pixels spills over into the next module.
        if (fit) {
            const bool digits = dynamic_cast<const CBarcode_UPCA*>(&o) != nullptr;
            const double module = in_device_units(m.narrow_width);
            const double room =
                digits ? std::max(1.0, 5.0 * module - (std::ceil(module) - module)) : layout_width - shortfall;
            auto wide = [&] {
                if (!digits) return dc->GetTextExtent(text).cx;
                int widest = 0;
                for (char c : text) widest = std::max(widest, dc->GetTextExtent(std::string(1, c)).cx);
                return widest;
            };
            platform::LOGFONT lf;
            const platform::CFont& current = factor != 1.0 ? second : first;
            if (room >= 1.0 && current.GetLogFont(&lf)) {
                for (int w = wide(); w > room && lf.lfHeight < -1; w = wide()) {
                    const double scale = room / w;
                    lf.lfHeight = std::min(-1, std::max(lf.lfHeight + 1, units::trunc(lf.lfHeight * scale)));
                    if (lf.lfWidth > 0) lf.lfWidth = std::max(1, units::trunc(lf.lfWidth * scale));
                    fitted.CreateFontIndirect(&lf);
                    dc->SelectObject(&fitted);
                    made_smaller = true;
                }
                store_metrics(dc, m);
            }
        }

        // Drawing in printer dots or in a smaller font, the text is placed by the metrics of its
        // own font, not of the font the caller's device context held.
        if (font_dpi > 0 || made_smaller) place(handle, &l);
        CPoint point = l.text - CPoint(o.mark_offsets.left, o.mark_offsets.top);
        double paint_zoom = zoom;
        get_zoom(&paint_zoom);
        if (print_in_dots) view_to_dots(&point, paint_zoom, printer_dpi);
        if (shortfall > 0 && o.readable_align != CBarcodeBase::kAlignLeft) {
            const int back = units::trunc(o.readable_align == CBarcodeBase::kAlignCentre ? shortfall / 2 : shortfall);
            (right_angle_axis_y(o.rotation_degrees) ? point.y : point.x) -= direction(o.rotation_degrees) * back;
        }
        const unsigned keep_align = dc->SetTextAlign(text_align);
        const int keep_mode = dc->GetBkMode();
        const platform::COLORREF keep_back = dc->GetBkColor(), keep_text = dc->GetTextColor();
        bool draw = true;
        if (f.readable_paint != 0) {
            dc->SetBkMode(platform::TRANSPARENT);
            dc->SetTextColor(kBlack);
        } else if (f.white_on_black != 0) {
            dc->SetBkMode(platform::OPAQUE);
            dc->SetBkColor(kBlack);
            dc->SetTextColor(kWhite);
        } else if (o.fill != 0 && o.outline != 0) {
            dc->SetBkMode(platform::OPAQUE);
            dc->SetBkColor(f.back_color);
            dc->SetTextColor(f.fore_color);
        } else if (o.outline != 0) {
            dc->SetBkMode(platform::TRANSPARENT);
            dc->SetTextColor(f.fore_color);
        } else if (o.fill != 0) {
            dc->SetBkMode(platform::OPAQUE);
            dc->SetBkColor(f.back_color);
            dc->SetTextColor(f.back_color);
        } else {
            draw = false;
        }
        int extra = 0;
        if (draw)
            o.draw_readable_text(dc, text, point.x, point.y, print_in_dots, paint_zoom, printer_dpi, &extra,
                                 m.narrow_width);
        dc->SetBkMode(keep_mode);
        dc->SetBkColor(keep_back);
        dc->SetTextColor(keep_text);
        dc->SetTextAlign(keep_align);

        // A drawing of the picture alone keeps no measures of the text.
        if (painter_->picture_only()) return;
        // The object keeps the measures of the text at its own size: the printer-command export
        // places the text the printer draws in its resident font at that size.
        if (made_smaller) {
            dc->SelectObject(factor != 1.0 ? &second : &first);
            store_metrics(dc, m);
        }
        const platform::CSize extent = dc->GetTextExtent(text);
        m.text_height = extent.cy;
        const auto chars = static_cast<int>(platform::text::utf8_length(text));
        m.text_width = extra > 0 && chars > 0 ? extra + extent.cx / chars : extent.cx;
    });
}

int CCtrlBarcodeBase::get_readable_text_origin(CBarcodeBase* o, CPoint* out, double zoom) {
    int handle = 0;
    unsigned text_align = 0;
    if (!readable_anchor(o->readable_position, o->readable_align, &handle, &text_align)) return 0;
    CHandleLayout l{};
    o->layout_at_handle(handle, zoom, &l, 0);
    const int x = l.text.x, y = l.text.y, w = o->layout.measures.text_width, t = o->layout.measures.text_height;
    const int align = o->readable_align;
    if (o->readable_position == 0 && align == CBarcodeBase::kAlignLeft) {
        *out = CPoint(x, y);
        return 0;
    }
    // Along the text: the share of its width before the reference point; across it: its height
    // when the text stands above the bars.
    const int along = align == CBarcodeBase::kAlignLeft ? 0 : align == CBarcodeBase::kAlignCentre ? w / 2 : w;
    const int across = o->readable_position == 1 ? t : 0;
    switch (o->rotation_degrees) {
    case 0: *out = CPoint(x - along, y - across); break;
    case 90: *out = CPoint(x - across, y + along); break;
    case 180: *out = CPoint(x + along, y + across); break;
    case 270: *out = CPoint(x + across, y - along); break;
    default: break;
    }
    return 0;
}

// ---- Resizing by the handles ----

void CCtrlBarcodeBase::width_step(CBarcodeBase& o, double delta, bool one_dot) {
    const double dot = o.dot_size_mm;
    if (2 * delta > dot) {
        o.narrow_width_mm += one_dot ? dot : units::trunc(std::fabs(delta) / dot) * dot;
        o.narrow_width_mm = std::min(o.narrow_width_mm, o.max_module_multiple * o.min_module_width_mm);
    }
    if (2 * delta < -dot) o.narrow_width_mm -= one_dot ? dot : units::trunc(std::fabs(delta) / dot) * dot;
    if (o.narrow_width_mm < dot) o.narrow_width_mm = dot;
}

void CCtrlBarcodeBase::resize_by_handle(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x, int y,
                                        double zoom, int, CRect) {
    CGlobal::guard(0xC05, [&] { resize_along(hit, object, start, dc, x, y, zoom, false); });
}

void CCtrlBarcodeBase::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x, int y,
                                                double zoom, int, CRect) {
    CGlobal::guard(0xC06, [&] { resize_along(hit, object, start, dc, x, y, zoom, true); });
}

void CCtrlBarcodeBase::resize_along(int hit, CDrawBase* object, const CMark& start, CDC* dc, int x, int y, double zoom,
                                    bool rotated) {
    auto& o = barcode_cast<CBarcodeBase>(object, 0xE40000BDu);
    if (dc) dc->SetROP2(platform::R2_COPYPEN);
    const double angle = o.rotation_degrees * 3.141592653589793 / 180.0;
    const double f = rotated ? std::sin(angle) : std::cos(angle);
    const double r = o.reference_scale, dot = o.dot_size_mm;
    const double th = o.layout.measures.font_height, il = o.layout.measures.font_internal_leading;
    const int modules = o.get_module_count();
    auto start_point = [&](int handle) { return start.points[CBarcodeBase::mark_index(handle)]; };
    // Across the bars (their height) and along them (the modules): y and x upright, x and y turned.
    auto across = [&](CPoint p) { return rotated ? p.x : p.y; };
    auto along = [&](CPoint p) { return rotated ? p.y : p.x; };
    int& origin_across = rotated ? o.layout.origin.x : o.layout.origin.y;
    int& origin_along = rotated ? o.layout.origin.y : o.layout.origin.x;
    const int pointer_across = rotated ? x : y, pointer_along = rotated ? y : x;
    const double g = rotated ? -f : f;
    const bool top = hit == kTopLeft || hit == kTopRight || hit == kTopMiddle;
    const bool bottom = hit == kBottomLeft || hit == kBottomRight || hit == kBottomMiddle;
    const bool left = hit == kTopLeft || hit == kLeftMiddle || hit == kBottomLeft;
    const bool right = hit == kTopRight || hit == kRightMiddle || hit == kBottomRight;
    if (top) {
        const int d = pointer_across - across(o.mark(2));
        origin_across += d;
        o.bar_height_mm -= d * f / 10 / r;
        if (o.bar_height_mm < dot) {
            o.bar_height_mm = 0;
            origin_across = o.readable_position == 0 ? units::trunc(across(start_point(7)) - th * f + il * f)
                                                     : units::trunc(across(start_point(7)) * r / zoom);
        }
    }
    if (bottom) {
        o.bar_height_mm = o.readable_position == 0 ? ((pointer_across - across(start_point(2))) - th * f) * f / 10 / r
                                                   : (pointer_across - origin_across) * f / 10 / r;
        if (o.bar_height_mm <= 0) o.bar_height_mm = 0;
    }
    // A symbol without modules has no width to share out. Upright the width follows the pointer in
    // whole dots; turned it moves one dot per mouse position.
    if (left && modules > 0) {
        width_step(o, (origin_along - pointer_along) * g / modules / 10 / r, rotated);
        origin_along = units::trunc(along(start_point(6)) - g * o.narrow_width_mm * 10 * r * modules);
    }
    if (right && modules > 0)
        width_step(o, ((pointer_along - origin_along) * g - o.layout.measures.symbol_width) / modules / 10 / r,
                   rotated);
    if (hit >= kTopLeft && hit <= kTopMiddle) o.deleted = o.controller_hidden = 0;
    o.saved_origin = o.layout.origin;
    o.saved_rotation = o.rotation_degrees;
}

// ---- New objects ----

void CCtrlBarcodeBase::init_common(CBarcodeBase& o, CDC*, int x, int y, double zoom, const char* sample,
                                   std::uint32_t alloc_code) {
    std::unique_ptr<CDataSource_ScreenData> source = platform::allocate<CDataSource_ScreenData>(alloc_code);
    source->set_value(sample);
    o.data_sources.sources.append(std::move(source));
    o.set_reference_scale(zoom);
    o.layout.origin.x = x;
    o.layout.origin.y = y;
    o.rotation_degrees = 0;
    o.rotation_center_mode = 1;
    o.kind = CDrawBase::kBarcode;
    o.deleted = 0;
    o.selected = 0;
    o.controller_hidden = 0;
    o.mark_offsets = CRect();
    o.readable_hidden = 0;
    o.readable_h_offset_mm = o.readable_v_offset_mm = 0.0;
    o.layout.measures.readable_h_offset = o.layout.measures.readable_v_offset = 0;
    o.readable_font.face_name = CBarcodeBase::kDefaultFace;
    o.readable_font.size = 12;
    o.readable_font.bold = o.readable_font.italic = o.readable_font.underline = o.readable_font.strike_out = 0;
    o.readable_font.white_on_black = o.readable_font.readable_paint = 0;
}

} // namespace zelmark
