#include "platform/pdf/PdfFont.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pdf/FontFace.h"
#include "platform/pdf/Type0Font.h"

namespace platform::pdf {

struct PdfFont::Data {
    QRawFont raw;
    std::optional<FontFace> face;
    std::map<std::uint32_t, std::u16string> used;
};

PdfFont::PdfFont(const QRawFont& font) : d(std::make_unique<Data>()) {
    if (!font.isValid()) return;
    d->raw = font;
    d->face = FontFace::read(tables());
}

PdfFont::~PdfFont() = default;

TableGetter PdfFont::tables() const {
    return [raw = d->raw](std::string_view tag) { return raw.fontTable(std::string(tag).c_str()); };
}

bool PdfFont::embeddable() const { return d->face.has_value(); }

bool PdfFont::use(quint32 glyph, const QString& text) {
    std::u16string& known = d->used[glyph];
    const std::u16string_view asked(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    if (known.empty()) known.assign(asked);
    return asked.empty() || known == asked;
}

bool PdfFont::write(ObjectSink& out, int number) const {
    return d->face && write_type0_font(*d->face, tables(), d->used, out, number);
}

} // namespace platform::pdf
