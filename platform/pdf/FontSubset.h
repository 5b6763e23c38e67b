#pragma once
// The font program a PDF document embeds for a face: HarfBuzz's subset of the glyphs it shows.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/pdf/FontFace.h"
#include "zmplatform_export.h"

struct hb_face_t;

namespace platform::pdf {

struct FontProgram {
    // TrueType outlines: the font file (FontFile2). CFF outlines: the bare 'CFF ' table (FontFile3
    // /CIDFontType0C).
    std::string data;
    // The subset of the glyphs shown, or every glyph of a face whose licence forbids subsetting.
    bool whole = false;
    // Each glyph id kept (the codes of the document's text are glyph ids of the face) with its CID
    // in the program and its advance in font units. The program numbers its glyphs anew, in the
    // order of their ids; the CID is that number, or the glyph's CID in a CID-keyed CFF program.
    struct Glyph {
        std::uint32_t cid = 0;
        int advance = 0;
    };
    std::map<std::uint32_t, Glyph> glyphs;
};

// The program of `face` (whose tables `tables` gives) holding glyph 0 and `glyphs` (by id, each
// with the UTF-16 text it stands for, empty when unknown; ids past the face's last are dropped),
// with what those need (a composite's components); none when HarfBuzz cannot subset the face.
// When `file` (the same face read from its font file) is given, HarfBuzz subsets it in place of a
// copy of the tables.
ZMPLATFORM_EXPORT std::optional<FontProgram> font_program(const FontFace& face, const TableGetter& tables,
                                                          const std::map<std::uint32_t, std::u16string>& glyphs,
                                                          hb_face_t* file = nullptr);

// Face `index` of the font file at `path`, the file mapped into memory: only the pages read take
// any; null when the file cannot be read.
ZMPLATFORM_EXPORT std::shared_ptr<hb_face_t> mapped_face(const std::string& path, unsigned index);
// The bytes of the table `tag` of `face`, not copied: valid while the face lives.
ZMPLATFORM_EXPORT QByteArray table_bytes(hb_face_t* face, std::string_view tag);

} // namespace platform::pdf
