#pragma once
// A font face whose glyphs a document shows: written at the document's end as a Type 0 font
// holding the subset of glyphs shown, their widths and the text they stand for. The codes of its
// texts are the face's glyph ids.
#include <QRawFont>
#include <QString>
#include <memory>
#include <optional>

#include "platform/pdf/FontFace.h"
#include "platform/pdf/PdfObjects.h"
#include "zmplatform_export.h"

namespace platform::pdf {

class ZMPLATFORM_EXPORT PdfFont {
public:
    // Any size of the face will do: widths are taken in units of the em.
    explicit PdfFont(const QRawFont& font);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    // False when the face cannot be embedded (neither TrueType nor CFF outlines, damaged tables, or
    // a licence that forbids embedding): its texts are drawn as outlines instead, their characters
    // as hidden text. A Type 1 face is embedded through the OpenType-CFF file of the same family
    // and style, when one is installed.
    bool embeddable() const;
    // A colour face: its glyphs are colour pictures (CBDT, sbix) or layers of colour (COLR), which
    // only a rasteriser draws as the screen shows them.
    bool colour() const;
    // A glyph shown, with the characters it stands for (empty when unknown or given otherwise): the
    // code that shows it standing for them, two bytes in a content string. A glyph's code is its id
    // in the face; a glyph drawn for other characters as well (a parenthesis drawn mirrored for the
    // other one) has a code of its own for each of them, past the face's glyph ids. None when the
    // glyph has no glyph in the face embedded, or when it stands for other characters already in a
    // face of CFF outlines (whose program names each glyph by one CID) or no code is left.
    std::optional<quint32> use(quint32 glyph, QStringView text);
    // The glyph was drawn taking `em` of the em (more than the face's advance where hinting widened
    // it): readers are given at least that width, so that they see the glyphs of a word meet.
    void drawn_wide(quint32 glyph, double em);
    // Writes the font's objects, the Type 0 font as object `number` (reserved by the caller when
    // the face was first shown). False when nothing could be written.
    bool write(ObjectSink& out, int number) const;

private:
    TableGetter tables() const;
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace platform::pdf
