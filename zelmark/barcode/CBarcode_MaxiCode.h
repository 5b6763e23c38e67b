#pragma once
// MaxiCode: the mode and message fields, and the hexagon centres of the last encoding (none while
// the text cannot be encoded; the record of an invalid symbol carries the points it holds).
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBoxed.h"

namespace zelmark {

class CBarcode_MaxiCode : public CBarcodeBoxed {
    DECLARE_SERIAL(CBarcode_MaxiCode)
public:
    CBarcode_MaxiCode();
    ~CBarcode_MaxiCode() override;

    // The most points a symbol has: every module dark, and the bullseye.
    static constexpr int kMaxPoints = 33 * 30 + 1;
    // The points lie around (145, 145); a stored point further out than this is a damaged file.
    static constexpr int kMaxCoordinate = 1000;

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    // Composes the message fields and encodes them into the object's layout: 1, or 0 with its
    // error text set, `valid` 0 and no points. The message file lives in a private work folder
    // only for the call; a field holding a double quote or a line break is refused.
    int encode(const CLabelContext* label = nullptr);
    // The postal code, country code, service class and secondary message from the data sources
    // (for `label`, the label as edited when null), into the object's layout.
    void compose_fields(const CLabelContext* label = nullptr);
    // The structured carrier message of the data sources for the printer-command export.
    std::string build_structured_message();
    // The side of the symbol's box in pixels at `zoom`: the symbol has one size.
    static int box_side(double zoom);
    // The layout: the message fields, the encoding into the points, the side in `measures` (symbol
    // width and bar height) and the box.
    void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                 bool drawn) const override;
    platform::CSize box_extent(const CBarcodeLayout& layout, double zoom) const override;
    platform::CSize measure_box(double scale) override;
    // The box's side follows the zoom: the layout's symbol width and bar height take it.
    void set_corners(int x, int y, double zoom) override;

    std::string mode = "2";

private:
    // compose_fields' and encode's work into the state given, the object untouched.
    void compose_fields_into(const CLabelContext* label, CBarcodeLayout::Maxi* out) const;
    int encode_into(const CLabelContext* label, CBarcodeLayout* out) const;
};

} // namespace zelmark
