#pragma once
// What the label renderer asks of the drawing of one symbology (the symbology controllers give
// it): a barcode drawn in the dots of a device, or in view units through a painter. The renderer
// is given the maker of the drawers by its caller and makes each symbology's drawer once.
#include <memory>

namespace zelmark {

class CBarcodeBase;
class CBarcodePainter;
struct CDrawContext;

class CSymbolDrawer {
public:
    virtual ~CSymbolDrawer() = default;
    // The barcode in the context's dots (ctx.dpi), its origin moved back by ctx.origin, with the
    // data of the context's label when `print`; what the drawing lays out stays in `barcode`.
    // 0, or 1 after a shown error.
    virtual int draw_in_dots(const CDrawContext& ctx, CBarcodeBase& barcode, bool print) = 0;
    // The barcode in view units at `zoom` on the painter's device, through `painter`.
    virtual void draw_with(CBarcodePainter& painter, CBarcodeBase& barcode, double zoom) = 0;
};

// Makes the drawer of symbology `type_index`; null for an index without one.
using SymbolDrawers = std::unique_ptr<CSymbolDrawer> (*)(int type_index);

} // namespace zelmark
