#pragma once
#include <string>

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform {

// A logical font; the face is matched when the font is selected (unknown faces fall back to the
// system's substitute for them).
class ZMPLATFORM_EXPORT CFont : public CGdiObject {
public:
    Kind kind() const override { return Kind::Font; }

    bool CreateFontIndirect(const LOGFONT* lf);
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision, BYTE quality,
                    BYTE pitch_and_family, const std::string& face);
    // Size in tenths of a point at the screen's 96 dots per inch.
    bool CreatePointFont(int point_size_tenths, const std::string& face);
    bool GetLogFont(LOGFONT* lf) const;
};

} // namespace platform
