/*
 * Turns a barcode object's settings into positions: sizes in millimetres become measures in view
 * units, and these, with the origin and a right-angle rotation, become nine handle points and nine
 * selection marks. LayoutTerms holds the geometry once per row and column, and both the
 * single-handle queries and the full update read from it. The view may lay the object out at any
 * zoom while the file must hold the measures of the reference scale, so those are set aside before
 * a layout at another zoom overwrites them. Serialize and copy_from carry that state along with
 * the settings. Marks are drawn and bounds taken from the last handle layout.
 */
#include "zelmark/barcode/CBarcodeBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/text/Text.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CArchive;
using platform::CPoint;

IMPLEMENT_SERIAL(CBarcodeBase, CDrawBase, 0x80000001u)

CBarcodeBase::CBarcodeBase() {
    kind = kBarcode;
    readable_font.face_name = kDefaultFace;
    readable_font.size = 12;
    readable_font.back_color = 0xFFFFFF;
}

CBarcodeBase::~CBarcodeBase() { data_sources.remove_all(); }

// Works on local copies of the measures and the origin, because what is written may differ from
// the live layout, which can belong to another zoom. After reading, the locals replace the live
// values.
void CBarcodeBase::Serialize(CArchive& ar) {
    CDrawBase::Serialize(ar);
    // The slot of the device context: a value that means nothing outside the running program.
    std::uint32_t dc_slot = 0;
    CBarcodeMeasures m = ar.IsStoring() ? stored_measures() : CBarcodeMeasures{};
    platform::CPoint origin = ar.IsStoring() && member_ && member_off_scale_ ? stored_origin_ : layout.origin;
    // Reading and writing share this one list, so its order is the record's format; moving, adding
    // or dropping an entry changes which files can be read.
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcodeBase), record_version), readable_font,
              platform::stored_only(dc_slot), layout.data_text, layout.encodable_text, bar_height_mm, m.bar_height,
              narrow_width_mm, m.narrow_width, m.symbol_width, origin.x, origin.y, type_index, m.wide_width, ratio,
              readable_hidden, readable_position, readable_align, readable_template, readable_h_offset_mm,
              m.readable_h_offset, start_char, stop_char, readable_v_offset_mm, m.readable_v_offset, mark_offsets.left,
              mark_offsets.top, mark_offsets.right, mark_offsets.bottom, m.text_height, m.text_width, template_on,
              m.font_descent, m.font_ascent, platform::as<std::uint32_t>(m.font_internal_leading),
              platform::as<std::uint32_t>(m.font_external_leading), platform::as<std::uint32_t>(m.font_height),
              saved_origin.x, saved_origin.y, saved_rotation, m.guard_extension, guard_extension_mm, layout.valid,
              readable_option2, readable_option1, min_module_width_mm, max_module_multiple);
    if (ar.IsLoading()) {
        layout.origin = origin;
        // Replaces the measures as a whole, so those the record does not carry return to their
        // defaults instead of keeping old values.
        layout.measures = m;
        // Zero marks the measures as the object's own. The next layout at a nonzero zoom then sets
        // them aside before changing them.
        layout_zoom_ = 0.0;
    }
    // The symbology index chooses the controller: a damaged index is a damaged file.
    if (ar.IsLoading()) {
        check_range(ar, type_index, 0, 23);
        check_loaded_barcode(ar);
    }
}

// Runs after the record has been read into the object. The first value out of range ends the load
// with an exception, so later geometry can rely on these limits.
void CBarcodeBase::check_loaded_barcode(const CArchive& ar) const {
    using namespace limits;
    // Places at the reference scale, and lengths in object units.
    const double places[] = {double(layout.origin.x), double(layout.origin.y), double(saved_origin.x),
                             double(saved_origin.y)};
    for (double v : places) check_coordinate(ar, v, reference_scale);
    const CBarcodeMeasures& m = layout.measures;
    const double lengths[] = {double(m.bar_height),
                              m.narrow_width,
                              double(m.symbol_width),
                              m.wide_width,
                              double(m.readable_h_offset),
                              double(m.readable_v_offset),
                              double(mark_offsets.left),
                              double(mark_offsets.top),
                              double(mark_offsets.right),
                              double(mark_offsets.bottom),
                              double(m.text_height),
                              double(m.text_width),
                              double(m.font_descent),
                              double(m.font_ascent),
                              double(m.font_internal_leading),
                              double(m.font_external_leading),
                              double(m.font_height),
                              m.guard_extension};
    for (double v : lengths) check_length(ar, v, reference_scale);
    const double millimetres[] = {bar_height_mm,        narrow_width_mm,    readable_h_offset_mm,
                                  readable_v_offset_mm, guard_extension_mm, min_module_width_mm};
    // Negative millimetres are accepted within the same limit as positive ones.
    for (double mm : millimetres) check(ar, mm, -kMaxLengthMm, kMaxLengthMm);
    check(ar, ratio, 0.0, 100.0);
    check(ar, saved_rotation, -kMaxDegrees, kMaxDegrees);
    check(ar, max_module_multiple, 0, 1000);
}

// A member is judged by the flag its owner sets, any other object by the zoom of its last layout.
// With a reference scale of 1 and a last layout at 2, the kept measures are returned; after a
// layout at 1, the live ones.
CBarcodeMeasures CBarcodeBase::stored_measures() const {
    if (member_) return member_off_scale_ ? stored().measures : layout.measures;
    return own_measures() ? layout.measures : stored().measures;
}

CPoint CBarcodeBase::stored_rotation_center() const {
    if (member_) return member_off_scale_ ? stored().rotation_center : rotation_center;
    return own_measures() ? rotation_center : stored().rotation_center;
}

// The live values are kept only while they still belong to the owner's scale. For layouts at
// scale, off, off and at scale again, the second call keeps the results of the first, the third
// must not overwrite them with off-scale values, and after the fourth the live values count again.
void CBarcodeBase::begin_member_layout(bool at_owner_scale) {
    if (!member_ || !member_off_scale_) {
        keep_stored();
        stored_origin_ = layout.origin;
    }
    member_ = true;
    member_off_scale_ = !at_owner_scale;
}

// What is kept is the present state, so this must run before the measures or the rotation centre
// change. Going from the reference scale to zoom 2 and then 3 keeps the values once, at the first
// step; at the second the live ones are no longer the object's own.
void CBarcodeBase::begin_layout(double zoom) {
    if (member_ || zoom == layout_zoom_) return;
    if (own_measures()) keep_stored();
    layout_zoom_ = zoom;
}

// Both bounds are allowed values.
void CBarcodeBase::check_range(CArchive& ar, long long value, long long low, long long high) {
    if (value < low || value > high)
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
}

// The new source is filled before the list takes ownership of it, since the pointer is empty after
// the move.
void CBarcodeBase::reset_to_screen_data(const std::string& value, std::uint32_t code) {
    data_sources.remove_all();
    std::unique_ptr<CDataSource_ScreenData> source = platform::allocate<CDataSource_ScreenData>(code);
    source->set_value(value);
    data_sources.sources.append(std::move(source));
}

// A null source and an object of another kind end with the same code. The layout is replaced
// first, then the settings, and last the state that says which zoom the copied measures belong to.
void CBarcodeBase::copy_from(const CDrawBase* source) {
    CGlobal::guard(0xB01, [&] {
        if (!source) platform::throw_code(0xE4000072u);
        const auto& s = platform::kind_cast<CBarcodeBase>(*source, 0xE4000072u);
        // Copying onto itself has to stop here: moving the layout out below would empty the source
        // as well.
        if (&s == this) return;
        CDrawBase::copy_from(&s);
        // The source's layout, less what a copy does not carry, which stays the object's own.
        CBarcodeLayout own = std::move(layout);
        layout = s.layout;
        keep_uncarried(layout, std::move(own));
        readable_font = s.readable_font;
        bar_height_mm = s.bar_height_mm;
        narrow_width_mm = s.narrow_width_mm;
        type_index = s.type_index;
        // Loading accepts a ratio of 0, but a copy never takes one over: zero or a negative ratio
        // becomes 2.0.
        ratio = s.ratio > 0 ? s.ratio : 2.0;
        readable_hidden = s.readable_hidden;
        readable_position = s.readable_position;
        readable_align = s.readable_align;
        readable_template = s.readable_template;
        readable_h_offset_mm = s.readable_h_offset_mm;
        start_char = s.start_char;
        stop_char = s.stop_char;
        readable_v_offset_mm = s.readable_v_offset_mm;
        mark_offsets = s.mark_offsets;
        template_on = s.template_on;
        saved_origin = s.saved_origin;
        saved_rotation = s.saved_rotation;
        selected = s.selected;
        deleted = s.deleted;
        guard_extension_mm = s.guard_extension_mm;
        readable_option2 = s.readable_option2;
        readable_option1 = s.readable_option1;
        min_module_width_mm = s.min_module_width_mm;
        max_module_multiple = s.max_module_multiple;
        data_sources.copy_from(s.data_sources);
        rotation_center = s.rotation_center;
        // The zoom and the kept measures must travel with the layout. Without them, measures
        // copied from a view at another zoom would count as the object's own and be written to the
        // file.
        layout_zoom_ = s.layout_zoom_;
        // The kept values are duplicated, so the two objects never share them; a source without
        // any clears those of the target.
        stored_ = s.stored_ ? std::make_unique<Kept>(*s.stored_) : nullptr;
        member_ = s.member_;
        member_off_scale_ = s.member_off_scale_;
        stored_origin_ = s.stored_origin_;
    });
}

void CBarcodeBase::take_device_fonts(const FontList& fonts) {
    int device = 0;
    get_font_flag(fonts, readable_font.face_name, &device);
    readable_font.device_font = device;
}

// The byte count differs from UTF-8: a common Chinese character takes three bytes there but two
// here.
std::string CBarcodeBase::symbol_text(std::string_view text) { return platform::text::utf8_to_cp936(text); }

std::string CBarcodeBase::compose_data_text(const CLabelContext* label) const {
    return label ? data_sources.get_print_text(*label) : data_sources.get_text();
}

// Passing an empty layout as the owner clears the parts that a copy does not carry.
CBarcodeLayout CBarcodeBase::layout_to_draw() const {
    CBarcodeLayout l = layout;
    keep_uncarried(l, CBarcodeLayout{});
    return l;
}

// Moves the strings out of `own`, which must not be used for them afterwards. copy_from passes the
// target's former layout, so these parts survive the copy.
void CBarcodeBase::keep_uncarried(CBarcodeLayout& l, CBarcodeLayout&& own) {
    l.encodable_text = std::move(own.encodable_text);
    l.error_text = std::move(own.error_text);
    l.measures.extra[0] = own.measures.extra[0], l.measures.extra[1] = own.measures.extra[1];
    for (int i = 0; i < 4; ++i) l.box_corners[i] = own.box_corners[i];
    l.pdf417.codewords = std::move(own.pdf417.codewords);
    l.pdf417.rows = own.pdf417.rows, l.pdf417.total_codewords = own.pdf417.total_codewords;
    l.maxi.postal_code = std::move(own.maxi.postal_code);
    l.maxi.country_code = std::move(own.maxi.country_code);
    l.maxi.service_class = std::move(own.maxi.service_class);
    l.maxi.secondary_message = std::move(own.maxi.secondary_message);
}

// Counts code-page-936 bytes, not characters: "A" followed by one Chinese character gives 3.
int CBarcodeBase::get_data_length(int* out) {
    *out = static_cast<int>(symbol_text(layout.data_text).size());
    return 0;
}

// The filter result is overwritten by its readable form, so afterwards the encodable text holds
// the line to show, not the text to encode.
void CBarcodeBase::make_readable_text() {
    filter_data();
    layout.encodable_text = readable_line_of(layout.encodable_text);
}

// The base version draws the line as one piece and ignores the scaling arguments. Without a device
// context nothing is drawn, and the result is still 0.
int CBarcodeBase::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int, double, int, int*,
                                     double) const {
    if (dc) dc->TextOut(x, y, text);
    return 0;
}

double CBarcodeBase::thousandths(double v) { return units::trunc(v * 1000) / 1000.0; }

// The reference scale cancels out, which leaves ten units per millimetre times the zoom: 12.5 mm
// at zoom 1 gives 125, at zoom 2 gives 250. It is also a divisor, so it must not be zero.
void CBarcodeBase::common_metrics(double zoom, CBarcodeMeasures* m, double narrow_mm) const {
    const double r = reference_scale;
    const double s = zoom / r;
    m->bar_height = units::trunc(r * 10 * bar_height_mm * s);
    // The module width keeps three decimals where the other sizes are cut to whole units. At zoom
    // 1, 0.25 mm gives 2.5; cut to 2, a symbol of 100 modules would shrink from 250 to 200 units.
    m->narrow_width = thousandths(r * 10 * narrow_mm * s);
    m->readable_v_offset = units::trunc(r * 10 * readable_v_offset_mm * s);
    m->readable_h_offset = units::trunc(r * 10 * readable_h_offset_mm * s);
}

// The sizes are settled first because lay_out_metrics is const and can only read them.
int CBarcodeBase::update_metrics(double zoom) {
    settle_sizes();
    lay_out_metrics(zoom, &layout);
    return 0;
}

// The origin and measures come from the layout passed in, but rotation, alignment and text
// position are still the object's. Scale flag 0 means that the measures must already be at `zoom`.
int CBarcodeBase::layout_handle(const CBarcodeLayout& l, int handle, double zoom, CHandleLayout* out) const {
    LayoutTerms t;
    if (!layout_terms(l.origin, l.measures, zoom, 0, &t)) return 1;
    layout_from(t, handle, out);
    return 0;
}

int CBarcodeBase::layout_at_handle(int handle, double zoom, CHandleLayout* out, int scale_flag) {
    return base_layout(handle, zoom, out, scale_flag);
}

bool CBarcodeBase::layout_terms(double zoom, int scale_flag, LayoutTerms* out) const {
    return layout_terms(layout.origin, layout.measures, zoom, scale_flag, out);
}

// Works in unrotated coordinates relative to the origin, a along the reading direction and b
// across it; the turn functions add origin and rotation later. On a refused rotation only the
// rotation in `out` has been set.
bool CBarcodeBase::layout_terms(CPoint origin, const CBarcodeMeasures& m, double zoom, int scale_flag,
                                LayoutTerms* out) const {
    LayoutTerms& t = *out;
    t.rotation = rotation_degrees;
    // The angle is compared as it stands, without being normalised, so 360 and -90 are refused
    // too.
    if (t.rotation != 0 && t.rotation != 90 && t.rotation != 180 && t.rotation != 270) return false;
    // The origin is held at the reference scale and is therefore scaled whatever the flag says:
    // with a reference scale of 1 and zoom 2, an origin of 30 becomes 60.
    const double s = zoom / reference_scale;
    t.x0 = origin.x * s, t.y0 = origin.y * s;
    double w = m.symbol_width, h = m.bar_height;
    if (scale_flag == 1) w *= s, h *= s;
    // fh7: handle 7 takes the font height unscaled.
    double hoff = 0, voff = 0, fh = 0, fh7 = 0, il = 0, el = 0, de = 0, tw = 0;
    // With the text hidden all its terms stay 0, so the marks fall exactly on the bar area.
    if (readable_hidden == 0) {
        hoff = m.readable_h_offset;
        voff = m.readable_v_offset;
        fh = fh7 = m.font_height;
        if (scale_flag == 1) fh *= s;
        il = m.font_internal_leading;
        el = m.font_external_leading;
        de = m.font_descent;
        tw = m.text_width;
    }
    const bool above = readable_position == kAbove;

    t.bar_a[0] = 0, t.bar_a[1] = w / 2, t.bar_a[2] = w;
    t.bar_b[0] = 0, t.bar_b[1] = h / 2, t.bar_b[2] = h;
    for (int c = 0; c < 3; ++c) t.text_a[c] = t.bar_a[c] + hoff;
    t.text_b[0] = -voff, t.text_b[1] = 0, t.text_b[2] = h + voff;
    t.text_b7 = h + voff - il - el;

    // The marks enclose bars and text together. With h = 100, voff = 5, fh = 20, il = 3 and de =
    // 4, text below gives 0, 61 and 122, and text above gives -21, 39 and 100.
    t.mark_b[0] = above ? -voff - fh + de : 0;
    t.mark_b[1] = above ? (-voff - fh + il) + (h + voff + fh - il) / 2 : (h + voff + fh - il) / 2;
    t.mark_b[2] = above ? h : h + voff + fh - il;
    // Handle 7 reaches further down when the text is wider than the bars and the guard bars extend
    // past the font height: with the numbers above and a guard extension of 30 it lies at 135
    // instead of 122.
    t.mark_b7 = above                                      ? h
                : tw + hoff > w && m.guard_extension > fh7 ? h + voff + m.guard_extension
                                                           : h + voff + fh7 - il;

    for (int c = 0; c < 3; ++c) t.mark_a[c] = t.bar_a[c];
    // Text wider than the bars widens the marks on the side it runs over. For w = 100, tw = 140
    // and no offset, left alignment gives 0, 70 and 140, centred -20, 50 and 120, right -40, 30
    // and 100.
    if (tw + hoff > w) {
        const double d = units::trunc(tw - w), d2 = units::trunc((tw - w) / 2);
        const int align = readable_align;
        // The minimum keeps the left mark from moving inside the bars: centred as above but with
        // an offset of 30, 30 - 20 = 10 is cut to 0.
        t.mark_a[0] = align == kAlignCentre  ? std::min(0.0, hoff - d2)
                      : align == kAlignRight ? std::min(0.0, hoff - d)
                                             : 0;
        const double half = (tw + hoff) / 2;
        t.mark_a[1] = align == kAlignCentre ? half - (tw - w) / 2 : align == kAlignRight ? half - (tw - w) : half;
        t.mark_a[2] = align == kAlignCentre ? w + d2 + hoff : align == kAlignRight ? w + hoff : w + d + hoff;
    }
    return true;
}

// Handles are numbered row by row from the top left, so handle 6 gives column 2 and row 1, the
// middle of the right side. The middle row has no text point and returns the zero point.
void CBarcodeBase::layout_from(const LayoutTerms& t, int handle, CHandleLayout* out) {
    const int column = (handle - 1) % 3; // left, middle, right
    const int row = (handle - 1) / 3;    // top edge, middle, bottom edge
    out->bar = t.turn(t.bar_a[column], t.bar_b[row]);
    out->text = row == 1 ? CPoint() : t.turn(t.text_a[column], handle == 7 ? t.text_b7 : t.text_b[row]);
    out->mark = t.turn(t.mark_a[column], handle == 7 ? t.mark_b7 : t.mark_b[row]);
}

int CBarcodeBase::base_layout(int handle, double zoom, CHandleLayout* out, int scale_flag) {
    LayoutTerms t;
    if (!layout_terms(zoom, scale_flag, &t)) return 1;
    layout_from(t, handle, out);
    return 0;
}

namespace {

// All six pointers are read before the call, so they must be valid and initialised. Starting from
// their values is what leaves them unchanged when the rotation is refused.
int layout_outputs(CBarcodeBase& b, int handle, double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my,
                   int flag) {
    CHandleLayout l{{*px, *py}, {*tx, *ty}, {*mx, *my}};
    const int r = b.layout_at_handle(handle, zoom, &l, flag);
    *px = l.bar.x, *py = l.bar.y, *tx = l.text.x, *ty = l.text.y, *mx = l.mark.x, *my = l.mark.y;
    return r;
}

} // namespace

// Each slot forwards to the virtual layout_at_handle, so a class that overrides it changes these
// as well. Handle 5 has no slot, being derived as the centre of 1 and 9.
#define ZM_LAYOUT_SLOT(n)                                                                                    \
    int CBarcodeBase::layout_at_handle##n(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, \
                                          int flag) {                                                        \
        return layout_outputs(*this, n, zoom, px, py, tx, ty, mx, my, flag);                                 \
    }
ZM_LAYOUT_SLOT(1)
ZM_LAYOUT_SLOT(2)
ZM_LAYOUT_SLOT(3)
ZM_LAYOUT_SLOT(4)
ZM_LAYOUT_SLOT(6)
ZM_LAYOUT_SLOT(7)
ZM_LAYOUT_SLOT(8)
ZM_LAYOUT_SLOT(9)
#undef ZM_LAYOUT_SLOT

int CBarcodeBase::update_handles(double zoom, int scale_flag) {
    LayoutTerms t;
    if (!layout_terms(zoom, scale_flag, &t)) {
        // For other rotations the points and marks keep their last values, while the zoom
        // bookkeeping, the centre and the rotation centre are still brought up to date.
        place_handles(zoom, [](int, CPoint*, CPoint*) {});
        return 0;
    }
    int bar_a[3], bar_b[3], mark_a[3], mark_b[3];
    // Turning three columns and three rows is enough for the nine points, since a right-angle turn
    // never mixes a and b in one coordinate.
    for (int k = 0; k < 3; ++k) {
        bar_a[k] = t.turn_along(t.bar_a[k]), bar_b[k] = t.turn_across(t.bar_b[k]);
        mark_a[k] = t.turn_along(t.mark_a[k]), mark_b[k] = t.turn_across(t.mark_b[k]);
    }
    place_grid(zoom, t, bar_a, bar_b, mark_a, mark_b, t.turn_across(t.mark_b7));
    return 0;
}

void CBarcodeBase::place_grid(double zoom, const LayoutTerms& t, const int (&bar_a)[3], const int (&bar_b)[3],
                              const int (&mark_a)[3], const int (&mark_b)[3], int mark_b7) {
    // Has to come before any point is written, because the rotation centre set at the end is part
    // of what it may keep.
    begin_layout(zoom);
    HandlePoints& points = handle_points();
    CPoint* const mark_points = marks().points;
    const bool turned = t.rotation == 90 || t.rotation == 270;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int across = row == 2 && column == 0 ? mark_b7 : mark_b[row];
            // Points are stored row by row but marks column by column: handle 3 is points[2] and
            // mark_points[6]. At 90 and 270 degrees the across value supplies x.
            points[row * 3 + column] = turned ? CPoint(bar_b[row], bar_a[column]) : CPoint(bar_a[column], bar_b[row]);
            mark_points[column * 3 + row] = turned ? CPoint(across, mark_a[column]) : CPoint(mark_a[column], across);
        }
    // The middle is taken from the finished corners, and mark 5 gets the centre of the bars, not
    // that of the marks. Index 4 is the same handle in both orders.
    const CPoint centre = units::centre_middle(points[0], points[8]);
    points[4] = mark_points[4] = centre;
    // Mode 0 is a freely placed centre and stays where it is.
    if (rotation_center_mode >= 1 && rotation_center_mode <= 9) rotation_center = points[rotation_center_mode - 1];
}

// Each handle starts from its present point and mark, so one that layout_at_handle refuses is
// written back unchanged; its result is therefore not needed.
int CBarcodeBase::update_each_handle(double zoom, int scale_flag) {
    place_handles(zoom, [&](int handle, CPoint* bar, CPoint* mark_point) {
        CHandleLayout l{*bar, {}, *mark_point};
        layout_at_handle(handle, zoom, &l, scale_flag);
        *bar = l.bar, *mark_point = l.mark;
    });
    return 0;
}

// Lays the handles out again, so the stored points, marks and possibly the rotation centre change
// with the call. Minimum and maximum are needed because at 180 degrees mark 1 lies to the lower
// right of mark 9.
void CBarcodeBase::get_bounds(platform::CRect* out, double zoom, int scale_flag) {
    update_handles(zoom, scale_flag);
    const CPoint a = mark(1), b = mark(9);
    *out = platform::CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// x and y count only for handle 0. Handles 1 to 9 take the point of the last layout, so the
// handles must have been laid out before.
void CBarcodeBase::set_rotation_center(int handle, int x, int y) {
    rotation_center_mode = handle;
    if (handle == 0) rotation_center = CPoint(x, y);
    else if (handle >= 1 && handle <= 9) rotation_center = handle_points()[handle - 1];
    // The centre chosen is the object's own, at whatever zoom it was chosen (without kept
    // measures the object's own are the live ones).
    if (stored_) stored_->rotation_center = rotation_center;
}

void CBarcodeBase::draw_marks(platform::CDC* dc, double, platform::CRect scroll, CViewServices& view) {
    CGlobal::guard(0xB02, [&] {
        // Walks down the left side, along the bottom, up the right side and back to handle 1,
        // which closes the outline. Even positions are therefore corners and odd ones the middles
        // of sides.
        static constexpr int kOutline[9] = {1, 4, 7, 8, 9, 6, 3, 2, 1};
        auto points = platform::on_bad_alloc(0xE8000242u, [] { return std::vector<CPoint>(9); });
        // Marks are kept in unscrolled view coordinates, so the scroll position is subtracted here
        // and the kept marks stay as they are.
        for (int i = 0; i < 9; ++i) points[i] = mark(kOutline[i]) - CPoint(scroll.left, scroll.top);
        CMark::draw_outline(dc, points.data(), 9, handle_color_flag);
        const CPoint centre = rotation_center - CPoint(scroll.left, scroll.top);
        if (view.edit_mode() == 1) {
            CMark::draw_round_mark(dc, centre.x, centre.y, 4, handle_color_flag);
            for (int i : {0, 2, 4, 6}) CMark::draw_round_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
            for (int i : {1, 3, 5, 7}) CMark::draw_square_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
        } else {
            CMark::draw_square_mark(dc, centre.x, centre.y, 3, handle_color_flag);
            // Stops at 8 because the ninth point repeats the first.
            for (int i = 0; i < 8; ++i) CMark::draw_square_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
        }
    });
}

} // namespace zelmark
