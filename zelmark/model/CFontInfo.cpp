/*
 * Copies a font description and moves it to and from an archive, where the order of the fields is
 * the stored layout and loaded values are brought into range.
 */
#include "zelmark/model/CFontInfo.h"

#include "platform/text/Text.h"
#include "zelmark/model/LoadLimits.h"

namespace zelmark {

using platform::CObject;

IMPLEMENT_SERIAL(CFontInfo, CObject, 0x80000001u)

CFontInfo& CFontInfo::operator=(const CFontInfo& o) {
    if (this == &o) return *this;
    readable_paint = o.readable_paint;
    readable_setting = o.readable_setting;
    string_setting = o.string_setting;
    back_color = o.back_color;
    fore_color = o.fore_color;
    white_on_black = o.white_on_black;
    underline = o.underline;
    strike_out = o.strike_out;
    size = o.size;
    italic = o.italic;
    bold = o.bold;
    face_name = o.face_name;
    // char_width is copied but is not among the archived fields, so loading leaves it as it was.
    char_width = o.char_width;
    return *this;
}

void CFontInfo::Serialize(platform::CArchive& ar) {
    ar.fields(platform::record_head(RUNTIME_CLASS(CFontInfo), record_version), readable_paint, readable_setting,
              string_setting, back_color, fore_color, white_on_black, underline, strike_out, size, italic, bold,
              face_name);
    // A face longer than a LOGFONT holds is cut at a character boundary.
    if (ar.IsLoading()) {
        face_name = platform::text::cut_utf8(face_name, kMaxFaceBytes);
        // Runs only on loading and after the fields are read. Negative sizes down to the same
        // bound are accepted.
        limits::check(ar, size, -limits::kMaxPoints, limits::kMaxPoints);
    }
}

} // namespace zelmark
