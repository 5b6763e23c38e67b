#pragma once
// What the label renderer asks of the drawing of one symbology (the symbology controllers give
// it): a barcode drawn in the dots of a device, or in view units through a painter, from the
// const object and a layout value (CBarcodeLayout) the renderer keeps for it, and the view's
// drawing, which lays the object out in place. The renderer is given the maker of the drawers by
// its caller and makes each symbology's drawer once.
#include <memory>

#include "zelmark/barcode/CBarcodeLayout.h"

namespace zelmark {

class CBarcodeBase;
class CBarcodePainter;
struct CDrawContext;

class CSymbolDrawer {
public:
    virtual ~CSymbolDrawer() = default;
    // The barcode in the context's dots (ctx.dpi), its origin moved back by ctx.origin, with the
    // data of the context's label when `print`: `layout` (the one of the renderer's last drawing
    // of the barcode, or CBarcodeBase::layout_to_draw) is laid out anew for the drawing, and the
    // barcode is drawn from it. 0, or 1 after a shown error.
    virtual int draw_laid_out_in_dots(const CDrawContext& ctx, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                      bool print) = 0;
    // The same in view units at `zoom` on the painter's device, through `painter`.
    virtual void draw_laid_out_with(CBarcodePainter& painter, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                    double zoom) = 0;
    // The view's drawing: the barcode laid out in place in view units at `zoom` on the painter's
    // device, through `painter` (the layout the label file keeps).
    virtual void draw_with(CBarcodePainter& painter, CBarcodeBase& barcode, double zoom) = 0;
};

// Makes the drawer of symbology `type_index`; null for an index without one.
using SymbolDrawers = std::unique_ptr<CSymbolDrawer> (*)(int type_index);

} // namespace zelmark
