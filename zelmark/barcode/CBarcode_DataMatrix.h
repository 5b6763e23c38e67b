#pragma once
// Data Matrix ECC 200: the shape request, the module matrix of the last encoding and its box.
#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_DataMatrix : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_DataMatrix)
public:
    enum { kFixed = -1, kAutoRectangle = 0, kAutoSquare = 1 };
    // The largest side of a symbol, in modules.
    static constexpr int kMaxSide = 144;

    CBarcode_DataMatrix();
    ~CBarcode_DataMatrix() override;

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    CModuleMatrix matrix;
    int columns = 0;
    int rows = 0;
    int fixed_columns = 0;
    int fixed_rows = 0;
    int shape = 0;
    int pixel_width = 0;
    int pixel_height = 0;
    platform::CPoint corners[4];
    std::string error_text;
};

} // namespace zelmark
