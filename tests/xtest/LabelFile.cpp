#include "tests/xtest/LabelFile.h"

#include <algorithm>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/TestSupport.h"
#include "tests/xtest/Session.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace xtest {

std::vector<SavedObject> read_label_objects(const std::filesystem::path& file) {
    static const int registered = zelmark::CBarcodeList::register_classes();
    (void)registered;
    // The label's printer as the program has it; messages are kept, not shown.
    platform::FakePrinterBackend printers;
    auto& pdf = printers.add("PDF file", {{9, "A4", 2100, 2970}});
    pdf.dpi_x = pdf.dpi_y = 300;
    printers.default_name = "PDF file";
    platform::ScopedPrinterBackend backend(&printers);
    testsupport::RecordingMessages messages;
    zelmark::CDefaultDocumentServices services;
    zelmark::CZelmarkDoc doc(services.services);
    if (!doc.OnOpenDocument(file.string()))
        throw Failure("the label file " + file.string() + " does not read: " + doc.load_error());
    std::vector<SavedObject> out;
    for (zelmark::CDrawBase* o : doc.all_objects) {
        if (o->deleted) continue;
        // The bounds at zoom 1 are in tenths of a millimetre on the canvas, where the label's
        // top-left corner lies 250 mm in from each side.
        platform::CRect r;
        o->get_bounds(&r, 1.0, 0);
        SavedObject saved;
        saved.kind = o->kind;
        saved.name = o->name;
        saved.left_mm = (r.left - 2500) / 10.0;
        saved.top_mm = (r.top - 2500) / 10.0;
        saved.right_mm = (r.right - 2500) / 10.0;
        saved.bottom_mm = (r.bottom - 2500) / 10.0;
        saved.angle_deg = o->angle * 180.0 / 3.14159265358979323846;
        out.push_back(saved);
    }
    return out;
}

} // namespace xtest
