#pragma once
// QR Code, the base of Micro QR Code: the error-correction level, the module matrix of the last
// encoding and the symbol's box.
#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_QrCode : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_QrCode)
public:
    CBarcode_QrCode();
    ~CBarcode_QrCode() override;

    // The text of the symbol drawn when the first encoding of an object fails.
    static constexpr const char* kSampleText = "12345678";

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    // Encodes the text of the data sources (for `label`, the label as edited when null) at the
    // level, which is stored: 1, or 0 with `error_text` set, `valid` 0 and the previous matrix
    // kept (a new object gets the symbol of the sample text so that there is something to draw).
    // Micro QR Code encodes a Micro QR symbol.
    virtual int encode(int level, const CLabelContext* label = nullptr);
    // The side of the symbol in pixels at `scale`, also stored in `symbol_width` and `bar_height`.
    int get_pixel_size(double scale);
    // Places the corners of the box (pixel size x pixel size) at (x, y).
    void set_corners(int x, int y);

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;

    int error_level = 0;  // 1 L, 0 M, 3 Q, 2 H
    CModuleMatrix matrix; // square, row 0 at the top, 1 = dark
    int size = 0;         // modules per side; 0 while nothing of the matrix is to be drawn
    int pixel_size = 0;

protected:
    void get_extra_measures(int* two) const override { two[0] = pixel_size; }
    void set_extra_measures(const int* two) override { pixel_size = two[0]; }

public:
    BoxCorners& corners() const { return box_corners(); }
    std::string error_text;

protected:
    int encode_symbol(int level, bool micro, const CLabelContext* label);
};

} // namespace zelmark
