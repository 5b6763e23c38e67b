#pragma once
// PDF417: the encoder settings, the codewords and module matrix of the last encoding and the
// symbol's box.
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_Pdf417 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Pdf417)
public:
    CBarcode_Pdf417();
    ~CBarcode_Pdf417() override;

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::vector<int> codewords;
    int row_minimum = 0;
    int rows = 0;
    int columns = 0;
    double row_height = 0.0;
    int security_level = 0;
    int truncated = 0;
    std::vector<int> codeword_sequence;
    int total_codewords = 0;
    CModuleMatrix matrix;
    int matrix_width = 0;
    int matrix_rows = 0;
    int pixel_width = 0;
    int pixel_height = 0;
    platform::CPoint corners[4];
    std::string error_text;
    int auto_columns = 1;
    int auto_level = 1;
};

} // namespace zelmark
