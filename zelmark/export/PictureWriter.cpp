// The picture writer: every picture goes into the label picture.
#include "zelmark/export/ElementWriters.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark::writers {

// Paints every undeleted, printable image into the export device context at the given offset and
// creates no field format, returning 1 only when the guard fails.
int build_pictures(const WriterContext& w, int, int, int offset_x, int offset_y, int, int, int* picture_count) {
    platform::CDC* dc = w.draw.dc;
    const int dpi = w.draw.dpi;
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    const bool done = CGlobal::guard(0x212, [&] {
        for (const auto& image : doc->image_array.list) {
            if (!image || image->deleted || !image->printable) continue;
            paint_for_export(dc, image.get(), platform::CPoint(offset_x, offset_y), dpi);
            // A flag and not a tally: three images still give 1, and it is set only after a paint
            // has returned.
            if (picture_count) *picture_count = 1;
        }
    });
    return done ? 0 : 1;
}

} // namespace zelmark::writers
