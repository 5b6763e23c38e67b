// Label files ".sav": any bytes are read into a new document the way the program opens a label
// (the paper format with its label picture, printer setting and label setting, the database set,
// the label name and the objects of every kind, barcodes of every class among them, with their
// data sources), and the thumbnail reader reads the same bytes. A label that loads whole is
// written, read into a second document and written again: both writings must be the same bytes.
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
#include "zelmark/model/CClock.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CZelmarkDoc.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    static bool once = (platform::set_printer_backend(&printers()),
                        zelmark::CClock::set_fixed(zelmark::CClock::make(2026, 3, 5, 14, 5, 9)),
                        zelmark::CBarcodeList::register_classes(), true);
    (void)once;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        zelmark::CZelmarkDoc doc("fuzz");
        platform::CArchive in(bytes, "fuzz.sav");
        doc.Serialize(in);
        if (doc.load_failed()) {
            fuzz::note("refused");
        } else {
            fuzz::note("loaded");
            std::string first = written(doc);
            if (settles_later(doc)) {
                zelmark::CZelmarkDoc settled("settled");
                platform::CArchive in_settled(first, "settled.sav");
                settled.Serialize(in_settled);
                if (settled.load_failed()) __builtin_trap();
                first = written(settled);
            }
            zelmark::CZelmarkDoc again("again");
            platform::CArchive back(first, "again.sav");
            again.Serialize(back);
            if (again.load_failed() || back.BytesLeft() != 0 || written(again) != first) __builtin_trap();
        }
    }
    std::istringstream file(bytes);
    zelmark::CDrawBitmap thumbnail;
    thumbnail.load_stream(file);
    thumbnail.free_buffers();
    return 0;
}
