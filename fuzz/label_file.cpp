// Label files ".sav": any bytes are read into a new document the way the program opens a label
// (the paper format with its label picture, printer setting and label setting, the database set,
// the label name and the objects of every kind, barcodes of every class among them, with their
// data sources), and the thumbnail reader reads the same bytes. A label that loads whole is
// written, read into a second document and written again: both writings must be the same bytes.
// Whatever was read is then edited as the program would: drawn on the canvas, every object
// selected, moved by a recorded step that is undone, and printed.
#include <QImage>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/archive/Archive.h"
#include "platform/printing/FakePrinterBackend.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CPrint_ControlInfo.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/rules/CClock.h"
#include "zelmark/services/CDataTreeServices.h"

namespace {

// The printer the documents are made on.
platform::FakePrinterBackend& printers() {
    static platform::FakePrinterBackend fake = [] {
        platform::FakePrinterBackend f;
        auto& p = f.add("Office", {{9, "A4", 2100, 2970}, {1, "Letter", 2159, 2794}});
        p.dpi_x = p.dpi_y = 300;
        f.default_name = "Office";
        return f;
    }();
    return fake;
}

std::string written(zelmark::CZelmarkDoc& doc) {
    doc.save_list.clear();
    for (zelmark::CDrawBase* o : doc.all_objects)
        if (!o->deleted) doc.save_list.push_back(o);
    platform::CArchive out(platform::CArchive::store);
    doc.Serialize(out);
    return out.GetBuffer();
}

// A 2-D symbol is encoded again when it is read, and one stored as not encodable reads with the
// sample text in place of its data: a label holding one settles one reading later.
bool settles_later(const zelmark::CZelmarkDoc& doc) {
    for (const zelmark::CDrawBase* o : doc.all_objects)
        if (dynamic_cast<const zelmark::CBarcode_QrCode*>(o) || dynamic_cast<const zelmark::CBarcode_DataMatrix*>(o) ||
            dynamic_cast<const zelmark::CBarcode_Pdf417*>(o))
            return true;
    return false;
}

// The services a document and its canvas use in the program.
struct Services {
    zelmark::CShellServices shell;
    zelmark::CEditingServices editing;
    zelmark::CDataTreeServices tree;
    zelmark::CBarcodeControllerServices barcodes;
    zelmark::CDocumentServices document{shell, editing, barcodes, tree};
};

// The label on a canvas: drawn, every object selected and drawn with its marks, moved by a recorded
// step that is undone again, drawn again and printed at 300 dpi.
void edit_on_canvas(zelmark::CZelmarkDoc& doc) {
    using platform::CRect;
    zelmark::CCanvasView view(&doc);
    view.client_rect = CRect(2400, 2400, 2720, 2640);
    QImage screen(320, 240, QImage::Format_RGB32);
    screen.fill(0xFFFFFFFF);
    platform::CDC dc;
    dc.AttachImage(&screen);
    dc.SetViewportOrg(-2400, -2400);
    zelmark::CCtrlAllDraw canvas;
    canvas.attach_command_editor(&view);
    canvas.set_zoom(1.0);
    platform::CSize margin, label;
    zelmark::CCtrlLabelFormat format;
    format.get_label_extent(&view, &margin, &label);
    canvas.on_draw(&dc, &view, margin.cx, margin.cy, label.cx, label.cy);
    canvas.select_all(&dc, &view);
    if (canvas.has_selection()) {
        CRect bounds;
        canvas.get_selection_bounds(&bounds, 0);
        zelmark::CCommandEditor* editor = canvas.get_command_editor();
        zelmark::CCommand* step = editor ? editor->record() : nullptr;
        for (int i = 0; i < 6; ++i) {
            zelmark::CCtrlDrawBase* c = canvas.get_controller(i);
            c->copy_selection_to_step(step, 0);
            c->move_selection(&dc, 30, -20, 1.0, 1, 1, view.client_rect);
            c->copy_selection_to_step(step, 1);
        }
        canvas.refresh_canvas(&view, &dc);
        canvas.undo(&dc, &view);
    }
    canvas.on_draw(&dc, &view, margin.cx, margin.cy, label.cx, label.cy);
    dc.DeleteDC();

    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(0xFFFFFFFF);
    platform::CDC print_dc;
    print_dc.AttachImage(&page, 300);
    zelmark::CPrint_ControlInfo info;
    canvas.print_objects(&view, &print_dc, &info, margin.cx, margin.cy, 300, nullptr, nullptr);
    canvas.render_all_objects(&view, &print_dc, margin.cx, margin.cy, 300);
    print_dc.DeleteDC();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    static bool once = (platform::set_printer_backend(&printers()),
                        zelmark::CClock::set_fixed(zelmark::CClock::make(2026, 3, 5, 14, 5, 9)),
                        zelmark::CBarcodeList::register_classes(), true);
    (void)once;
    static Services services;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        zelmark::CZelmarkDoc doc(services.document, "fuzz");
        platform::CArchive in(bytes, "fuzz.sav");
        doc.Serialize(in);
        if (doc.load_failed()) {
            fuzz::note("refused");
        } else {
            fuzz::note("loaded");
            std::string first = written(doc);
            if (settles_later(doc)) {
                zelmark::CZelmarkDoc settled(services.document, "settled");
                platform::CArchive in_settled(first, "settled.sav");
                settled.Serialize(in_settled);
                if (settled.load_failed()) __builtin_trap();
                first = written(settled);
            }
            zelmark::CZelmarkDoc again(services.document, "again");
            platform::CArchive back(first, "again.sav");
            again.Serialize(back);
            if (again.load_failed() || back.BytesLeft() != 0 || written(again) != first) __builtin_trap();
        }
        edit_on_canvas(doc);
    }
    std::istringstream file(bytes);
    zelmark::CDrawBitmap thumbnail;
    thumbnail.load_stream(file);
    thumbnail.free_buffers();
    return 0;
}
