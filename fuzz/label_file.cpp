// Fuzz target of the label file reader: any bytes are read as a ".sav" file into a new document
// (records of every object kind and of every barcode class, the paper format with the printer
// and label settings, the label picture and the database set), the document is written back, and
// the thumbnail reader reads the same bytes. Nothing may read past the end, crash or leak.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/archive/Archive.h"
#include "platform/printing/FakePrinterBackend.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/model/CDrawBitmap.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace {

// A private program folder, one printer, and message boxes that go nowhere.
struct Environment {
    platform::FakePrinterBackend printers;
    platform::RecordingSink messages;
    Environment() {
        fuzz::setup();
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}, {1, "Letter", 2159, 2794}});
        p.dpi_x = p.dpi_y = 300;
        printers.default_name = "Office";
        platform::set_printer_backend(&printers);
        platform::set_message_sink(&messages);
        // The barcode records of all 24 classes are read by their class names.
        zelmark::CBarcodeList::register_classes();
    }
};

Environment& environment() {
    static Environment env;
    return env;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Environment& env = environment();
    env.messages.messages.clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        zelmark::CZelmarkDoc doc("fuzz");
        platform::CArchive in(bytes, "fuzz.sav");
        doc.Serialize(in);
        for (zelmark::CDrawBase* o : doc.all_objects)
            if (!o->deleted) doc.save_list.push_back(o);
        platform::CArchive out(platform::CArchive::store);
        doc.Serialize(out);
    }
    std::istringstream file(bytes);
    zelmark::CDrawBitmap thumbnail;
    thumbnail.load_stream(file);
    thumbnail.free_buffers();
    return 0;
}
