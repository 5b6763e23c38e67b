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

void CBarcodeBase::Serialize(CArchive& ar) {
    CDrawBase::Serialize(ar);
    // The slot of the device context: a value that means nothing outside the running program.
    std::uint32_t dc_slot = 0;
    CBarcodeMeasures m = ar.IsStoring() ? stored_measures() : CBarcodeMeasures{};
    platform::CPoint origin =
        ar.IsStoring() && member_ && member_off_scale_ ? stored_origin_ : platform::CPoint(origin_x, origin_y);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcodeBase), record_version), readable_font,
              platform::stored_only(dc_slot), data_text, encodable_text, bar_height_mm, m.bar_height, narrow_width_mm,
              m.narrow_width, m.symbol_width, origin.x, origin.y, type_index, m.wide_width, ratio, readable_hidden,
              readable_position, readable_align, readable_template, readable_h_offset_mm, m.readable_h_offset,
              start_char, stop_char, readable_v_offset_mm, m.readable_v_offset, mark_offsets.left, mark_offsets.top,
              mark_offsets.right, mark_offsets.bottom, m.text_height, m.text_width, template_on, m.font_descent,
              m.font_ascent, platform::as<std::uint32_t>(m.font_internal_leading),
              platform::as<std::uint32_t>(m.font_external_leading), platform::as<std::uint32_t>(m.font_height),
              saved_origin.x, saved_origin.y, saved_rotation, m.guard_extension, guard_extension_mm, valid,
              readable_option2, readable_option1, min_module_width_mm, max_module_multiple);
    if (ar.IsLoading()) {
        origin_x = origin.x, origin_y = origin.y;
        m.rotation_center = rotation_center;
        set_measures(m);
        layout_zoom_ = 0.0;
    }
    // The symbology index chooses the controller: a damaged index is a damaged file.
    if (ar.IsLoading()) {
        check_range(ar, type_index, 0, 23);
        check_loaded_barcode(ar);
    }
}

void CBarcodeBase::check_loaded_barcode(const CArchive& ar) const {
    using namespace limits;
    // Places at the reference scale, and lengths in object units.
    const double places[] = {double(origin_x), double(origin_y), double(saved_origin.x), double(saved_origin.y)};
    for (double v : places) check_coordinate(ar, v, reference_scale);
    const double lengths[] = {double(bar_height),
                              narrow_width,
                              double(symbol_width),
                              wide_width,
                              double(readable_h_offset),
                              double(readable_v_offset),
                              double(mark_offsets.left),
                              double(mark_offsets.top),
                              double(mark_offsets.right),
                              double(mark_offsets.bottom),
                              double(text_height),
                              double(text_width),
                              double(font_descent),
                              double(font_ascent),
                              double(font_internal_leading),
                              double(font_external_leading),
                              double(font_height),
                              guard_extension};
    for (double v : lengths) check_length(ar, v, reference_scale);
    const double millimetres[] = {bar_height_mm,        narrow_width_mm,    readable_h_offset_mm,
                                  readable_v_offset_mm, guard_extension_mm, min_module_width_mm};
    for (double mm : millimetres) check(ar, mm, -kMaxLengthMm, kMaxLengthMm);
    check(ar, ratio, 0.0, 100.0);
    check(ar, saved_rotation, -kMaxDegrees, kMaxDegrees);
    check(ar, max_module_multiple, 0, 1000);
}

CBarcodeMeasures CBarcodeBase::measures() const {
    CBarcodeMeasures m{bar_height,        narrow_width,      symbol_width,          wide_width,
                       readable_h_offset, readable_v_offset, text_height,           text_width,
                       font_descent,      font_ascent,       font_internal_leading, font_external_leading,
                       font_height,       guard_extension,   rotation_center,       {0, 0}};
    get_extra_measures(m.extra);
    return m;
}

void CBarcodeBase::set_measures(const CBarcodeMeasures& m) {
    bar_height = m.bar_height;
    narrow_width = m.narrow_width;
    symbol_width = m.symbol_width;
    wide_width = m.wide_width;
    readable_h_offset = m.readable_h_offset;
    readable_v_offset = m.readable_v_offset;
    text_height = m.text_height;
    text_width = m.text_width;
    font_descent = m.font_descent;
    font_ascent = m.font_ascent;
    font_internal_leading = m.font_internal_leading;
    font_external_leading = m.font_external_leading;
    font_height = m.font_height;
    guard_extension = m.guard_extension;
    rotation_center = m.rotation_center;
    set_extra_measures(m.extra);
}

CBarcodeMeasures CBarcodeBase::stored_measures() const {
    if (member_) return member_off_scale_ ? stored() : measures();
    return own_measures() ? measures() : stored();
}

void CBarcodeBase::begin_member_layout(bool at_owner_scale) {
    if (!member_ || !member_off_scale_) {
        keep_stored(measures());
        stored_origin_ = platform::CPoint(origin_x, origin_y);
    }
    member_ = true;
    member_off_scale_ = !at_owner_scale;
}

void CBarcodeBase::begin_layout(double zoom) {
    if (member_ || zoom == layout_zoom_) return;
    if (own_measures()) keep_stored(measures());
    layout_zoom_ = zoom;
}

void CBarcodeBase::check_range(CArchive& ar, long long value, long long low, long long high) {
    if (value < low || value > high)
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
}

void CBarcodeBase::reset_to_screen_data(const std::string& value, std::uint32_t code) {
    data_sources.remove_all();
    std::unique_ptr<CDataSource_ScreenData> source = platform::allocate<CDataSource_ScreenData>(code);
    source->set_value(value);
    data_sources.sources.append(std::move(source));
}

void CBarcodeBase::copy_from(const CDrawBase* source) {
    CGlobal::guard(0xB01, [&] {
        if (!source) platform::throw_code(0xE4000072u);
        const auto& s = platform::kind_cast<CBarcodeBase>(*source, 0xE4000072u);
        if (&s == this) return;
        CDrawBase::copy_from(&s);
        readable_font = s.readable_font;
        data_text = s.data_text;
        bar_height_mm = s.bar_height_mm;
        bar_height = s.bar_height;
        narrow_width_mm = s.narrow_width_mm;
        narrow_width = s.narrow_width;
        symbol_width = s.symbol_width;
        origin_x = s.origin_x;
        origin_y = s.origin_y;
        type_index = s.type_index;
        wide_width = s.wide_width;
        ratio = s.ratio > 0 ? s.ratio : 2.0;
        readable_hidden = s.readable_hidden;
        readable_position = s.readable_position;
        readable_align = s.readable_align;
        readable_template = s.readable_template;
        readable_h_offset_mm = s.readable_h_offset_mm;
        readable_h_offset = s.readable_h_offset;
        start_char = s.start_char;
        stop_char = s.stop_char;
        readable_v_offset_mm = s.readable_v_offset_mm;
        readable_v_offset = s.readable_v_offset;
        mark_offsets = s.mark_offsets;
        text_height = s.text_height;
        text_width = s.text_width;
        template_on = s.template_on;
        font_descent = s.font_descent;
        font_ascent = s.font_ascent;
        font_internal_leading = s.font_internal_leading;
        font_external_leading = s.font_external_leading;
        font_height = s.font_height;
        saved_origin = s.saved_origin;
        saved_rotation = s.saved_rotation;
        selected = s.selected;
        deleted = s.deleted;
        guard_extension_mm = s.guard_extension_mm;
        guard_extension = s.guard_extension;
        valid = s.valid;
        readable_option2 = s.readable_option2;
        readable_option1 = s.readable_option1;
        min_module_width_mm = s.min_module_width_mm;
        max_module_multiple = s.max_module_multiple;
        data_sources.copy_from(s.data_sources);
        rotation_center = s.rotation_center;
        layout_zoom_ = s.layout_zoom_;
        stored_ = s.stored_ ? std::make_unique<CBarcodeMeasures>(*s.stored_) : nullptr;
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

std::string CBarcodeBase::symbol_text(std::string_view text) { return platform::text::utf8_to_cp936(text); }

std::string CBarcodeBase::compose_data_text(const CLabelContext* label) const {
    return label ? data_sources.get_print_text(*label) : data_sources.get_text();
}

CBarcodeLayout CBarcodeBase::layout() const {
    CBarcodeLayout l;
    layout_into(l);
    return l;
}

void CBarcodeBase::layout_into(CBarcodeLayout& l) const {
    l.reset();
    put_base_layout(l);
}

void CBarcodeBase::put_base_layout(CBarcodeLayout& l) const {
    l.data_text = data_text;
    l.encodable_text = encodable_text;
    l.valid = valid;
    l.origin = CPoint(origin_x, origin_y);
    l.measures = measures();
    // An object never laid out in the view holds no working values, and gets none here.
    if (has_work())
        for (int i = 0; i < 4; ++i) l.box_corners[i] = box_corners()[i];
}

CBarcodeLayout CBarcodeBase::layout_to_draw() const {
    CBarcodeLayout l = layout();
    l.encodable_text.clear();
    l.error_text.clear();
    l.measures.extra[0] = l.measures.extra[1] = 0;
    for (platform::CPoint& p : l.box_corners) p = CPoint();
    l.pdf417.codewords.clear();
    l.pdf417.rows = l.pdf417.total_codewords = 0;
    l.maxi.postal_code.clear();
    l.maxi.country_code.clear();
    l.maxi.service_class.clear();
    l.maxi.secondary_message.clear();
    return l;
}

void CBarcodeBase::assign_layout(const CBarcodeLayout& l) {
    data_text = l.data_text;
    encodable_text = l.encodable_text;
    valid = l.valid;
    origin_x = l.origin.x, origin_y = l.origin.y;
    set_measures(l.measures);
    for (int i = 0; i < 4; ++i) box_corners()[i] = l.box_corners[i];
}

int CBarcodeBase::get_data_length(int* out) {
    *out = static_cast<int>(symbol_text(data_text).size());
    return 0;
}

void CBarcodeBase::make_readable_text() {
    filter_data();
    encodable_text = readable_line_of(encodable_text);
}

int CBarcodeBase::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int, double, int, int*,
                                     double) const {
    if (dc) dc->TextOut(x, y, text);
    return 0;
}

double CBarcodeBase::thousandths(double v) { return units::trunc(v * 1000) / 1000.0; }

void CBarcodeBase::update_common_metrics(double zoom) {
    CBarcodeMeasures m;
    common_metrics(zoom, &m);
    bar_height = m.bar_height;
    narrow_width = m.narrow_width;
    readable_v_offset = m.readable_v_offset;
    readable_h_offset = m.readable_h_offset;
}

void CBarcodeBase::common_metrics(double zoom, CBarcodeMeasures* m, double narrow_mm) const {
    const double r = reference_scale;
    const double s = zoom / r;
    m->bar_height = units::trunc(r * 10 * bar_height_mm * s);
    m->narrow_width = thousandths(r * 10 * narrow_mm * s);
    m->readable_v_offset = units::trunc(r * 10 * readable_v_offset_mm * s);
    m->readable_h_offset = units::trunc(r * 10 * readable_h_offset_mm * s);
}

int CBarcodeBase::update_metrics(double zoom) {
    settle_sizes();
    CBarcodeLayout l;
    l.data_text = data_text;
    l.encodable_text = encodable_text;
    l.measures = measures();
    lay_out_metrics(zoom, &l);
    set_measures(l.measures);
    return 0;
}

int CBarcodeBase::layout_handle(const CBarcodeLayout& l, int handle, double zoom, CHandleLayout* out) const {
    LayoutTerms t;
    if (!layout_terms(l.origin, l.measures, zoom, 0, &t)) return 1;
    layout_from(t, handle, out);
    return 0;
}

CPoint CBarcodeBase::rotation_center_of(const CBarcodeLayout& l, double zoom) const {
    const int mode = rotation_center_mode;
    LayoutTerms t;
    if (mode < 1 || mode > 9 || !layout_terms(l.origin, l.measures, zoom, 0, &t)) return l.measures.rotation_center;
    auto bar = [&](int handle) { return t.turn(t.bar_a[(handle - 1) % 3], t.bar_b[(handle - 1) / 3]); };
    return mode == 5 ? units::centre_middle(bar(1), bar(9)) : bar(mode);
}

int CBarcodeBase::layout_at_handle(int handle, double zoom, CHandleLayout* out, int scale_flag) {
    return base_layout(handle, zoom, out, scale_flag);
}

bool CBarcodeBase::layout_terms(double zoom, int scale_flag, LayoutTerms* out) const {
    return layout_terms(CPoint(origin_x, origin_y), measures(), zoom, scale_flag, out);
}

bool CBarcodeBase::layout_terms(CPoint origin, const CBarcodeMeasures& m, double zoom, int scale_flag,
                                LayoutTerms* out) const {
    LayoutTerms& t = *out;
    t.rotation = rotation_degrees;
    if (t.rotation != 0 && t.rotation != 90 && t.rotation != 180 && t.rotation != 270) return false;
    const double s = zoom / reference_scale;
    t.x0 = origin.x * s, t.y0 = origin.y * s;
    double w = m.symbol_width, h = m.bar_height;
    if (scale_flag == 1) w *= s, h *= s;
    // fh7: handle 7 takes the font height unscaled.
    double hoff = 0, voff = 0, fh = 0, fh7 = 0, il = 0, el = 0, de = 0, tw = 0;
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

    t.mark_b[0] = above ? -voff - fh + de : 0;
    t.mark_b[1] = above ? (-voff - fh + il) + (h + voff + fh - il) / 2 : (h + voff + fh - il) / 2;
    t.mark_b[2] = above ? h : h + voff + fh - il;
    t.mark_b7 = above                                      ? h
                : tw + hoff > w && m.guard_extension > fh7 ? h + voff + m.guard_extension
                                                           : h + voff + fh7 - il;

    for (int c = 0; c < 3; ++c) t.mark_a[c] = t.bar_a[c];
    if (tw + hoff > w) {
        const double d = units::trunc(tw - w), d2 = units::trunc((tw - w) / 2);
        const int align = readable_align;
        t.mark_a[0] = align == kAlignCentre  ? std::min(0.0, hoff - d2)
                      : align == kAlignRight ? std::min(0.0, hoff - d)
                                             : 0;
        const double half = (tw + hoff) / 2;
        t.mark_a[1] = align == kAlignCentre ? half - (tw - w) / 2 : align == kAlignRight ? half - (tw - w) : half;
        t.mark_a[2] = align == kAlignCentre ? w + d2 + hoff : align == kAlignRight ? w + hoff : w + d + hoff;
    }
    return true;
}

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

int layout_outputs(CBarcodeBase& b, int handle, double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my,
                   int flag) {
    CHandleLayout l{{*px, *py}, {*tx, *ty}, {*mx, *my}};
    const int r = b.layout_at_handle(handle, zoom, &l, flag);
    *px = l.bar.x, *py = l.bar.y, *tx = l.text.x, *ty = l.text.y, *mx = l.mark.x, *my = l.mark.y;
    return r;
}

} // namespace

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
        place_handles(zoom, [](int, CPoint*, CPoint*) {});
        return 0;
    }
    int bar_a[3], bar_b[3], mark_a[3], mark_b[3];
    for (int k = 0; k < 3; ++k) {
        bar_a[k] = t.turn_along(t.bar_a[k]), bar_b[k] = t.turn_across(t.bar_b[k]);
        mark_a[k] = t.turn_along(t.mark_a[k]), mark_b[k] = t.turn_across(t.mark_b[k]);
    }
    const int mark_b7 = t.turn_across(t.mark_b7);
    place_handles(zoom, [&](int handle, CPoint* bar, CPoint* mark_point) {
        const int column = (handle - 1) % 3, row = (handle - 1) / 3;
        *bar = t.point(bar_a[column], bar_b[row]);
        *mark_point = t.point(mark_a[column], handle == 7 ? mark_b7 : mark_b[row]);
    });
    return 0;
}

int CBarcodeBase::update_each_handle(double zoom, int scale_flag) {
    place_handles(zoom, [&](int handle, CPoint* bar, CPoint* mark_point) {
        CHandleLayout l{*bar, {}, *mark_point};
        layout_at_handle(handle, zoom, &l, scale_flag);
        *bar = l.bar, *mark_point = l.mark;
    });
    return 0;
}

void CBarcodeBase::get_bounds(platform::CRect* out, double zoom, int scale_flag) {
    update_handles(zoom, scale_flag);
    const CPoint a = mark(1), b = mark(9);
    *out = platform::CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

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
        static constexpr int kOutline[9] = {1, 4, 7, 8, 9, 6, 3, 2, 1};
        auto points = platform::on_bad_alloc(0xE8000242u, [] { return std::vector<CPoint>(9); });
        for (int i = 0; i < 9; ++i) points[i] = mark(kOutline[i]) - CPoint(scroll.left, scroll.top);
        CMark::draw_outline(dc, points.data(), 9, handle_color_flag);
        const CPoint centre = rotation_center - CPoint(scroll.left, scroll.top);
        if (view.edit_mode() == 1) {
            CMark::draw_round_mark(dc, centre.x, centre.y, 4, handle_color_flag);
            for (int i : {0, 2, 4, 6}) CMark::draw_round_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
            for (int i : {1, 3, 5, 7}) CMark::draw_square_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
        } else {
            CMark::draw_square_mark(dc, centre.x, centre.y, 3, handle_color_flag);
            for (int i = 0; i < 8; ++i) CMark::draw_square_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
        }
    });
}

} // namespace zelmark
