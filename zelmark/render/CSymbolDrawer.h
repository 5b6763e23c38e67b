#pragma once
// What the label renderer asks of the drawing of one symbology (the symbology controllers give
// it): a barcode drawn in the dots of a device, or in view units through a painter. The renderer
// is given the maker of the drawers by its caller and makes each symbology's drawer once.
//
// A symbology that lays out into values (draws_from_layouts: the two-dimensional ones and most
// linear ones) is drawn from the const object and a layout value (CBarcodeLayout) the renderer
// keeps for it; the others are still laid out in a copy of the object (draw_in_dots, draw_with),
// which the renderer makes.
#include <memory>

#include "zelmark/barcode/CBarcodeLayout.h"

namespace zelmark {

class CBarcodeBase;
class CBarcodePainter;
struct CDrawContext;

class CSymbolDrawer {
public:
    virtual ~CSymbolDrawer() = default;
    // Whether the symbology is drawn from layout values (draw_laid_out_in_dots, draw_laid_out_with).
    virtual bool draws_from_layouts() const { return false; }
    // The barcode in the context's dots (ctx.dpi), its origin moved back by ctx.origin, with the
    // data of the context's label when `print`: `layout` (the one of the renderer's last drawing
    // of the barcode, or CBarcodeBase::layout_to_draw) is laid out anew for the drawing, and the
    // barcode is drawn from it. 0, or 1 after a shown error.
    virtual int draw_laid_out_in_dots(const CDrawContext& ctx, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                      bool print) {
        (void)ctx, (void)barcode, (void)layout, (void)print;
        return 0;
    }
    // The same in view units at `zoom` on the painter's device, through `painter`.
    virtual void draw_laid_out_with(CBarcodePainter& painter, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                    double zoom) {
        (void)painter, (void)barcode, (void)layout, (void)zoom;
    }
    // A symbology laid out in the object drawn: the barcode in the context's dots, what the
    // drawing lays out staying in `barcode` (the renderer's copy). 0, or 1 after a shown error.
    virtual int draw_in_dots(const CDrawContext& ctx, CBarcodeBase& barcode, bool print) = 0;
    // The barcode in view units at `zoom` on the painter's device, through `painter`.
    virtual void draw_with(CBarcodePainter& painter, CBarcodeBase& barcode, double zoom) = 0;
};

// Makes the drawer of symbology `type_index`; null for an index without one.
using SymbolDrawers = std::unique_ptr<CSymbolDrawer> (*)(int type_index);

} // namespace zelmark
