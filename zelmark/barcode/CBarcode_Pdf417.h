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
    // Places the corners of the box (pixel width x pixel height) at (x, y).
    void set_corners(int x, int y);
    // Lays out `layout` for a drawing at `zoom` with the data of `label` (null: as edited), the
    // object placed at `origin` (its units at its reference scale), worked out from the previous
    // layout it holds: the composed data text, the encoding into the codewords and matrix, the
    // width and height in `measures` (symbol width, bar height, extra) and the box. A failed
    // encoding leaves `valid` 0 with the error text and the matrix of the previous layout (or the
    // sample's). The object is untouched.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout) const;

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;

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
    // The layout's width and height in pixels and the corners of its box.
    int& pixel_width() { return layout.measures.extra[0]; }
    int pixel_width() const { return layout.measures.extra[0]; }
    int& pixel_height() { return layout.measures.extra[1]; }
    int pixel_height() const { return layout.measures.extra[1]; }
    platform::CPoint (&corners())[4] { return layout.box_corners; }
    const platform::CPoint (&corners() const)[4] { return layout.box_corners; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(const CLabelContext* label, CBarcodeLayout* out) const;
    // get_pixel_size's, for a matrix of `width` x `rows` modules.
    void pixel_extent(double scale, int width, int rows, int* out_width, int* out_height) const;
};

} // namespace zelmark
