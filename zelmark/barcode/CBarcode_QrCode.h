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
    // The same for a symbol of `modules` modules a side, the object untouched.
    int pixel_side(double scale, int modules) const;
    // Lays out `layout` for a drawing at `zoom` with the data of `label` (null: as edited), the
    // object placed at `origin` (its units at its reference scale), worked out from the previous
    // layout it holds: the encoding at the object's level into the matrix, the side in `measures`
    // (symbol width, bar height and extra[0]) and the box. A failed encoding leaves `valid` 0 with
    // the error text, the matrix of the previous layout (or the sample's) and no modules to draw
    // (columns 0); `drawn` (a drawing, whose invalid mark needs a box) then gives a box of 10 units
    // where none was laid out. The object is untouched.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                 bool drawn) const;
    void layout_into(CBarcodeLayout& out) const override;
    void assign_layout(const CBarcodeLayout& layout) override;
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
    // Micro QR Code encodes a Micro QR symbol.
    virtual bool micro() const { return false; }

private:
    // encode's work into the state given, the object untouched.
    int encode_into(int level, bool micro, const CLabelContext* label, CModuleMatrix* matrix, int* size, int* valid,
                    std::string* error_text) const;
};

} // namespace zelmark
