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

    // Encodes the text of the data sources (for `label`, the label as edited when null): 1, or 0 with `error_text` set,
    // `valid` 0 and the previous matrix kept (a new object gets the symbol of the sample text so that there is
    // something to draw).
    int encode(const CLabelContext* label = nullptr);
    // The symbol's width and height in pixels at `scale`, also stored in `symbol_width` and
    // `bar_height`.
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
    void layout_into(CBarcodeLayout& out) const override;
    void assign_layout(const CBarcodeLayout& layout) override;

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;

    // The data codewords of the last encoding: length descriptor, mode latch, data, pads.
    std::vector<int> codewords;
    int row_minimum = 0;
    int rows = 0;
    int columns = 0;
    double row_height = 0.0;
    int security_level = 0;
    int truncated = 0;
    // The count of codewords of the last encoding (rows x columns): data, pads, error correction.
    int total_codewords = 0;
    CModuleMatrix matrix; // one matrix row per symbol row, 1 = bar
    int matrix_width = 0;
    int matrix_rows = 0;
    int pixel_width = 0;
    int pixel_height = 0;

protected:
    void get_extra_measures(int* two) const override { two[0] = pixel_width, two[1] = pixel_height; }
    void set_extra_measures(const int* two) override { pixel_width = two[0], pixel_height = two[1]; }

public:
    BoxCorners& corners() const { return box_corners(); }
    std::string error_text;
    int auto_columns = 1;
    int auto_level = 1;

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(const CLabelContext* label, CBarcodeLayout* out) const;
    // get_pixel_size's, for a matrix of `width` x `rows` modules.
    void pixel_extent(double scale, int width, int rows, int* out_width, int* out_height) const;
};

} // namespace zelmark
