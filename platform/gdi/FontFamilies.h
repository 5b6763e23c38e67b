#pragma once
// The font families installed on the machine, as a font-family enumeration of a display or
// printer context gives them: name, whether the face is an outline (TrueType-like) face, its
// style names and the character sets of its scripts.
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"
#include <string>
#include <vector>

namespace platform {

struct FontFamily {
    std::string name;
    bool outline = true;             // scalable outline face; false: a bitmap (raster) face
    std::vector<std::string> styles; // "Regular", "Bold", "Italic", "Bold Italic"...
    std::vector<int> charsets;       // character sets of its scripts (ANSI_CHARSET...)
    std::vector<int> point_sizes;    // the sizes of a bitmap face, ascending; none for outlines
};

// The installed families in name order; read once per process.
ZMPLATFORM_EXPORT const std::vector<FontFamily>& installed_font_families();
// The installed family a font is drawn with: its face as the font matching resolves it (a face
// the machine lacks is drawn with its substitute).
ZMPLATFORM_EXPORT std::string drawn_family(const LOGFONT& font);
// The script name of a character set as a font enumeration reports it ("Western", "CHINESE_GB2312"...).
ZMPLATFORM_EXPORT std::string charset_script_name(int charset);

} // namespace platform
