#include "platform/pdf/PdfFont.h"

namespace platform::pdf {

struct PdfFont::Data {
    QRawFont font;
};

PdfFont::PdfFont(const QRawFont& font) : d(std::make_unique<Data>()) { d->font = font; }
PdfFont::~PdfFont() = default;

bool PdfFont::embeddable() const { return false; }

void PdfFont::use(quint32 glyph, const QString& text) { (void)glyph, (void)text; }

bool PdfFont::write(ObjectSink& out, int number) const {
    (void)out, (void)number;
    return false;
}

} // namespace platform::pdf
