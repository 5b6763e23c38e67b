#pragma once
// The controller of Royal Mail 4-state customer code objects and the base of the other 4-state
// controllers: the 4-state defaults, the pasted-object placement and the 4-state painter.
#include <string_view>

#include "zelmark/barcode/CBarcode_RM4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_PostNet.h"

namespace zelmark {

class CCtrlBarcode_RM4SCC : public CCtrlBarcode_PostNet {
public:
    // Where the tracker band begins, as a share of the full bar from the pen line.
    static constexpr double kTrackerStart = 0.373;

    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The symbol of the Royal Mail encoder: start bar, characters, check character, stop bar.
    // The check character enters the encodable text `*encodable` unless it is hidden.
    static encoders::LinearPattern symbol_pattern(const CBarcode_RM4SCC& object, std::string* encodable);

    void encode_and_draw(const CBarcode_RM4SCC& object, CBarcodeLayout& layout);
    // Paints one 4-state pattern of the layout's sizes from the pen position and leaves the pen
    // at its end.
    int draw_pattern(std::string_view pattern, const CBarcode_RM4SCC& object, const CBarcodeLayout& layout);

protected:
    // The 4-state defaults; the KIX, Japan Post and Australia Post controllers start from them.
    void init_four_state(CBarcode_RM4SCC& object, platform::CDC* dc, int x, int y, double zoom);
    // Paints every part in turn.
    void draw_patterns(const encoders::LinearPattern& pattern, const CBarcode_RM4SCC& object,
                       const CBarcodeLayout& layout);
    // The drawings of a 4-state symbology T, its symbol painted by `paint(object, layout)`: the
    // view's in place, and the renderer's from a layout value.
    template <class T, class Paint>
    void draw_four_state(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code, std::uint32_t location,
                         Paint&& paint) {
        lay_out_linear_in_place<T>(dc, object, zoom, code, location, paint);
    }
    template <class T, class Paint>
    void lay_out_four_state(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin, double zoom,
                            std::uint32_t code, std::uint32_t location, Paint&& paint) {
        CGlobal::guard(location, [&] {
            const auto& o = platform::kind_cast<T>(barcode, code);
            if (!o.deleted) lay_out_linear(o, layout, origin, zoom, paint);
        });
    }
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The storage of the symbols painted, reused from one drawing to the next.
    encoders::LinearPattern pattern_;
};

} // namespace zelmark
