#pragma once
// The base of the controllers of the symbols drawn in a box (QR Code, Micro QR Code, Data Matrix,
// PDF417, MaxiCode): the symbol laid out by its object (CBarcodeBoxed::lay_out) for every
// drawing and drawn from the layout, the invalid mark over the box of a symbol that cannot be
// encoded, the corner handles, the resize by a corner in steps of the module width, and a pasted
// object's place. A symbology gives its object class and codes, and paints its modules.
#include <cstdint>

#include "platform/archive/Archive.h"
#include "zelmark/barcode/CBarcodeBoxed.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"

namespace zelmark {

class CCtrlBarcodeBoxed : public CCtrlBarcodeBase {
public:
    // The symbology's object class and the codes of its operations: the wrong-class codes thrown
    // for another object, and the handler locations of the failures shown.
    struct Codes {
        const platform::CRuntimeClass* object_class;
        std::uint32_t prepare;
        std::uint32_t draw, draw_location;
        std::uint32_t resize, resize_location;
        std::uint32_t turned_resize, turned_resize_location;
        std::uint32_t paste;
    };

    // Lays the object out in place for `zoom` (the label of the painter in progress): 0, or 1 when
    // the symbology has nothing to draw.
    int prepare_barcode(CDrawBase* object, double zoom) override;
    // The view's drawing: the object's layout laid out in place and drawn from, and a selected
    // object's marks.
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // A corner drag: the module width in steps of the symbology's step from the fixed corner, the
    // symbol drawn with the mark offsets; `preview` 1 puts the object back after drawing it. A
    // symbol that is never resized is left as it is.
    void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                          int preview, platform::CRect offsets) override;
    void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int preview, platform::CRect offsets) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;
    // The corner handle under (x, y) at `zoom` (CTwoDimensionalSupport::hit_test_corners): a
    // symbol that is never resized only answers 4 (and -1).
    int hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view);
    std::optional<int> hit_test_own_handles(CDrawBase* object, int x, int y, double zoom,
                                            CViewServices& view) override {
        return hit_test_corners(object, x, y, zoom, view);
    }

protected:
    explicit CCtrlBarcodeBoxed(const Codes& codes) : codes_(codes) {}

    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
    // The symbol's modules of `layout` on the controller's device, the object placed at the
    // layout's origin.
    virtual void paint_symbol(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom) = 0;
    // Whether a corner drag resizes the symbol.
    virtual bool resizable() const { return true; }
    // The fixed corner of a drag of handle `hit` to (x, y) from the handles at the grab, and the
    // step of the module width (mm), for a symbol upright or turned a quarter.
    virtual CTwoDimensionalSupport::Anchor resize_anchor(int hit, const CMark& start, int x, int y, bool turned) const;
    virtual double resize_step(bool turned) const;
    // `prepare_barcode`'s answer for the object's layout.
    virtual int prepared(const CBarcodeLayout& layout) const {
        (void)layout;
        return 0;
    }

private:
    // The object as one of the symbology's, else `code` thrown.
    CBarcodeBoxed& boxed(CDrawBase* object, std::uint32_t code) const;
    const CBarcodeBoxed& boxed(const CBarcodeBase& object, std::uint32_t code) const;
    // The layout's symbol, or for data that cannot be encoded the invalid mark alone over its box.
    void draw_laid_out(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom);
    void resize(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                int preview, platform::CRect offsets, bool turned);

    Codes codes_;
};

} // namespace zelmark
