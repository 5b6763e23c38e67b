/*
 * Adapts the 2-digit add-on controller to five digits. Defaults, layout and painting all run in
 * the inherited routines; this class supplies the 5-digit object type, type index and codes, and
 * the pattern. An add-on can again be an object of its own or the member of an EAN/UPC object.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_5digit.h"

#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_EANUPC_5digit::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD58, [&] {
        const auto* b = dynamic_cast<const CBarcodeBase*>(object);
        // Only an object already marked kAddon5 is reset as a symbol of its own. A 2-digit add-on
        // does not match and goes on to the owner cast.
        if (b && b->type_index == symbology::kAddon5) {
            auto& t = barcode_cast<CBarcode_EANUPC_5digit>(object, 0xE4000119u);
            reset_addon(t, nullptr, dc, x, y, zoom, symbology::kAddon5, 0xE8000299u);
            return;
        }
        auto& owner = barcode_cast<CBarcode_UPCA>(object, 0xE400011Au);
        // Owned add-ons copy the owner's data sources; an owner without a 5-digit add-on is left
        // unchanged.
        if (owner.addon5) reset_addon(*owner.addon5, &owner, dc, x, y, zoom, symbology::kAddon5, 0xE8000299u);
    });
}

void CCtrlBarcode_EANUPC_5digit::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_addon_symbol<CBarcode_EANUPC_5digit>(dc, object, zoom, 0xE400011Bu, 0xD59);
}

void CCtrlBarcode_EANUPC_5digit::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                                  platform::CPoint origin, double zoom) {
    lay_out_addon_and_draw<CBarcode_EANUPC_5digit>(barcode, layout, origin, zoom, 0xE400011Bu, 0xD59);
}

void CCtrlBarcode_EANUPC_5digit::reset_member(CBarcode_EANUPC_2digit& member, const CBarcode_UPCA& owner, int x, int y,
                                              double zoom) {
    reset_addon(member, &owner, nullptr, x, y, zoom, symbology::kAddon5, 0xE8000299u);
}

int CCtrlBarcode_EANUPC_5digit::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EANUPC_5digit>(object, id, dx, dy, zoom, 0xE400011Cu);
}

void CCtrlBarcode_EANUPC_5digit::layout_readable_text(CBarcodeBase* object, double zoom) {
    draw_readable_text(object, zoom);
}

// The inherited paint_addon calls this through the virtual table, so this override alone turns the
// shared painting into a 5-digit symbol.
encoders::LinearPattern CCtrlBarcode_EANUPC_5digit::addon_pattern(const std::string& digits) const {
    return encoders::eanupc::addon5(digits);
}

} // namespace zelmark
