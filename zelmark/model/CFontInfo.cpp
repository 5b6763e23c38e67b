#include "zelmark/model/CFontInfo.h"

#include "platform/text/Text.h"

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
    char_width = o.char_width;
    return *this;
}

void CFontInfo::Serialize(platform::CArchive& ar) {
    if (ar.IsStoring()) {
        record_version = 1;
        ar.WriteClass(RUNTIME_CLASS(CFontInfo));
        ar << record_version << std::int32_t(readable_paint) << std::int32_t(readable_setting) << string_setting
           << back_color << fore_color << std::int32_t(white_on_black) << std::int32_t(underline)
           << std::int32_t(strike_out) << std::int32_t(size) << std::int32_t(italic) << std::int32_t(bold)
           << face_name;
    } else {
        ar.ReadClass(RUNTIME_CLASS(CFontInfo));
        std::uint32_t version = 0;
        ar >> version;
        if ((version & 0x0FFFFFFFu) != 1)
            throw platform::CArchiveException(platform::CArchiveException::badSchema, ar.GetFileName());
        record_version = version;
        std::int32_t v[2];
        ar >> v[0] >> v[1];
        readable_paint = v[0];
        readable_setting = v[1];
        ar >> string_setting >> back_color >> fore_color;
        std::int32_t f[6];
        for (auto& x : f) ar >> x;
        white_on_black = f[0];
        underline = f[1];
        strike_out = f[2];
        size = f[3];
        italic = f[4];
        bold = f[5];
        std::string face;
        ar >> face;
        // A face longer than a LOGFONT holds is cut at a character boundary.
        face_name = platform::text::cut_utf8(face, kMaxFaceBytes);
    }
}

} // namespace zelmark
