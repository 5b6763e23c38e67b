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
    // level, which is stored, into the object's layout: 1, or 0 with its error text set, `valid` 0
    // and the previous matrix kept (a new object gets the symbol of the sample text so that there
    // is something to draw). Micro QR Code encodes a Micro QR symbol.
    virtual int encode(int level, const CLabelContext* label = nullptr);
    // The side of the symbol in pixels at `scale`, also stored in the layout's symbol width and
    // bar height.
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
    // Places the corners of the box (pixel size x pixel size) at (x, y).
    void set_corners(int x, int y);

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;

    int error_level = 0; // 1 L, 0 M, 3 Q, 2 H
    // The layout's modules (a square matrix; its columns 0 while nothing of it is to be drawn),
    // its side in pixels and the corners of its box.
    int modules() const { return layout.columns; }
    int& pixel_size() { return layout.measures.extra[0]; }
    int pixel_size() const { return layout.measures.extra[0]; }
    platform::CPoint (&corners())[4] { return layout.box_corners; }
    const platform::CPoint (&corners() const)[4] { return layout.box_corners; }

protected:
    int encode_symbol(int level, bool micro, const CLabelContext* label);
    // Micro QR Code encodes a Micro QR symbol.
    virtual bool micro() const { return false; }

private:
    // encode's work into the layout given, the object untouched.
    int encode_into(int level, bool micro, const CLabelContext* label, CBarcodeLayout& out) const;
};

} // namespace zelmark
