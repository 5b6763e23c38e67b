#include "platform/gdi/CFont.h"

#include "platform/gdi/GdiData.h"

namespace platform {

bool CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (lf == nullptr) return false;
    auto f = std::make_shared<gdi_detail::FontData>();
    f->lf = *lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    data_ = std::move(f);
    return true;
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision, BYTE quality,
                       BYTE pitch_and_family, const std::string& face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike_out;
    lf.lfCharSet = char_set;
    lf.lfOutPrecision = out_precision;
    lf.lfClipPrecision = clip_precision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitch_and_family;
    set_face_name(lf, face);
    return CreateFontIndirect(&lf);
}

bool CFont::CreatePointFont(int point_size_tenths, const std::string& face) {
    LOGFONT lf;
    lf.lfHeight = -((point_size_tenths * 96 + 360) / 720);
    set_face_name(lf, face);
    return CreateFontIndirect(&lf);
}

bool CFont::GetLogFont(LOGFONT* lf) const {
    if (!data_ || lf == nullptr) return false;
    *lf = static_cast<const gdi_detail::FontData&>(*data_).lf;
    return true;
}

} // namespace platform
