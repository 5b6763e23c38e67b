/*
 * Brings a text to 5, 9 or 11 digits, measures the postal symbol they make and draws the marks
 * around a selected one. The width counts one digit more than the text, for the check digit. The
 * marks depend on the view's edit mode and on corner_lock, the one setting this class adds to the
 * record.
 */
#include "zelmark/barcode/CBarcode_PostNet.h"

#include <vector>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_PostNet, CBarcodeBase, 0x80000001u)

CBarcode_PostNet::CBarcode_PostNet() {
    kind = kBarcode;
    type_index = symbology::kPostNet;
}

void CBarcode_PostNet::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_PostNet), record_version), corner_lock);
}

void CBarcode_PostNet::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0F, [&] {
        if (!source) platform::throw_code(0xE400006Cu);
        corner_lock = platform::kind_cast<CBarcode_PostNet>(*source, 0xE400006Cu).corner_lock;
    });
}

std::string CBarcode_PostNet::filtered_text(const std::string& data_text) const {
    std::string encodable;
    for (char c : symbol_text(data_text))
        if (c >= '0' && c <= '9') encodable += c;
    // Lengths 5, 9 and 11 stay as they are; others are padded in front to the next of these, and
    // what exceeds 11 is cut at the end. So 3 digits become 5, 7 become 9, 10 become 11 and 13
    // become 11, while a text without digits gives "00000".
    const std::size_t n = encodable.size();
    std::size_t length = n;
    if (n < 5) length = 5;
    else if (n > 5 && n < 9) length = 9;
    else if (n == 10 || n > 11) length = 11;
    if (length > n) encodable.insert(0, length - n, '0');
    else encodable.resize(length);
    return encodable;
}

void CBarcode_PostNet::postal_metrics(double zoom, int width_modules, CBarcodeMeasures* m, bool thousandths_cut) const {
    m->narrow_width = 10 * narrow_width_mm * zoom;
    // The cut comes before the symbol width is worked out, so that the width is a multiple of the
    // module width in use.
    if (thousandths_cut) m->narrow_width = thousandths(m->narrow_width);
    m->bar_height = units::trunc(10 * bar_height_mm * zoom);
    m->symbol_width = units::trunc(width_modules * m->narrow_width);
    m->readable_h_offset = units::trunc(10 * readable_h_offset_mm * zoom);
    m->readable_v_offset = units::trunc(10 * readable_v_offset_mm * zoom);
}

void CBarcode_PostNet::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    // One digit more for the check digit the controller appends.
    postal_metrics(zoom, 10 * (static_cast<int>(l->encodable_text.size()) + 1) + 3, &l->measures);
}

void CBarcode_PostNet::draw_marks(platform::CDC* dc, double, platform::CRect scroll, CViewServices& view) {
    CGlobal::guard(0xB30, [&] {
        // Handle numbers in the order of a walk around the box. Handle 5 is not on the edge, and
        // handle 1 comes twice to close the line.
        static constexpr int kOutline[9] = {1, 4, 7, 8, 9, 6, 3, 2, 1};
        auto points = platform::on_bad_alloc(0xE8000216u, [] { return std::vector<platform::CPoint>(9); });
        const platform::CPoint shift(scroll.left, scroll.top);
        // Marks are kept in unscrolled coordinates, so the scroll position is taken off each
        // point, and off the centre below.
        for (int i = 0; i < 9; ++i) points[i] = mark(kOutline[i]) - shift;
        CMark::draw_outline(dc, points.data(), 9, handle_color_flag);
        const platform::CPoint centre = rotation_center - shift;
        // Outline points 0, 2, 4, 6 are the corners, 1, 3, 5, 7 the edge middles.
        if (view.edit_mode() == 1) {
            CMark::draw_round_mark(dc, centre.x, centre.y, 4, handle_color_flag);
            for (int i : {0, 2, 4, 6}) CMark::draw_round_mark(dc, points[i].x, points[i].y, 0, handle_color_flag);
            for (int i : {1, 3, 5, 7}) CMark::draw_square_mark(dc, points[i].x, points[i].y, 1, handle_color_flag);
        } else {
            CMark::draw_square_mark(dc, centre.x, centre.y, 3, handle_color_flag);
            // With corner_lock at 1 the corners get the same mark style as the edge middles.
            const int corner_style = corner_lock == 1 ? 1 : 0;
            // Stops at 8 because the ninth point repeats the first.
            for (int i = 0; i < 8; ++i)
                CMark::draw_square_mark(dc, points[i].x, points[i].y, i % 2 == 0 ? corner_style : 1, handle_color_flag);
        }
    });
}

} // namespace zelmark
