// One symbol of a family drawn again and again through its controller, as bench_symbologies draws
// it: a new layout from the data each time, one pixel a module, no readable text, into a cleared
// 1-bit bitmap or 32-bit image. The drawings run inside draw_symbols alone, so that callgrind's
// --toggle-collect=draw_symbols counts their instructions and nothing else (bench/instructions).
//   symbol_instructions                     the families, one a line
//   symbol_instructions <family> <1|32> <n> n drawings of the family into that bitmap
// It prints a hash of the last picture and its count of dark pixels, which the script compares
// between the builds it counts. The program builds against this tree and against older ones, so
// it uses only what both have.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"

namespace {

using namespace zelmark;

struct Family {
    const char* name;
    int type;
    std::string data;
    std::function<void(CBarcodeBase&)> set;
    double zoom = 1.0;
};

const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"Code128", symbology::kCode128, "Zelmark 0042",
         [](CBarcodeBase& o) { static_cast<CBarcode_Code128&>(o).code_set_mode = CBarcode_Code128::kAuto; }},
        {"Code39", symbology::kCode39, "CODE-39 TEST", nullptr},
        {"Code39Ascii", symbology::kCode39Ascii, "Code 39 ascii", nullptr},
        {"Code93", symbology::kCode93, "CODE 93 TEST", nullptr},
        {"Codabar", symbology::kCodabar, "1234-56:78", nullptr},
        {"MSI", symbology::kMSI, "1234567", nullptr},
        {"Telepen", symbology::kTelepen, "123456", nullptr},
        {"I2of5", symbology::kI2of5, "12345670", nullptr},
        {"EAN8", symbology::kEAN8, "9638507", nullptr},
        {"EAN13", symbology::kEAN13, "590123412345", [](CBarcodeBase& o) { o.guard_extension_mm = 0.5; }},
        {"EAN13Addon5", symbology::kEAN13, "59012341234552495",
         [](CBarcodeBase& o) { static_cast<CBarcode_UPCA&>(o).addon_kind = CBarcode_UPCA::kAddon5; }},
        {"UPCA", symbology::kUPCA, "03600029145", nullptr},
        {"UPCE", symbology::kUPCE, "0123456", nullptr},
        {"Addon2", symbology::kAddon2, "12", nullptr},
        {"Addon5", symbology::kAddon5, "52495", nullptr},
        {"PostNet", symbology::kPostNet, "12345", nullptr},
        {"RoyalMail", symbology::kRM4SCC, "SN34RD1A", nullptr},
        {"KIX", symbology::kKIX4SCC, "2500GG30250", nullptr},
        {"AustraliaPost", symbology::kAP4SCC, "96184209", nullptr},
        {"JapanPost", symbology::kJP4SCC, "15400233-16-4-205", nullptr},
        {"QRCode", symbology::kQrCode, "QR Code, thirty characters: M",
         [](CBarcodeBase& o) { static_cast<CBarcode_QrCode&>(o).error_level = 0; }},
        {"MicroQR", symbology::kMicroQr, "MICRO 12345", nullptr},
        {"DataMatrix", symbology::kDataMatrix, "Data Matrix of 30 characters..", nullptr},
        {"PDF417", symbology::kPdf417, "Zelmark prints labels: PDF417 of 60 characters.",
         [](CBarcodeBase& o) { static_cast<CBarcode_Pdf417&>(o).row_height = 4.0; }},
        {"MaxiCode", symbology::kMaxiCode, "152382802",
         [](CBarcodeBase& o) {
             o.data_sources.set_value_at(1, "840");
             o.data_sources.set_value_at(2, "001");
         },
         0.5},
    };
    return list;
}

struct Target {
    platform::CDC dc;
    platform::CBitmap bitmap;
    QImage image;
    Target(bool one_bit) {
        if (one_bit) {
            dc.CreateCompatibleDC(nullptr);
            bitmap.CreateBitmap(kSide, kSide, 1, 1);
            dc.SelectObject(&bitmap);
        } else {
            image = QImage(kSide, kSide, QImage::Format_RGB32);
            dc.AttachImage(&image);
        }
    }
    ~Target() { dc.DeleteDC(); }
    void draw(CCtrlBarcodeBase& controller, CBarcodeBase& object, double zoom) {
        dc.PatBlt(0, 0, kSide, kSide, platform::WHITENESS);
        controller.draw_barcode(&dc, &object, zoom);
    }
    QImage picture() const { return (bitmap.image() ? *bitmap.image() : image).convertToFormat(QImage::Format_RGB32); }
    static constexpr int kSide = 600;
};

// The drawings callgrind counts.
[[gnu::noinline]] void draw_symbols(CCtrlBarcodeBase& controller, CBarcodeBase& object, Target& target, double zoom,
                                    int n) {
    for (int i = 0; i < n; ++i) target.draw(controller, object, zoom);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        for (const Family& f : families()) std::printf("%s\n", f.name);
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    for (const Family& f : families()) {
        if (std::strcmp(f.name, argv[1]) != 0) continue;
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(f.type);
        std::unique_ptr<CBarcodeBase> object(
            static_cast<CBarcodeBase*>(CBarcodeList::get(f.type)->cls->CreateObject()));
        controller->init_new_barcode(object.get(), nullptr, 0, 0, 1.0);
        object->data_sources.set_value_at(0, f.data);
        object->readable_hidden = 1;
        object->narrow_width_mm = 0.1;
        object->bar_height_mm = f.type == symbology::kRM4SCC ? 0.8 : 4.0;
        if (f.set) f.set(*object);
        Target target(std::strcmp(argv[2], "1") == 0);
        // One drawing outside the count: what is made once (encoders loaded, storage grown).
        target.draw(*controller, *object, f.zoom);
        draw_symbols(*controller, *object, target, f.zoom, std::atoi(argv[3]));
        const QImage picture = target.picture();
        unsigned long long hash = 14695981039346656037ull;
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool d = qGray(picture.pixel(x, y)) < 128;
                dark += d;
                hash = (hash ^ (d ? 1u : 0u)) * 1099511628211ull;
            }
        std::printf("%016llx %d\n", hash, dark);
        return dark > 0 ? 0 : 1;
    }
    std::fprintf(stderr, "no family %s\n", argv[1]);
    return 1;
}
