#include "platform/pdf/PdfFont.h"

#include <map>
#include <optional>
#include <string>

#include "platform/pdf/TrueTypeSubset.h"
#include "platform/pdf/Type0Font.h"

namespace platform::pdf {

struct PdfFont::Data {
    std::optional<TrueTypeFace> face;
    std::map<std::uint32_t, std::u16string> used;
};

PdfFont::PdfFont(const QRawFont& font) : d(std::make_unique<Data>()) {
    if (!font.isValid()) return;
    d->face = TrueTypeFace::read([&font](std::string_view tag) {
        const QByteArray bytes = font.fontTable(std::string(tag).c_str());
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    });
}

PdfFont::~PdfFont() = default;

bool PdfFont::embeddable() const { return d->face.has_value(); }

bool PdfFont::use(quint32 glyph, const QString& text) {
    std::u16string& known = d->used[glyph];
    const std::u16string_view asked(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    if (known.empty()) known.assign(asked);
    return asked.empty() || known == asked;
}

bool PdfFont::write(ObjectSink& out, int number) const {
    if (!d->face) return false;
    write_type0_font(*d->face, d->used, out, number);
    return true;
}

} // namespace platform::pdf
