/*
 * Sets up, lays out and paints MSI objects. Both drawing paths go through the shared linear layout
 * code to encode_and_draw, which scales the module and height and paints the pattern from
 * symbol_pattern. That call also adds check digits to the layout's encodable text, so it should
 * run once for a freshly prepared text.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"

#include <cmath>

#include "zelmark/barcode/encoders/MsiEncoder.h"

namespace zelmark {

encoders::LinearPattern CCtrlBarcode_MSI::symbol_pattern(const CBarcode_MSI& o, std::string* encodable) {
    // The bars are encoded from a copy, so shortening it below leaves the encodable text itself
    // untouched.
    std::string data = *encodable;
    const bool check = o.msi_check_on != 0;
    // The longest data keeps room for one check digit.
    if (check && data.size() == CBarcode_MSI::kMaxDigits) data.resize(CBarcode_MSI::kMaxDigits - 1);
    encoders::msi::Symbol s = encoders::msi::encode(data, check, o.msi_check_variant);
    if (check) {
        *encodable += s.first;
        if (o.readable_option1 == 0) {
            // If the first check digit has just brought the text to kMaxDigits, the last one
            // overwrites the final position instead of making the text longer.
            if (encodable->size() == CBarcode_MSI::kMaxDigits)
                encodable->replace(CBarcode_MSI::kMaxDigits - 1, 1, s.last);
            else *encodable += s.last;
        }
    }
    return std::move(s.pattern);
}

int CCtrlBarcode_MSI::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_MSI::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC61, [&] {
        auto& o = barcode_cast<CBarcode_MSI>(object, 0xE4000120u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE800029Du);
        // Replaces the longer sample given to init_common.
        o.layout.data_text = o.layout.encodable_text = "1234";
        o.type_index = symbology::kMSI;
        o.msi_check_on = 1;
        o.msi_check_variant = 0;
        o.narrow_width_mm = 0.1;
        o.ratio = 2.0;
        o.bar_height_mm = 4.0;
        // At zoom 1 the module is 1 unit, the wide width 2 and the height 40.
        o.layout.measures.narrow_width = zoom * 10 * 0.1;
        o.layout.measures.wide_width = 2.0 * o.layout.measures.narrow_width;
        o.layout.measures.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
    });
}

void CCtrlBarcode_MSI::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_MSI>(dc, object, zoom, 0xE4000120u, 0xC62,
                                          [&](const CBarcode_MSI& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_MSI::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                        double zoom) {
    CGlobal::guard(0xC62, [&] {
        const auto& o = platform::kind_cast<CBarcode_MSI>(barcode, 0xE4000120u);
        // A deleted object leaves the layout as it was.
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_MSI& b, CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_MSI::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_MSI>(object, id, dx, dy, zoom, 0xE4000122u);
}

void CCtrlBarcode_MSI::encode_and_draw(const CBarcode_MSI& o, CBarcodeLayout& l) {
    // The module is rounded to the nearest dot but the height is cut: 2.6 dots become 3, and 118.9
    // become 118. In view units both keep their values.
    double module = l.measures.narrow_width, height = l.measures.bar_height;
    // In printer dots a module is a whole number of dots, the bars a whole height.
    if (in_dots()) module = std::round(in_device_units(module)), height = std::trunc(in_device_units(height));
    paint_modules(o, symbol_pattern(o, &l.encodable_text), module, height);
}

} // namespace zelmark
