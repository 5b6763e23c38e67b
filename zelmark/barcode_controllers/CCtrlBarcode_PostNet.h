#pragma once
// The controller of US POSTNET objects and the base of the 4-state postal controllers: the
// POSTNET symbol with its check digit, the postal hit test that offers only the corner handles,
// and the postal resize that changes the module width by whole printer dots and keeps the bar
// height at 6.3 module widths.
#include <string_view>

#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_PostNet : public CCtrlBarcodeBase {
public:
    // The full bar height in module widths that the postal resize keeps.
    static constexpr double kHeightModules = 6.3;
    // Where a half bar begins, as a share of the full bar from the pen line.
    static constexpr double kHalfBarStart = 0.6;

    // Postal symbols are never written as printer fields: 0.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // Only the corner codes act: the module width by one printer dot per call, the bar height
    // 6.3 module widths; a corner on the origin's side moves the origin so the far end stays.
    void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                          int flag, platform::CRect offsets) override;
    void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int flag, platform::CRect offsets) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;
    // The symbol of the POSTNET encoder: start frame, digits, check digit, stop frame. The check
    // digit is appended to the encodable text `*encodable`.
    static encoders::LinearPattern symbol_pattern(std::string* encodable);
    // The corner handle under (x, y) at `zoom`: its hit code, 4 in rotate or data-edit mode, -1
    // for none (always -1 while the symbol holds to its specification).
    int hit_test_handles(CDrawBase* object, int x, int y, double zoom, CViewServices& view);
    std::optional<int> hit_test_own_handles(CDrawBase* object, int x, int y, double zoom,
                                            CViewServices& view) override {
        return hit_test_handles(object, x, y, zoom, view);
    }

    void encode_and_draw(const CBarcode_PostNet& object, CBarcodeLayout& layout);
    // Paints one POSTNET pattern of the layout's sizes from the pen position (the object's
    // origin) and leaves the pen at its end.
    int draw_pattern(std::string_view pattern, const CBarcode_PostNet& object, const CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

    // The defaults every postal symbol starts from, with `sample` in a new screen-data source.
    void init_postal(CBarcode_PostNet& object, platform::CDC* dc, int x, int y, double zoom, std::uint32_t alloc_code);
    // A view-unit length as the nearest whole number of printer dots while drawing in dots.
    double to_whole_dots(double value) const;
    // The extent of an element across the reading direction, from the pen line: false for a gap.
    using Extent = bool (*)(char element, const double* heights, double* from, double* to);
    // Sweeps each element of `pattern` over one module, column by column, with a one-pixel black
    // pen; the pen position after element i is the start plus (i + 1) modules, truncated.
    // `letters` are the elements `extent` gives an extent for.
    void sweep_pattern(const CBarcodeBase& object, std::string_view pattern, double module, const double* heights,
                       Extent extent, std::string_view letters);

private:
    void postal_resize(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, bool rotated);
};

} // namespace zelmark
