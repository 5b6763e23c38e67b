#include "zelmark/barcode/CBarcode_UPCA.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/barcode/EanUpcDigits.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_UPCA, CBarcodeBase, 0x80000001u)

namespace {

// The member of the add-on kind, created when it does not exist; a failed allocation is shown
// and fails the record, whose next bytes would otherwise be read as something else.
template <class T> T& member(std::unique_ptr<T>& slot, platform::CArchive& ar, std::uint32_t code) {
    if (!slot && !CGlobal::guard(0xB0C, [&] { slot = platform::allocate<T>(code); }))
        throw platform::CArchiveException(platform::CArchiveException::generic, ar.GetFileName());
    return *slot;
}

// An owned add-on is never a symbol of its own, whatever its record or source said: its origin
// is the main symbol's pen, already in printer dots when printing.
void mark_member(CBarcode_EANUPC_2digit* m) {
    if (m) m->stand_alone = 0;
}
void mark_member(CBarcode_EANUPC_5digit* m) {
    if (m) m->stand_alone5 = 0;
}

} // namespace

CBarcode_UPCA::CBarcode_UPCA() {
    kind = kBarcode;
    type_index = symbology::kUPCA;
    variable_flag = 1;
}

CBarcode_UPCA::~CBarcode_UPCA() {
    addon2.reset();
    addon5.reset();
}

void CBarcode_UPCA::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_UPCA), upca_version), addon_kind, addon_layout,
              outer_digits_in_quiet_zone, outer_digits_small);
    if (addon_kind == kAddon2) member(addon2, ar, 0xE8000223u).Serialize(ar);
    else if (addon_kind == kAddon5) member(addon5, ar, 0xE8000224u).Serialize(ar);
    if (ar.IsLoading()) {
        // The 5-digit flag is not in the record: without this a reloaded member would be taken
        // for a stand-alone symbol and placed again when printed.
        if (addon_kind == kAddon2) mark_member(addon2.get());
        else if (addon_kind == kAddon5) mark_member(addon5.get());
    }
}

void CBarcode_UPCA::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0D, [&] {
        if (!source) platform::throw_code(0xE4000070u);
        const auto& s = platform::kind_cast<CBarcode_UPCA>(*source, 0xE4000070u);
        if (&s == this) return;
        addon_kind = s.addon_kind;
        addon_layout = s.addon_layout;
        if (addon_kind == kAddon2) {
            addon2 = platform::allocate<CBarcode_EANUPC_2digit>(0xE8000221u);
            if (s.addon2) addon2->copy_from(s.addon2.get());
            mark_member(addon2.get());
        } else if (addon_kind == kAddon5) {
            addon5 = platform::allocate<CBarcode_EANUPC_5digit>(0xE8000222u);
            if (s.addon5) addon5->copy_from(s.addon5.get());
            mark_member(addon5.get());
        }
        outer_digits_in_quiet_zone = s.outer_digits_in_quiet_zone;
        outer_digits_small = s.outer_digits_small;
    });
}

void CBarcode_UPCA::take_device_fonts(const FontList& fonts) {
    CBarcodeBase::take_device_fonts(fonts);
    if (addon2) addon2->take_device_fonts(fonts);
    if (addon5) addon5->take_device_fonts(fonts);
}

int CBarcode_UPCA::addon_digits() const { return addon_kind == kAddon2 ? 2 : addon_kind == kAddon5 ? 5 : 0; }

int CBarcode_UPCA::module_count_of(const int (&counts)[3]) const {
    return addon_kind == kAddon2 ? counts[1] : addon_kind == kAddon5 ? counts[2] : counts[0];
}

std::string CBarcode_UPCA::filter(std::string* data) const {
    const int digits = data_digit_count() + addon_digits();
    return eanupc::fixed_digits(*data, static_cast<std::size_t>(digits));
}

void CBarcode_UPCA::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m);
    m.guard_extension = units::trunc(reference_scale * 10 * guard_extension_mm * (zoom / reference_scale));
    m.symbol_width = units::trunc(modules() * m.narrow_width);
}

void CBarcode_UPCA::record_addon(const CBarcodeBase& a, CBarcodeLayout* l) {
    CBarcodeLayout::EanUpc& e = l->eanupc;
    e.addon_digits = a.layout.encodable_text;
    e.addon_origin = a.layout.origin;
    e.addon_symbol_width = a.layout.measures.symbol_width;
    e.addon_bar_height = a.layout.measures.bar_height;
    e.addon_text_width = a.layout.measures.text_width;
    e.addon_text_height = a.layout.measures.text_height;
}

int CBarcode_UPCA::update_handles(double zoom, int) {
    LayoutTerms t;
    if (!layout_terms(zoom, 0, &t)) {
        place_handles(zoom, [](int, platform::CPoint*, platform::CPoint*) {});
        return 0;
    }
    const CBarcodeMeasures& m = layout.measures;
    const double across[3] = {addon_mark_across(m, 0, addon2_side()), t.mark_b[1],
                              addon_mark_across(m, 2, addon2_side())};
    int bar_a[3], bar_b[3], mark_a[3], mark_b[3];
    for (int k = 0; k < 3; ++k) {
        bar_a[k] = t.turn_along(t.bar_a[k]), bar_b[k] = t.turn_across(t.bar_b[k]);
        mark_a[k] = t.turn_along(t.mark_a[k]), mark_b[k] = t.turn_across(across[k]);
    }
    place_grid(zoom, t, bar_a, bar_b, mark_a, mark_b, mark_b[2]);
    return 0;
}

double CBarcode_UPCA::addon_mark_across(const CBarcodeMeasures& m, int row, int addon2_side) const {
    const double h = m.bar_height, g = m.guard_extension;
    double voff = 0, fh = 0, il = 0, de = 0;
    if (readable_hidden == 0) {
        voff = m.readable_v_offset;
        fh = m.font_height;
        il = m.font_internal_leading;
        de = m.font_descent;
    }
    const bool above = readable_position == kAbove;
    double b = 0;
    if (row == 2) {
        if (!above) b = g > fh ? h + voff + g : h + voff + fh - il;
        else b = addon2_side != -1 && addon2_side != kAbove ? h + fh - il : h;
    } else if (!above) {
        if (addon2_side == kAbove && addon_layout != 3 && addon_layout != 4) b = -(fh - il);
    } else if (addon_layout == 2 && g > voff) {
        b = -g - fh + de;
    } else {
        b = g <= fh ? -voff - fh + de : -voff - g;
    }
    return b;
}

int CBarcode_UPCA::layout_at_handle_addon(int handle, double zoom, CHandleLayout* out) {
    LayoutTerms t;
    if (!layout_terms(zoom, 0, &t)) return 1;
    layout_from(t, handle, out);
    // Only the coordinate across the reading direction moves: the marks enclose the add-on's
    // text and the lengthened guard bars.
    const int row = (handle - 1) / 3;
    if (row != 1)
        out->mark = t.turn(t.mark_a[(handle - 1) % 3], addon_mark_across(layout.measures, row, addon2_side()));
    return 0;
}

int CBarcode_UPCA::layout_handle(const CBarcodeLayout& l, int handle, double zoom, CHandleLayout* out) const {
    LayoutTerms t;
    if (!layout_terms(l.origin, l.measures, zoom, 0, &t)) return 1;
    layout_from(t, handle, out);
    // A 2-digit add-on the drawing lays out takes its text's side from the add-on layout.
    int side = addon2_side();
    if (addon_kind == kAddon2) {
        if (addon_layout >= 1 && addon_layout <= 4) side = kAbove;
        else if (addon_layout == 0 || side == -1) side = kBelow;
    }
    const int row = (handle - 1) / 3;
    if (row != 1) out->mark = t.turn(t.mark_a[(handle - 1) % 3], addon_mark_across(l.measures, row, side));
    return 0;
}

#define ZM_ADDON_LAYOUT_SLOT(n)                                                                              \
    int CBarcode_UPCA::layout_at_handle##n##_addon(double zoom, int* px, int* py, int* tx, int* ty, int* mx, \
                                                   int* my) {                                                \
        CHandleLayout l{{*px, *py}, {*tx, *ty}, {*mx, *my}};                                                 \
        const int r = layout_at_handle_addon(n, zoom, &l);                                                   \
        *px = l.bar.x, *py = l.bar.y, *tx = l.text.x, *ty = l.text.y, *mx = l.mark.x, *my = l.mark.y;        \
        return r;                                                                                            \
    }
ZM_ADDON_LAYOUT_SLOT(1)
ZM_ADDON_LAYOUT_SLOT(2)
ZM_ADDON_LAYOUT_SLOT(3)
ZM_ADDON_LAYOUT_SLOT(4)
ZM_ADDON_LAYOUT_SLOT(6)
ZM_ADDON_LAYOUT_SLOT(7)
ZM_ADDON_LAYOUT_SLOT(8)
ZM_ADDON_LAYOUT_SLOT(9)
#undef ZM_ADDON_LAYOUT_SLOT

int CBarcode_UPCA::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots,
                                      double zoom, int dpi, int* extent, double narrow) const {
    // Steps in modules before each digit: the outer digits in the quiet zones, or every digit
    // under its symbol character.
    static constexpr eanupc::DigitStep kInQuietZone[12] = {{0},    {9, 3, 7}, {7}, {7}, {7}, {7},
                                                           {7, 5}, {7},       {7}, {7}, {7}, {7, 7, 3, 2}};
    static constexpr eanupc::DigitStep kUnderBars[12] = {{9, 3}, {7}, {7}, {7}, {7}, {7},
                                                         {7, 5}, {7}, {7}, {7}, {7}, {7}};
    const bool quiet = outer_digits_in_quiet_zone == 1;
    eanupc::draw_digits(dc, *this, text, x, y, print_in_dots, zoom, dpi, narrow,
                        {quiet ? kInQuietZone : kUnderBars, 12, 11, quiet && outer_digits_small == 1}, extent);
    return 0;
}

} // namespace zelmark
