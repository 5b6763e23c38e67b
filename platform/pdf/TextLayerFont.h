#pragma once
// The font of a document's hidden text: the characters of glyphs that no embedded face shows (a
// colour face's glyphs drawn as pictures, a face drawn as outlines), drawn invisibly over them so
// that search, copy and screen readers find them. Its one glyph, only ever drawn invisibly, is a
// box over the em, an em wide; each code stands for one text.
#include <cstdint>
#include <map>
#include <string>

#include "platform/pdf/PdfObjects.h"
#include "zmplatform_export.h"

namespace platform::pdf {

class ZMPLATFORM_EXPORT TextLayerFont {
public:
    // The code of `text` (UTF-16), given one the first time it is asked for; 0 for an empty text
    // and once every code is taken.
    std::uint16_t code(const std::u16string& text);
    bool empty() const { return texts_.empty(); }
    // Writes the Type 0 font as object `number`.
    void write(ObjectSink& out, int number) const;

private:
    std::map<std::u16string, std::uint16_t> codes_;
    std::map<std::uint32_t, std::u16string> texts_; // by code
};

// The font program of the text layer: a TrueType face of two glyphs, an empty .notdef and the box
// the codes show, each 1000 units wide in an em of 1000.
ZMPLATFORM_EXPORT std::string glyphless_font_program();

} // namespace platform::pdf
