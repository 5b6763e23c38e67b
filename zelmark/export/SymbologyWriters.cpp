// The symbology controllers' base share of the printer-command export.
#include "platform/gdi/CSize.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"
#include "zelmark/model/CText.h"

namespace zelmark {

using platform::CPoint;

int CCtrlBarcodeBase::create_field_format(CDrawBase*, FieldFormats*) { return 0; }

int CCtrlBarcodeBase::fill_field_format(CDrawBase*, CBarcodeFieldFormatBase*, int, int, int, int, double) { return 0; }

int CCtrlBarcodeBase::layout_for_export(platform::CDC* dc, int dpi, CBarcodeBase* o, CPoint* out, double zoom,
                                        CText* text) {
    platform::CSize measured;
    text->measure_text(dc, dpi, &measured);
    const int W = o->text_width, H = o->text_height;
    const int dx = (W - measured.cx) / 4, dy = (H - measured.cy) / 4, half = W / 2;
    const bool over = o->readable_position != 0;
    const int align = o->readable_align;
    if (align < 0 || align > 2) return 0;
    // Handles 7, 9, 8 under the bars (left, right, centre), 1, 3, 2 over them.
    static const int kHandles[2][3] = {{7, 9, 8}, {1, 3, 2}};
    CHandleLayout l{};
    if (o->layout_at_handle(kHandles[over][align], zoom, &l, 0) != 0) return 0;
    const int tx = l.text.x, ty = l.text.y;
    const int r = o->rotation_degrees;
    const int col = r == 0 ? 0 : r == 90 ? 1 : r == 180 ? 2 : r == 270 ? 3 : -1;
    if (col < 0) return 0;
    // Rows: under left, under centre, under right, over left, over centre, over right.
    const CPoint table[6][4] = {
        {{tx + half, ty + dy}, {tx + 2 * dy, ty - half}, {tx - half, ty}, {tx, ty + half}},
        {{tx + dx, ty}, {tx + 2 * dy, ty}, {tx, ty}, {tx, ty}},
        {{tx - half + dx, ty}, {tx, ty + half}, {tx + half, ty + 2 * dy}, {tx + dy, ty - half}},
        {{tx + half, ty - H}, {tx - H, ty - half}, {tx - half, ty + H}, {tx + H, ty + half}},
        {{tx, ty - H}, {tx - H, ty + dx}, {tx, ty + H}, {tx + H + dy, ty}},
        {{tx - half, ty - H}, {tx - H, ty + half}, {tx + half, ty + H}, {tx + H, ty - half}},
    };
    const int row = (over ? 3 : 0) + (align == 0 ? 0 : align == 2 ? 1 : 2);
    *out = table[row][col];
    return 0;
}

} // namespace zelmark
