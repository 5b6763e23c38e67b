#pragma once
// PDF417: the encoder settings, the codewords and module matrix of the last encoding and the
// symbol's box.
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBoxed.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_Pdf417 : public CBarcodeBoxed {
    DECLARE_SERIAL(CBarcode_Pdf417)
public:
    CBarcode_Pdf417();
    ~CBarcode_Pdf417() override;

    // The most data columns and the largest row height (in module widths) the editor gives;
    // automatic columns stay below 12.
    static constexpr int kMaxColumns = 30;
    static constexpr double kMaxRowHeight = 8.0;
    // The text of the symbol drawn when the first encoding of an object fails.
    static constexpr const char* kSampleText = "12345678";

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    // Encodes the text of the data sources (for `label`, the label as edited when null) into the
    // object's layout: 1, or 0 with its error text set, `valid` 0 and the previous matrix kept (a
    // new object gets the symbol of the sample text so that there is something to draw).
    int encode(const CLabelContext* label = nullptr);
    // The symbol's width and height in pixels at `scale`, also stored in the layout's symbol width
    // and bar height.
    void get_pixel_size(double scale, int* width, int* height);
    // The layout: the composed data text, the encoding into the codewords and matrix, the width
    // and height in `measures` (symbol width, bar height, extra) and the box.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                 bool drawn) const override;
    platform::CSize box_extent(const CBarcodeLayout& layout, double zoom) const override;
    platform::CSize measure_box(double scale) override;

    int row_minimum = 0;
    double row_height = 0.0;
    int truncated = 0;
    int auto_columns = 1;
    int auto_level = 1;
    // The settings the layout holds: the data columns and the security level (those chosen when
    // they are automatic).
    int& columns() { return layout.pdf417.columns; }
    int columns() const { return layout.pdf417.columns; }
    int& security_level() { return layout.pdf417.security_level; }
    int security_level() const { return layout.pdf417.security_level; }
    // The layout's width and height in pixels.
    int& pixel_width() { return layout.measures.extra[0]; }
    int pixel_width() const { return layout.measures.extra[0]; }
    int& pixel_height() { return layout.measures.extra[1]; }
    int pixel_height() const { return layout.measures.extra[1]; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(const CLabelContext* label, CBarcodeLayout* out) const;
    // get_pixel_size's, for a matrix of `width` x `rows` modules.
    void pixel_extent(double scale, int width, int rows, int* out_width, int* out_height) const;
};

} // namespace zelmark
