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
    zelmark::CZelmarkDoc doc;
    if (!doc.OnOpenDocument(file.string()))
        throw Failure("the label file " + file.string() + " does not read: " + doc.load_error());
    std::vector<SavedObject> out;
    for (const zelmark::CDrawBase* o : doc.all_objects) {
        if (o->deleted) continue;
        const double scale = o->reference_scale > 0 ? o->reference_scale : 1.0;
        auto mm = [scale](int v) { return v / (10.0 * scale); };
        SavedObject s;
        s.kind = o->kind;
        s.name = o->name;
        s.left_mm = mm(std::min(o->first_corner.x, o->second_corner.x));
        s.right_mm = mm(std::max(o->first_corner.x, o->second_corner.x));
        s.top_mm = mm(std::min(o->first_corner.y, o->second_corner.y));
        s.bottom_mm = mm(std::max(o->first_corner.y, o->second_corner.y));
        out.push_back(s);
    }
    return out;
}

} // namespace xtest
