#pragma once
// QR Code, the base of Micro QR Code: the error-correction level and the module matrix of the last
// encoding in a square box.
#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBoxed.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_QrCode : public CBarcodeBoxed {
    DECLARE_SERIAL(CBarcode_QrCode)
public:
    CBarcode_QrCode();
    ~CBarcode_QrCode() override;

    // The text of the symbol drawn when the first encoding of an object fails.
    static constexpr const char* kSampleText = "12345678";

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    // Encodes the text of the data sources (for `label`, the label as edited when null) at the
    // level, which is stored, into the object's layout: 1, or 0 with its error text set, `valid` 0
    // and the previous matrix kept (a new object gets the symbol of the sample text so that there
    // is something to draw). Micro QR Code encodes a Micro QR symbol.
    virtual int encode(int level, const CLabelContext* label = nullptr);
    // The side of the symbol in pixels at `scale`, also stored in the layout's symbol width and
    // bar height.
    int get_pixel_size(double scale);
    // The same for a symbol of `modules` modules a side, the object untouched.
    int pixel_side(double scale, int modules) const;
    // The layout: the encoding at the object's level into the matrix, the side in `measures`
    // (symbol width, bar height and extra[0]) and the box. A failed encoding leaves no modules to
    // draw (columns 0) and, for a drawing, a box of 10 units where none was laid out.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                 bool drawn) const override;
    platform::CSize box_extent(const CBarcodeLayout& layout, double zoom) const override;
    platform::CSize measure_box(double scale) override;

    int error_level = 0; // 1 L, 0 M, 3 Q, 2 H
    // The layout's modules (a square matrix; its columns 0 while nothing of it is to be drawn) and
    // its side in pixels.
    int modules() const { return layout.columns; }
    int& pixel_size() { return layout.measures.extra[0]; }
    int pixel_size() const { return layout.measures.extra[0]; }

protected:
    int encode_symbol(int level, bool micro, const CLabelContext* label);
    // Micro QR Code encodes a Micro QR symbol.
    virtual bool micro() const { return false; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(int level, bool micro, const CLabelContext* label, CBarcodeLayout& out) const;
};

} // namespace zelmark
