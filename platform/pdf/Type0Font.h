#pragma once
// The PDF objects of an embedded face: a Type 0 font whose codes are the face's glyph ids, over one
// CIDFont (CIDFontType2 for TrueType outlines, CIDFontType0 for CFF), its descriptor, the font
// program and the ToUnicode map.
#include <cstdint>
#include <map>
#include <string>

#include "platform/pdf/FontFace.h"
#include "platform/pdf/PdfObjects.h"
#include "zmplatform_export.h"

struct hb_face_t;

namespace platform::pdf {

// Writes the objects of `face` (whose tables `tables` gives) showing the codes `used` (each with
// the UTF-16 text it stands for, empty when unknown), the Type 0 font as object `number`. A code
// is a glyph id of the face, or the code of `glyph_of_code`, when given, that names a glyph of the
// face; other codes and glyph ids past the face's last are left out. Further codes of a glyph of
// TrueType outlines have CIDs of their own (readers read a code's text by its CID); those of CFF
// outlines share the glyph's. False, and nothing written, when the face's glyphs cannot be subset.
// `font_file`, when given, is the same face read from its font file (font_program). `least_widths`,
// when given, holds for codes the least width (in thousandths of the em) their glyphs are given,
// where they were drawn wider than the face's advance.
ZMPLATFORM_EXPORT bool write_type0_font(const FontFace& face, const TableGetter& tables,
                                        const std::map<std::uint32_t, std::u16string>& used, ObjectSink& out,
                                        int number, hb_face_t* font_file = nullptr,
                                        const std::map<std::uint32_t, std::uint32_t>* glyph_of_code = nullptr,
                                        const std::map<std::uint32_t, int>* least_widths = nullptr);

// The ToUnicode CMap of `used`: glyph ids to UTF-16 (surrogate pairs outside the BMP).
ZMPLATFORM_EXPORT std::string to_unicode_cmap(const std::map<std::uint32_t, std::u16string>& used);

} // namespace platform::pdf
