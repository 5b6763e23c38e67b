#pragma once
// The font program a PDF document embeds for a face: HarfBuzz's subset of the glyphs it shows.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/pdf/FontFace.h"
#include "zmplatform_export.h"

namespace platform::pdf {

struct FontProgram {
    // TrueType outlines: the font file (FontFile2). CFF outlines: the bare 'CFF ' table (FontFile3
    // /CIDFontType0C).
    std::string data;
    // The subset of the glyphs shown, or every glyph of a face whose licence forbids subsetting.
    bool whole = false;
    // Each glyph id kept (the codes of the document's text are glyph ids of the face) with its CID
    // in the program and its advance in font units. The CID is the glyph id unless the program is
    // CID-keyed CFF, whose glyphs are renumbered and keep their CIDs.
    struct Glyph {
        std::uint32_t cid = 0;
        int advance = 0;
    };
    std::map<std::uint32_t, Glyph> glyphs;
};

// The program of `face` (whose tables `tables` gives) holding glyph 0 and `glyphs` (ids past the
// face's last are dropped), with what those need (a composite's components); none when HarfBuzz
// cannot subset the face.
ZMPLATFORM_EXPORT std::optional<FontProgram> font_program(const FontFace& face, const TableGetter& tables,
                                                          const std::set<std::uint32_t>& glyphs);

} // namespace platform::pdf
