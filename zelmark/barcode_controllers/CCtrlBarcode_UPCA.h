#pragma once
// The controller of UPC-A objects and the base of the EAN/UPC family: the module painter with
// the guard bars lengthened toward the readable text, the placing of a symbol on screen and in
// printer dots, the UPC-A check digit, and the add-on symbol attached after the main symbol.
#include <cstdint>
#include <string>
#include <string_view>

#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_5digit.h"

namespace zelmark {

class CCtrlBarcode_UPCA : public CCtrlBarcodeBase {
public:
    CCtrlBarcode_UPCA();
    ~CCtrlBarcode_UPCA() override;

    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;
    // The UPC-A check digit 0-9 of the eleven data digits.
    virtual int calc_check_digit(CBarcode_UPCA& object);

    // Quiet zone, guards, the twelve characters and the add-on; the check digit is written into
    // the encodable text unless the object hides it.
    void encode_and_draw(CBarcode_UPCA& object, double zoom);
    // Paints the modules from the object's pen; with `extend` and the readable text above the
    // bars, each bar reaches the guard extension beyond the baseline toward the text. Callers
    // raise the bar height by the extension for guard elements.
    void draw_pattern(std::string_view pattern, CBarcodeBase& object, int extend);
    // The same with the bars `height` high (view units).
    void draw_pattern_of_height(std::string_view pattern, CBarcodeBase& object, int extend, int height);
    // The pixels across the reading direction, lo to hi (exclusive), that the bars of
    // draw_pattern_of_height cover from the pen.
    void bar_rows(const CBarcodeBase& object, int extend, int height, int* lo, int* hi) const;
    // An encoder's symbol part after part, its tall parts as guard elements.
    void draw_symbol(const encoders::LinearPattern& pattern, CBarcode_UPCA& object);

    // The add-on after the main symbol's right quiet zone, from the object's pen.
    void draw_addon_2digit(CBarcode_UPCA& object, double zoom);
    void draw_addon_5digit(CBarcode_UPCA& object, double zoom);

    CCtrlBarcode_EANUPC_2digit addon2_controller;
    CCtrlBarcode_EANUPC_5digit addon5_controller;

protected:
    // The defaults of a new object of the family (type index 20).
    void init_family(CBarcode_UPCA& object, platform::CDC* dc, int x, int y, double zoom);
    // The family's pipeline: prepares, calls `encode`, draws the readable digits and the marks.
    template <class T, class Encode>
    void draw_family(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code, std::uint32_t location,
                     Encode&& encode);
    // Places the symbol's start point in the object's origin, calls `paint`, and puts the origin
    // back.
    template <class Paint> void paint_positioned(CBarcodeBase& object, double zoom, Paint&& paint);
    // A guard element: painted with the bar height raised by the guard extension.
    void draw_extended(std::string_view pattern, CBarcode_UPCA& object);
    // The storage of the main symbols painted, reused from one drawing to the next.
    encoders::LinearPattern pattern_;
    // Creates the add-on `addon_kind` asks for when it does not exist (throwing the symbology's
    // allocation code), names it after the object and draws it.
    void attach_addon(CBarcode_UPCA& object, double zoom, std::uint32_t code2, std::uint32_t code5);
    // Inserts the check digit into the encodable text after the data digits unless it is hidden.
    static void show_check_digit(CBarcode_UPCA& object, int index, int check);
    // The add-on digits (0, 2 or 5) that follow the main symbol's digits in the encodable text.
    static int addon_digits(const CBarcode_UPCA& object);

private:
    template <class T, class C>
    void draw_addon(CBarcode_UPCA& object, T& addon, C& controller, std::size_t digits, double zoom);
};

template <class T, class Encode>
void CCtrlBarcode_UPCA::draw_family(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                                    std::uint32_t location, Encode&& encode) {
    CGlobal::guard(location, [&] {
        T& o = barcode_cast<T>(object, code);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        prepare_barcode(&o, zoom);
        encode(o);
        draw_readable_text(&o, zoom);
        o.update_handles(zoom, 0);
        if (o.selected) o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
    });
}

template <class Paint> void CCtrlBarcode_UPCA::paint_positioned(CBarcodeBase& o, double zoom, Paint&& paint) {
    pen_ref() = drawing_origin(o, zoom);
    paint();
}

} // namespace zelmark
