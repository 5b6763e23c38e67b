/*
 * Lays out and paints UPC-A symbols whose tall bars run past the others, with an optional add-on
 * of 2 or 5 digits and the readable text. lay_out_family fixes the order: text, metrics, pen
 * position, bars, add-on, readable text. The steps share the layout and the pen, which draw_symbol
 * must leave at the end of the bars because the add-on begins there. A check value outside 0 to 9
 * puts a mark in place of bars and add-on.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/Allocate.h"
#include "zelmark/barcode/encoders/EanUpcEncoder.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

namespace {

// Coordinates below this many pixels take whole-pixel module edges as plain integer sums.
constexpr double kPlainLimit = 1 << 20;

} // namespace

CCtrlBarcode_UPCA::CCtrlBarcode_UPCA() = default;
CCtrlBarcode_UPCA::~CCtrlBarcode_UPCA() = default;

void CCtrlBarcode_UPCA::init_family(CBarcode_UPCA& o, platform::CDC* dc, int x, int y, double zoom) {
    init_common(o, dc, x, y, zoom, "12345678", 0xE80002AEu);
    o.layout.data_text = "1234567890";
    o.type_index = symbology::kUPCA;
    o.narrow_width_mm = 2 * o.dot_size_mm;
    o.bar_height_mm = 4.0;
    // At zoom 1 the height becomes 40 and the guard extension below 17, in tenths of a millimetre.
    // Both follow init_common so that its values do not replace them.
    o.layout.measures.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
    o.ratio = 2.0;
    o.guard_extension_mm = 1.7;
    o.layout.measures.guard_extension = units::trunc(zoom * 10 * 1.7 + 0.5);
    o.addon_kind = CBarcode_UPCA::kNoAddon;
    o.addon_layout = 3;
    o.readable_position = CBarcodeBase::kBelow;
    o.readable_align = CBarcodeBase::kAlignLeft;
    o.readable_template = "??????000111222333";
    o.template_on = 0;
    o.readable_font.size = 8;
    o.readable_font.fore_color = 0;
    o.readable_font.back_color = 0xFFFFFF;
    clear_mark_offsets(&o);
}

void CCtrlBarcode_UPCA::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD41, [&] { init_family(barcode_cast<CBarcode_UPCA>(object, 0xE400013Au), dc, x, y, zoom); });
}

void CCtrlBarcode_UPCA::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_UPCA>(dc, object, zoom, 0xE400013Bu, 0xD42);
}

void CCtrlBarcode_UPCA::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                         double zoom) {
    lay_out_family_and_draw<CBarcode_UPCA>(barcode, layout, origin, zoom, 0xE400013Bu, 0xD42);
}

int CCtrlBarcode_UPCA::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_UPCA>(object, id, dx, dy, zoom, 0xE400013Cu);
}

int CCtrlBarcode_UPCA::addon_digits(const CBarcode_UPCA& o) {
    return o.addon_kind == CBarcode_UPCA::kAddon2 ? 2 : o.addon_kind == CBarcode_UPCA::kAddon5 ? 5 : 0;
}

int CCtrlBarcode_UPCA::calc_check_digit(CBarcode_UPCA& o) { return check_digit(o, o.layout.encodable_text); }

int CCtrlBarcode_UPCA::check_digit(const CBarcode_UPCA& o, const std::string& text) const {
    // The add-on digits stand at the end of the same text, so their count has to go with it.
    return encoders::eanupc::upca_check(text, addon_digits(o));
}

void CCtrlBarcode_UPCA::encode(const CBarcode_UPCA& o, const std::string& text, int check,
                               encoders::LinearPattern* out) const {
    encoders::eanupc::upca(text, check, o.outer_digits_in_quiet_zone == 1, out);
}

void CCtrlBarcode_UPCA::show_check_digit(const CBarcode_UPCA& o, std::string* text, int index, int check) {
    if (o.readable_option1 == 1) return;
    // The digit is inserted and not appended because add-on digits may follow the main ones. An
    // index past the end is cut to the length: index 3 in "12" with check 5 gives "125".
    const std::size_t at = std::min(static_cast<std::size_t>(index), text->size());
    text->insert(at, 1, static_cast<char>('0' + check));
}

// in_place is the object that keeps its add-on between drawings, or null when only a layout value
// is drawn. The readable text comes last because encode_and_draw adds the check digit to the
// layout's text.
void CCtrlBarcode_UPCA::lay_out_family(const CBarcode_UPCA& o, CBarcodeLayout& l, platform::CPoint origin, double zoom,
                                       CBarcode_UPCA* in_place) {
    l.origin = origin;
    l.data_text = o.compose_data_text(drawn_label());
    l.encodable_text = o.filter(&l.data_text);
    o.lay_out_metrics(zoom, &l);
    set_pen(drawing_origin(o, origin, zoom));
    encode_and_draw(o, l, in_place);
    draw_readable_text(o, l, zoom);
}

void CCtrlBarcode_UPCA::draw_pattern(std::string_view pattern, const CBarcodeBase& o, const CBarcodeMeasures& m,
                                     int extend) {
    draw_pattern_of_height(pattern, o, m, extend, m.bar_height);
}

void CCtrlBarcode_UPCA::draw_pattern_of_height(std::string_view pattern, const CBarcodeBase& o,
                                               const CBarcodeMeasures& m, int extend, int height) {
    const double module = in_device_units(m.narrow_width);
    int lo = 0, hi = 0;
    bar_rows(o, m, extend, height, &lo, &hi);
    gather_bars([&] { paint_part_across(o, pattern, module, lo, hi); });
}

// Finds the pixel rows a bar covers across the reading direction. Without text above, an extended
// bar starts at the pen line like the others and its extra length lies at the far end.
void CCtrlBarcode_UPCA::bar_rows(const CBarcodeBase& o, const CBarcodeMeasures& m, int extend, int height, int* lo,
                                 int* hi) const {
    const int r = o.rotation_degrees;
    if (!extend || o.readable_position != CBarcodeBase::kAbove) {
        bar_extent(pen(), r, in_device_units(height), lo, hi);
        return;
    }
    // The bars start the extension before the baseline, toward the text, and end with the data
    // bars: the baseline moves against the bar direction by the whole extension.
    const int e = units::trunc(in_device_units(m.guard_extension));
    // For a data height of 40, an extension of 17 and an upright baseline at 100, the start moves
    // to 83 and the length becomes 57, so the far end stays at 140.
    const double data = in_device_units(height - m.guard_extension);
    platform::CPoint from = pen();
    // The reference points into a copy of the pen position, so the pen itself does not move.
    int& across = r == 90 || r == 270 ? from.x : from.y;
    across = units::trunc(static_cast<double>(across) + (r == 0 || r == 90 ? -e : e));
    bar_extent(from, r, data + e, lo, hi);
}

void CCtrlBarcode_UPCA::draw_extended(std::string_view pattern, const CBarcodeBase& o, const CBarcodeMeasures& m) {
    draw_pattern_of_height(pattern, o, m, 1, units::trunc(m.bar_height + m.guard_extension));
}

void CCtrlBarcode_UPCA::draw_symbol(const encoders::LinearPattern& pattern, const CBarcodeBase& o,
                                    const CBarcodeMeasures& m) {
    // In whole pixels a module, the parts of one height that follow one another are painted as
    // one pattern.
    const double module = in_device_units(m.narrow_width);
    const bool join = parts_join(module);
    const int r = o.rotation_degrees;
    // Both ranges start empty, so if they are not computed the test below fails and the parts are
    // painted group by group.
    int normal[2] = {0, 0}, tall[2] = {0, 0};
    if (join && module > 0 && (r == 0 || r == 90 || r == 180 || r == 270)) {
        bar_rows(o, m, 0, m.bar_height, &normal[0], &normal[1]);
        bar_rows(o, m, 1, units::trunc(m.bar_height + m.guard_extension), &tall[0], &tall[1]);
    }
    if (normal[0] < normal[1] && tall[0] <= normal[0] && normal[1] <= tall[1]) {
        // The tall bars cover the rows of the others and more: every bar is painted over the
        // rows they share in one sweep, and then the tall ones over the rows beyond, so that
        // the bars gathered fall in few groups of the same rows.
        gather_bars([&] {
            // The pen is copied before and after the full sweep: the tall parts are placed from
            // the start, and the end is put back once they are done, as the add-on begins there.
            const platform::CPoint start = pen_ref();
            paint_part_across(o, pattern.elements, module, normal[0], normal[1]);
            const platform::CPoint end = pen_ref();
            const int dir = r == 90 || r == 180 ? -1 : 1;
            int& along = r == 90 || r == 270 ? pen_ref().y : pen_ref().x;
            const int from = r == 90 || r == 270 ? start.y : start.x;
            // Upright and well inside the coordinates, a tall part's few modules are added as
            // they come, each run of bars from the part's start as paint_part_across adds it.
            const int m = static_cast<int>(module);
            const bool plain =
                r == 0 && std::fabs(static_cast<double>(from)) + static_cast<double>(pattern.elements.size()) * module <
                              kPlainLimit;
            // The two strips are the tall rows before and after the shared ones. With shared rows
            // 100 to 140 and tall rows 100 to 157, the first strip is empty and skipped, and the
            // second runs from 140 to 157.
            for (const auto& [lo, hi] : {std::pair{tall[0], normal[0]}, std::pair{normal[1], tall[1]}})
                for (std::size_t i = 0; lo < hi && i < pattern.size(); ++i) {
                    if (!pattern.tall(i)) continue;
                    // Here m is the module in pixels and hides the measures of the same name. A
                    // part that begins at element 46, with a module of 2 and a start of 10, is
                    // placed at 102, or at -82 where the reading direction runs backwards.
                    along = from + dir * static_cast<int>(pattern.parts[i].begin) * m;
                    if (!plain) {
                        paint_part_across(o, pattern.part(i), module, lo, hi);
                        continue;
                    }
                    const std::string_view part = pattern.part(i);
                    for (std::size_t k = 0; k < part.size();) {
                        if (part[k] != 'b') {
                            ++k;
                            continue;
                        }
                        std::size_t e = k + 1;
                        while (e < part.size() && part[e] == 'b') ++e;
                        // A run of neighbouring 'b' elements becomes one bar: elements 2 and 3 of
                        // a part at 100, with a module of 3, give a bar from 106 to 112.
                        add_bar(along + static_cast<int>(k) * m, lo, along + static_cast<int>(e) * m, hi);
                        k = e;
                    }
                }
            pen_ref() = end;
        });
        return;
    }
    gather_bars([&] {
        for (std::size_t i = 0; i < pattern.size();) {
            std::size_t j = i + 1;
            // Without joining, j stays at i + 1 and each part is painted alone, from wherever the
            // pen stands after the one before.
            if (join)
                while (j < pattern.size() && pattern.tall(j) == pattern.tall(i)) ++j;
            const std::uint32_t begin = pattern.parts[i].begin;
            const std::string_view parts =
                std::string_view(pattern.elements).substr(begin, pattern.parts[j - 1].end - begin);
            if (pattern.tall(i)) draw_extended(parts, o, m);
            else draw_pattern(parts, o, m, 0);
            i = j;
        }
    });
}

void CCtrlBarcode_UPCA::encode_and_draw(const CBarcode_UPCA& o, CBarcodeLayout& l, CBarcode_UPCA* in_place) {
    // Cleared before the early returns, so that an invalid symbol keeps no values of an earlier
    // drawing.
    l.eanupc = {};
    const int check = check_digit(o, l.encodable_text);
    if (check < 0 || check > 9) {
        // No parity carries such a value: the symbol would not read.
        if (!device()) return;
        double zoom = 0;
        get_zoom(&zoom);
        CHandleLayout first{}, last{};
        o.layout_handle(l, 1, zoom, &first);
        o.layout_handle(l, 9, zoom, &last);
        const platform::CPoint a = first.mark, b = last.mark;
        // Handles 1 and 9 can change sides when the object is turned, so the rectangle is ordered
        // here: (50, 20) and (10, 80) give 10, 20, 50, 80.
        draw_invalid_mark(
            device(), o,
            platform::CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)), zoom);
        return;
    }
    // The encoder takes the text and the check digit separately, so the digit may enter the text
    // only after this call.
    encode(o, l.encodable_text, check, &pattern_);
    draw_symbol(pattern_, o, l.measures);
    show_check_digit(o, &l.encodable_text, check_index(), check);
    double zoom = 0;
    get_zoom(&zoom);
    attach_addon(o, l, zoom, in_place);
}

namespace {

// An add-on laid out as a part of its owner, not on its own.
void set_owned(CBarcode_EANUPC_2digit& addon) { addon.stand_alone = 0; }
// The flag has another name in this class; the overload lets the template code below treat both
// add-ons alike.
void set_owned(CBarcode_EANUPC_5digit& addon) { addon.stand_alone5 = 0; }

} // namespace

void CCtrlBarcode_UPCA::attach_addon(const CBarcode_UPCA& o, CBarcodeLayout& l, double zoom, CBarcode_UPCA* in_place) {
    auto attach = [&]<class Addon, class C>(std::unique_ptr<Addon>* member, C& controller, std::size_t digits,
                                            std::uint32_t code, const char* suffix) {
        // With no owner to keep it, the add-on lives for this drawing only, and what must outlast
        // it goes into the layout through record_addon. Otherwise the owner's add-on is created
        // once and reused, its name renewed each time.
        if (!member) {
            Addon working;
            set_owned(working);
            draw_addon(o, l, working, controller, digits, zoom);
            return;
        }
        if (!*member) {
            *member = platform::allocate<Addon>(code);
            set_owned(**member);
        }
        (*member)->name = o.name + suffix;
        draw_addon(o, l, **member, controller, digits, zoom);
    };
    const auto [code2, code5] = addon_codes();
    if (o.addon_kind == CBarcode_UPCA::kAddon2)
        attach(in_place ? &in_place->addon2 : nullptr, addon2_controller, 2, code2, "EANUPC2");
    else if (o.addon_kind == CBarcode_UPCA::kAddon5)
        attach(in_place ? &in_place->addon5 : nullptr, addon5_controller, 5, code5, "EANUPC5");
}

template <class T, class C>
void CCtrlBarcode_UPCA::draw_addon(const CBarcode_UPCA& o, CBarcodeLayout& l, T& a, C& controller, std::size_t digits,
                                   double zoom) {
    a.begin_member_layout(zoom == o.reference_scale);
    a.dot_size_mm = o.dot_size_mm;
    // The add-on starts where the main symbol's bars ended.
    const platform::CPoint pen = pen_ref();
    // The add-on's controller draws on the same device in the same units, for the same label.
    CBarcodePainter addon_painter(device(), dots_dpi(), 0, drawn_label());
    // The painter is a local object. The scope is declared after it and so ends first, before the
    // painter is gone.
    const PainterScope scope(controller, &addon_painter);
    controller.reset_member(a, o, pen.x, pen.y, zoom);
    a.narrow_width_mm = o.narrow_width_mm;
    a.rotation_degrees = o.rotation_degrees;
    a.readable_align = o.readable_align;
    a.readable_font = o.readable_font;
    a.fill = o.fill;
    a.outline = o.outline;
    const std::string& t = l.encodable_text;
    // The add-on's digits are the tail of the whole text: "01234567890512" gives "12" for two
    // digits. A shorter text is taken whole, as the unsigned subtraction would wrap around.
    a.layout.data_text = a.layout.encodable_text = t.size() >= digits ? t.substr(t.size() - digits) : t;

    // Height and text side of the add-on, and the moves of its pen along the bars: the font
    // height f and the guard extension e, in printer dots while printing.
    const double h = o.bar_height_mm, ext = o.guard_extension_mm;
    const int f = units::trunc(units::points_to_tenths(o.readable_font.size));
    const double s = f * zoom / o.reference_scale, e = l.measures.guard_extension;
    const bool main_above = o.readable_position == CBarcodeBase::kAbove;
    double moves[2] = {0, 0};
    // Layouts 0 and 1 keep the main bar height with the text below or above. Layouts 2 and 4 add
    // the guard extension and, when the main text is above too, start earlier by e, level with the
    // tall bars. Layouts 3 and 4 give up bar height for the text and start later by the font
    // height.
    switch (o.addon_layout) {
    case 0: a.bar_height_mm = h, a.readable_position = CBarcodeBase::kBelow; break;
    case 1: a.bar_height_mm = h, a.readable_position = CBarcodeBase::kAbove; break;
    case 2:
        a.bar_height_mm = h + ext, a.readable_position = CBarcodeBase::kAbove;
        if (main_above) moves[0] = -e;
        break;
    case 3: a.bar_height_mm = h - f / 10, a.readable_position = CBarcodeBase::kAbove, moves[0] = s; break;
    case 4:
        a.bar_height_mm = h + ext - f / 10, a.readable_position = CBarcodeBase::kAbove, moves[0] = s;
        if (main_above) moves[1] = -e;
        break;
    default: break;
    }
    for (double move : moves) {
        // Each move is truncated on its own: 2.5 and -1.6 give 2 - 1 = 1, where their sum would
        // give 0. A positive move follows the bar direction of the rotation, the one bar_rows
        // uses.
        const int d = units::trunc(in_device_units(move));
        switch (a.rotation_degrees) {
        case 0: a.layout.origin.y += d; break;
        case 90: a.layout.origin.x += d; break;
        case 180: a.layout.origin.y -= d; break;
        case 270: a.layout.origin.x -= d; break;
        default: break;
        }
    }
    // Must follow the new height, width and rotation, and come before the drawing that uses the
    // metrics.
    a.update_metrics(zoom);

    controller.encode_and_draw(a, zoom);
    // The readable text is laid out in view units and converted to dots by the text itself.
    const platform::CPoint painted(a.layout.origin.x, a.layout.origin.y);
    platform::CPoint view = painted;
    if (in_dots()) dots_to_view(&view, zoom, dots_dpi());
    a.layout.origin.x = view.x, a.layout.origin.y = view.y;
    controller.layout_readable_text(&a, zoom);
    // Between draws the add-on keeps its place in its owner's frame.
    const double back = o.reference_scale / zoom;
    a.layout.origin.x = units::trunc((view.x + o.mark_offsets.left) * back);
    a.layout.origin.y = units::trunc((view.y + o.mark_offsets.top) * back);
    a.set_reference_scale(o.reference_scale);
    CBarcode_UPCA::record_addon(a, &l);
}

} // namespace zelmark
