#pragma once
// Data Matrix ECC 200: the shape request, the module matrix of the last encoding and its box.
#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBoxed.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_DataMatrix : public CBarcodeBoxed {
    DECLARE_SERIAL(CBarcode_DataMatrix)
public:
    enum { kFixed = -1, kAutoRectangle = 0, kAutoSquare = 1 };
    // The largest side of a symbol, in modules.
    static constexpr int kMaxSide = 144;

    CBarcode_DataMatrix();
    ~CBarcode_DataMatrix() override;

    // The text of the symbol drawn when the first encoding of an object fails.
    static constexpr const char* kSampleText = "1234";

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    // Encodes the text of the data sources (for `label`, the label as edited when null) into the
    // object's layout: a fixed size of columns x rows (shape kFixed) or the smallest square or
    // rectangular symbol. 1, or 0 with its error text set, `valid` 0 and the previous matrix kept
    // (a new object gets the symbol of the sample text so that there is something to draw).
    int encode(int shape, int columns, int rows, const CLabelContext* label = nullptr);
    // The symbol's width and height in pixels at `scale`, also stored in the layout's symbol width
    // and bar height.
    void get_pixel_size(double scale, int* width, int* height);
    // The layout: the encoding at the object's shape and fixed size into the matrix, the width
    // and height in `measures` (symbol width, bar height, extra) and the box.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                 bool drawn) const override;
    platform::CSize box_extent(const CBarcodeLayout& layout, double zoom) const override;
    platform::CSize measure_box(double scale) override;

    int shape = 0;
    // The layout's width and height in pixels.
    int& pixel_width() { return layout.measures.extra[0]; }
    int pixel_width() const { return layout.measures.extra[0]; }
    int& pixel_height() { return layout.measures.extra[1]; }
    int pixel_height() const { return layout.measures.extra[1]; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(int shape, int columns, int rows, const CLabelContext* label, CBarcodeLayout* out) const;
    // get_pixel_size's, for a symbol of `columns` x `rows` modules.
    void pixel_extent(double scale, int columns, int rows, int* width, int* height) const;
};

} // namespace zelmark
