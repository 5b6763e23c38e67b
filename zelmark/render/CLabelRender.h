#pragma once
// The one drawing of a label's objects into a device: the view on the screen, the cells of a
// printed or previewed page (the "PDF file" printer and the CUPS queues alike), a label picture,
// the picture export, the printer-command export's whole-label bitmap and Glyphcast's symbol; the
// controllers' preview and print operations draw their one object through it too. Objects are
// drawn by kind through a table, texts and barcodes with the data of the label the context names,
// barcodes through the drawers of their symbologies the caller gives. The label's objects are only
// read: a barcode is drawn from the object and a layout value the renderer keeps for it, from one
// label the renderer draws to the next; the view, whose layout the label file keeps, lays its
// barcodes out in place (render_view).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zelmark/model/CDrawContext.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/render/CSymbolDrawer.h"

namespace zelmark {

class CBarcodeBase;
class CDrawBase;

class CLabelRender {
public:
    // What a drawing is for.
    enum class Use {
        // A printed or previewed label: its printable objects, texts and barcodes with the data of
        // the context's label (none: their start values).
        print,
        // The label as it stands (the picture export, the export's whole-label bitmap, Glyphcast):
        // every object, texts and barcodes with their data as edited.
        picture,
        // The view on the screen, in view units at the context's zoom with its scroll position
        // taken off: the label as edited, a selected object with its handles when the context
        // draws marks (render_view).
        view,
    };
    // How the view draws a barcode (the canvas: on its printer's dots, with its scroll position).
    using ViewBarcode = std::function<void(const CDrawContext& ctx, CBarcodeBase& barcode)>;

    // `drawers` makes the drawing of each symbology (CSymbologyControllers::drawer).
    explicit CLabelRender(SymbolDrawers drawers, ViewBarcode view_barcode = {});
    ~CLabelRender();
    CLabelRender(const CLabelRender&) = delete;
    CLabelRender& operator=(const CLabelRender&) = delete;

    // Draws `objects` in their order into the context's device: in its dots (ctx.dpi), the
    // context's origin (view units at ctx.scale) taken off every position. The number of objects
    // whose drawing failed, each failure shown.
    int render(const CDrawContext& ctx, const std::vector<CDrawBase*>& objects, Use use);
    // One object: 0, or 1 when its drawing failed (shown). A context of view units (dpi 0) draws
    // a barcode where it stands at ctx.scale, its readable font at ctx.font_dpi.
    int render_object(const CDrawContext& ctx, const CDrawBase& object, Use use);
    // One object of the view (Use::view): a barcode is laid out in place, the layout the label
    // file keeps, through the renderer's view drawing when it has one.
    int render_view(const CDrawContext& ctx, CDrawBase& object);

    // A barcode whose data its symbology refused, drawn as the invalid mark alone: its type index
    // and the reason.
    struct Refusal {
        int type_index = -1;
        std::string reason;
    };
    // The first barcode refused by the printed and pictured drawings since the last call; none
    // when every barcode's data was taken.
    std::optional<Refusal> take_refusal() { return std::exchange(refusal_, std::nullopt); }

private:
    int render_barcode(const CDrawContext& ctx, const CDrawBase& object, Use use);
    // The renderer's drawer of symbology 0-23, made when first asked for; null for another index.
    CSymbolDrawer* drawer(int type_index);
    // The layout value of a barcode: the one of the renderer's last drawing of it, else the one
    // the object gives a drawing to start from.
    CBarcodeLayout* layout_value(const CBarcodeBase& object);

    SymbolDrawers make_drawer_;
    ViewBarcode view_barcode_;
    std::array<std::unique_ptr<CSymbolDrawer>, symbology::kCount> drawers_;
    std::unordered_map<const CBarcodeBase*, CBarcodeLayout> layouts_;
    std::optional<Refusal> refusal_;
};

} // namespace zelmark
