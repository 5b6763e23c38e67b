#pragma once
// The controller of UPC-A objects and the base of the EAN/UPC family: the module painter with
// the guard bars lengthened toward the readable text, the placing of a symbol on screen and in
// printer dots, the UPC-A check digit, and the add-on symbol attached after the main symbol.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

    // Quiet zone, guards, the characters and the add-on from the pen, for the layout `layout` of
    // the object: the check digit is written into its encodable text unless the object hides it,
    // and the add-on's layout into it. A check value without a parity entry draws the
    // invalid-symbol mark in place of the symbol. The view's drawing (`in_place`, the object
    // itself) lays out the object's own add-on member; any other lays out a working one.
    void encode_and_draw(const CBarcode_UPCA& object, CBarcodeLayout& layout, CBarcode_UPCA* in_place = nullptr);
    // Paints the modules from the pen, a module and the bars of the measures `m`; with `extend`
    // and the readable text above the bars, each bar reaches the guard extension beyond the
    // baseline toward the text. Callers raise the bar height by the extension for guard elements.
    void draw_pattern(std::string_view pattern, const CBarcodeBase& object, const CBarcodeMeasures& m, int extend);
    // The same with the bars `height` high (view units).
    void draw_pattern_of_height(std::string_view pattern, const CBarcodeBase& object, const CBarcodeMeasures& m,
                                int extend, int height);
    // The pixels across the reading direction, lo to hi (exclusive), that the bars of
    // draw_pattern_of_height cover from the pen.
    void bar_rows(const CBarcodeBase& object, const CBarcodeMeasures& m, int extend, int height, int* lo,
                  int* hi) const;
    // An encoder's symbol part after part, its tall parts as guard elements.
    void draw_symbol(const encoders::LinearPattern& pattern, const CBarcodeBase& object, const CBarcodeMeasures& m);

    CCtrlBarcode_EANUPC_2digit addon2_controller;
    CCtrlBarcode_EANUPC_5digit addon5_controller;

protected:
    // What sets the symbologies of the family apart.
    // The check digit of the encodable text `text` (-1 when there is nothing to check).
    virtual int check_digit(const CBarcode_UPCA& object, const std::string& text) const;
    // The symbol of `text` with the check digit `check`.
    virtual void encode(const CBarcode_UPCA& object, const std::string& text, int check,
                        encoders::LinearPattern* out) const;
    // Where the check digit enters the encodable text.
    virtual int check_index() const { return 11; }
    // The allocation codes of the 2- and 5-digit add-on members.
    virtual std::pair<std::uint32_t, std::uint32_t> addon_codes() const { return {0xE80002AFu, 0xE80002B0u}; }

    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
    // The defaults of a new object of the family (type index 20).
    void init_family(CBarcode_UPCA& object, platform::CDC* dc, int x, int y, double zoom);
    // The family's view drawing: the object laid out in place (with its add-on member), drawn,
    // and its marks.
    template <class T>
    void draw_family(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code, std::uint32_t location);
    // Any other drawing: `layout` laid out anew with the object at `origin`.
    template <class T>
    void lay_out_family_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                 double zoom, std::uint32_t code, std::uint32_t location);
    // `layout` laid out at `zoom` with the object at `origin` for the label of the painter in
    // progress, and the symbol and its readable digits drawn from it.
    void lay_out_family(const CBarcode_UPCA& object, CBarcodeLayout& layout, platform::CPoint origin, double zoom,
                        CBarcode_UPCA* in_place);
    // A guard element: painted with the bar height raised by the guard extension.
    void draw_extended(std::string_view pattern, const CBarcodeBase& object, const CBarcodeMeasures& m);
    // The storage of the main symbols painted, reused from one drawing to the next.
    encoders::LinearPattern pattern_;
    // The add-on `addon_kind` asks for after the main symbol, from the pen: the view's drawing
    // creates the object's member when it does not exist, names it after the object and lays it
    // out; any other drawing lays out a working add-on. Its layout goes into `layout`.
    void attach_addon(const CBarcode_UPCA& object, CBarcodeLayout& layout, double zoom, CBarcode_UPCA* in_place);
    // Inserts the check digit into the encodable text after the data digits unless it is hidden.
    static void show_check_digit(const CBarcode_UPCA& object, std::string* text, int index, int check);
    // The add-on digits (0, 2 or 5) that follow the main symbol's digits in the encodable text.
    static int addon_digits(const CBarcode_UPCA& object);

private:
    template <class T, class C>
    void draw_addon(const CBarcode_UPCA& object, CBarcodeLayout& layout, T& addon, C& controller, std::size_t digits,
                    double zoom);
};

template <class T>
void CCtrlBarcode_UPCA::draw_family(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                                    std::uint32_t location) {
    CGlobal::guard(location, [&] {
        T& o = barcode_cast<T>(object, code);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        o.begin_layout(zoom);
        lay_out_family(o, o.layout, o.layout.origin, zoom, &o);
        o.update_handles(zoom, 0);
        if (o.selected) o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
    });
}

template <class T>
void CCtrlBarcode_UPCA::lay_out_family_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                                platform::CPoint origin, double zoom, std::uint32_t code,
                                                std::uint32_t location) {
    CGlobal::guard(location, [&] {
        const auto& o = platform::kind_cast<T>(barcode, code);
        if (o.deleted) return;
        lay_out_family(o, layout, origin, zoom, nullptr);
    });
}

} // namespace zelmark
