#pragma once
// The PDF objects of an embedded TrueType face: a Type 0 font over one CIDFontType2 font whose
// CIDs are the face's glyph ids, its descriptor, the subset file and the ToUnicode map.
#include <cstdint>
#include <map>
#include <string>

#include "platform/pdf/PdfObjects.h"
#include "platform/pdf/TrueTypeSubset.h"
#include "zmplatform_export.h"

namespace platform::pdf {

// Writes the objects of `face` showing the glyphs `used` (each with the UTF-16 text it stands
// for, empty when unknown), the Type 0 font as object `number`. Glyph ids past the face's last
// are left out.
ZMPLATFORM_EXPORT void write_type0_font(const TrueTypeFace& face, const std::map<std::uint32_t, std::u16string>& used,
                                        ObjectSink& out, int number);

// The ToUnicode CMap of `used`: glyph ids to UTF-16 (surrogate pairs outside the BMP).
ZMPLATFORM_EXPORT std::string to_unicode_cmap(const std::map<std::uint32_t, std::u16string>& used);

} // namespace platform::pdf
