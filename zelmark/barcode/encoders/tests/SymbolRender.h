#pragma once
// Test-side rendering of encoder output into images, and decoding them with ZXing.
#include "tests/common/SymbolContent.h"
#include "zelmark/barcode/encoders/CMaxiCodeEncoder.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <QImage>
#include <ZXing/BarcodeFormat.h>
#include <string>
#include <vector>

namespace testrender {

// Each module `module` pixels wide and `module * row_height` pixels tall, with a light border of
// `quiet` modules.
QImage render_matrix(const zelmark::CModuleMatrix& m, int module, int row_height, int quiet);

// MaxiCode: each dark hexagon drawn as a disc at its centre, the bullseye as three rings, at
// `scale` pixels per encoder unit.
QImage render_maxicode(const std::vector<zelmark::CMaxiPoint>& points, int scale);

struct Decoded {
    bool ok = false;
    std::string text;
    std::string bytes;
    std::string ec_level;
    bool mirrored = false;
    int orientation = 0;
    testsupport::SymbolContent content; // the bytes and their ECI
};

Decoded decode(const QImage& image, ZXing::BarcodeFormat format, bool pure = false);

} // namespace testrender
