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
    // Places the corners of the box (pixel width x pixel height) at (x, y).
    void set_corners(int x, int y);
    // Lays out `layout` for a drawing at `zoom` with the data of `label` (null: as edited), the
    // object placed at `origin` (its units at its reference scale), worked out from the previous
    // layout it holds: the encoding at the object's shape and fixed size into the matrix, the width
    // and height in `measures` (symbol width, bar height, extra) and the box. A failed encoding
    // leaves `valid` 0 with the error text and the matrix of the previous layout (or the sample's).
    // The object is untouched.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout) const;

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;

    int shape = 0;
    // The layout's width and height in pixels and the corners of its box.
    int& pixel_width() { return layout.measures.extra[0]; }
    int pixel_width() const { return layout.measures.extra[0]; }
    int& pixel_height() { return layout.measures.extra[1]; }
    int pixel_height() const { return layout.measures.extra[1]; }
    platform::CPoint (&corners())[4] { return layout.box_corners; }
    const platform::CPoint (&corners() const)[4] { return layout.box_corners; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(int shape, int columns, int rows, const CLabelContext* label, CBarcodeLayout* out) const;
    // get_pixel_size's, for a symbol of `columns` x `rows` modules.
    void pixel_extent(double scale, int columns, int rows, int* width, int* height) const;
};

} // namespace zelmark
