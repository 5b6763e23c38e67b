#pragma once
// What the barcode controller tests share: an image to draw into, ZXing decoding, the bar row of
// a drawn symbol, zint's bars for the same data, and new objects with a controller's defaults.
#include <QImage>
#include <ZXing/BarcodeFormat.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"
#include "tests/common/TestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace ctrltest {

// A white RGB32 image with a device context on it.
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    QImage image;
    platform::CDC dc;
    bool dark(int x, int y) const;
};

struct DecodeOptions {
    bool code39_extended = false;
    bool code39_check = false;
    bool itf_check = false;
    // An EAN/UPC symbol's add-on read with it.
    bool ean_addon = false;
};
// The text ZXing reads from the image; "<none>" when it reads nothing.
std::string decode(const QImage& image, ZXing::BarcodeFormat format, DecodeOptions options = {});

// The modules of row y from x on, as '1' dark and '0' light, trailing light modules left out;
// one module per `step` pixels, read at the middle of each.
std::string bar_row(const QImage& image, int x, int y, int step = 1);
// zint's modules for the data ('1' dark), trailing light modules left out; a message starting
// with "zint:" when zint fails.
std::string zint_modules(int symbology, const std::string& data, int option = -1);
// The same with zint's further options.
std::string zint_modules(int symbology, const std::string& data, const std::vector<std::string>& options);
// A pattern of 'b' and 's' as '1' and '0', trailing spaces left out.
std::string as_modules(const std::string& pattern);

// A new object of T given the controller's defaults at (x, y), zoom 1, with its one data source
// holding `data`, readable text hidden.
template <class T>
std::unique_ptr<T> new_object(zelmark::CCtrlBarcodeBase& controller, const std::string& data, int x = 50, int y = 20) {
    auto o = std::make_unique<T>();
    controller.init_new_barcode(o.get(), nullptr, x, y, 1.0);
    o->data_sources.set_value_at(0, data);
    o->readable_hidden = 1;
    return o;
}

} // namespace ctrltest
