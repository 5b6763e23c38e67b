/*
 * Produces the separate readable line of a barcode, either as a printer text record or as text
 * drawn into the label bitmap. Both paths first move the readable address fields to the related
 * barcode's start position, then take the text from readable_data, which routes the print data
 * through the barcode's own readable form and template. The address fields and PrintData are
 * members that each call overwrites, so they hold the values of the last label handled.
 */
#include "printalk/CBarcodeText.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiDefs.h"
#include "platform/text/Text.h"
#include "printalk/AnsiText.h"
#include "printalk/CBarcode.h"
#include "printalk/CGlobal.h"
#include "printalk/PrinterNumbers.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcodeText, CText)

CBarcodeText::~CBarcodeText() = default;

// Stores the composed text in PrintData as a side effect. With an empty SubType, or when no
// related barcode is found, the converted text is returned without the template. A relation to
// something that is not a barcode throws.
std::string CBarcodeText::readable_data(const ObjectList& objects) {
    PrintData = print_text(objects);
    std::string data = to_ansi(PrintData);
    if (SubType.empty()) return data;
    if (related_is_not_barcode(objects)) platform::throw_code(0xE400036Au);
    if (CBarcode* b = related_barcode(objects)) {
        std::string readable;
        b->get_readable_text(data, &readable, objects);
        return apply_template(readable, b->ReadableTemplate);
    }
    return data;
}

// Returns 0 with the record in `out`, or 1 with `out` empty.
int CBarcodeText::build_record(std::string& out, const ObjectList& objects, int dpi, int width_mm, int height_mm) {
    const std::string rotation = RotationAngle;
    out.clear();
    const bool ok = CGlobal::guard("0000040B", [&] {
        // The record takes the angle without its "*" mark, so "1*" becomes "1". The member is
        // changed in place, which is why the saved copy is put back after the guard, on failure as
        // well; draw_into_bitmap still tests for "1*".
        RotationAngle.erase(std::remove(RotationAngle.begin(), RotationAngle.end(), '*'), RotationAngle.end());
        int v = 0;
        is_variable(&v, objects);
        if (v == 1 && !RelationBarcodeName.empty()) {
            if (CBarcode* b = related_barcode(objects)) {
                // The barcode's own address is the fallback: get_readable_start leaves it standing
                // when no readable position is known.
                ReadableRowAddress = b->RowAddress;
                ReadableColumnAddress = b->ColumnAddress;
                b->get_readable_start(&ReadableRowAddress, &ReadableColumnAddress, dpi, width_mm, height_mm);
            }
        }
        const std::string data = readable_data(objects);
        const zelmark::dpl::RecordHead head{RotationAngle,        FontName, Hexp, Vexp, FontSize, ReadableRowAddress,
                                            ReadableColumnAddress};
        out = zelmark::dpl::text_record(head, PrintDataPrefix, data);
    });
    RotationAngle = rotation;
    if (!ok) out.clear();
    return ok ? 0 : 1;
}

int CBarcodeText::draw_into_bitmap(platform::CDC* dc, int dpi, int width_mm, int height_mm, int direction,
                                   const ObjectList& objects) {
    if (!RelationBarcodeName.empty()) {
        if (CBarcode* b = related_barcode(objects)) {
            ReadableRowAddress = b->RowAddress;
            ReadableColumnAddress = b->ColumnAddress;
            b->get_readable_start(&ReadableRowAddress, &ReadableColumnAddress, dpi, width_mm, height_mm);
        }
    }
    // readable_data works in code-page bytes, so its result is converted back before drawing.
    const std::string text = from_ansi(readable_data(objects));
    int angle = RotationAngle == "1*" ? 0 : normal_degrees(platform::text::to_int(RotationAngle));
    int r = hundredths_to_dots(parse_digits(ReadableRowAddress), dpi);
    int c = hundredths_to_dots(parse_digits(ReadableColumnAddress), dpi);
    if (HasJudgeDirection.find('1') != std::string::npos) {
        // The turn works on label coordinates and may change the angle too, so it has to come
        // before the row is flipped for the bitmap.
        platform::CPoint p;
        turn_origin(direction, dpi, width_mm, height_mm, c, r, &p, &angle);
        c = p.x;
        r = p.y;
    }
    // Rows count up from the label's lower edge, bitmap lines down from the top. With 100 mm at
    // 200 dpi the height is about 787.4 dots, so r = 100 gives about 687.4 before clamping.
    const int y = clamp_dots(height_mm * 0.03937007874015748 * dpi - r);
    draw_text_at(dc, text, c, y, angle, dpi, platform::TA_LEFT | platform::TA_BOTTOM);
    return 0;
}

} // namespace printalk
