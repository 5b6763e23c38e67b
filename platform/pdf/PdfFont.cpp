#include "platform/pdf/PdfFont.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <QList>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/pdf/FontFace.h"
#include "platform/pdf/FontSubset.h"
#include "platform/pdf/Type0Font.h"

namespace platform::pdf {

namespace {

// Face `index` of the font file at `path`, mapped. The most recent files stay mapped while the
// process lives, as the font engine keeps its faces open: the pages of them that a document read
// are not read again into memory by the next one.
std::shared_ptr<hb_face_t> kept_face(const std::string& path, unsigned index) {
    static std::mutex mutex;
    static std::list<std::tuple<std::string, unsigned, std::shared_ptr<hb_face_t>>> kept;
    const std::lock_guard lock(mutex);
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (std::get<0>(*it) == path && std::get<1>(*it) == index) {
            kept.splice(kept.begin(), kept, it);
            return std::get<2>(*it);
        }
    auto face = mapped_face(path, index);
    if (!face) return nullptr;
    kept.emplace_front(path, index, face);
    if (kept.size() > 16) kept.pop_back();
    return face;
}

// The face of `raw` read from its font file, which fontconfig lists under its family: the face of
// a file whose small tables are the face's own. Null when none is found. Its tables are not
// copied, where the font engine copies each table it gives (a CJK face's outlines are megabytes).
std::shared_ptr<hb_face_t> file_face(const QRawFont& raw) {
    // A font engine without a face (the boxes of a script no installed face has) has no names.
    if (raw.fontTable("head").isEmpty()) return nullptr;
    const QByteArray family = raw.familyName().toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = nullptr;
    if (pattern && objects &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData())))
        fonts = FcFontList(nullptr, pattern, objects);
    std::shared_ptr<hb_face_t> found;
    std::map<std::string, QByteArray> own;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        auto face = kept_face(reinterpret_cast<const char*>(file), static_cast<unsigned>(index & 0xFFFF));
        if (!face) continue;
        bool same = true;
        // Not 'post': with glyph names it can be as large as the outlines.
        for (const char* tag : {"head", "hhea", "maxp", "OS/2", "name", "cmap"}) {
            auto it = own.find(tag);
            if (it == own.end()) it = own.emplace(tag, raw.fontTable(tag)).first;
            if (table_bytes(face.get(), tag) != it->second) {
                same = false;
                break;
            }
        }
        if (same) found = std::move(face);
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

// The OpenType-CFF face of a Type 1 face `raw` (one without sfnt tables, as the URW set's .t1
// files): the face fontconfig lists under the same family and style in an OpenType-CFF file, whose
// glyphs are the same outlines under other ids. Each of `raw`'s glyphs that a character gives goes
// to the other face's glyph for that character; null when no such face is found, or one of the
// characters both map has another advance in it.
std::shared_ptr<hb_face_t> cff_face_of_type1(const QRawFont& raw, std::map<std::uint32_t, std::uint32_t>* glyphs) {
    // A font engine without a face (the boxes of a script no installed face has) has no style,
    // nor names to ask for.
    const QByteArray style = raw.styleName().toUtf8();
    if (style.isEmpty() || !raw.fontTable("head").isEmpty()) return nullptr;
    const QByteArray family = raw.familyName().toUtf8();
    if (family.isEmpty()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = nullptr;
    if (pattern && objects &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData())) &&
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData())))
        fonts = FcFontList(nullptr, pattern, objects);
    std::shared_ptr<hb_face_t> found;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::string_view(reinterpret_cast<const char*>(format)) != "CFF")
            continue;
        if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        auto face = kept_face(reinterpret_cast<const char*>(file), static_cast<unsigned>(index & 0xFFFF));
        if (!face || table_bytes(face.get(), "CFF ").isEmpty()) continue;
        hb_font_t* font = hb_font_create(face.get());
        hb_set_t* characters = hb_set_create();
        hb_face_collect_unicodes(face.get(), characters);
        const double scale = raw.pixelSize() / double(hb_face_get_upem(face.get()));
        std::map<std::uint32_t, std::uint32_t> map;
        bool same = true;
        for (hb_codepoint_t c = HB_SET_VALUE_INVALID; same && hb_set_next(characters, &c);) {
            hb_codepoint_t cff = 0;
            const char32_t ucs4[1] = {char32_t(c)};
            const QString text = QString::fromUcs4(ucs4, 1);
            quint32 type1 = 0;
            int n = 1;
            if (!hb_font_get_nominal_glyph(font, c, &cff) ||
                !raw.glyphIndexesForChars(text.constData(), int(text.size()), &type1, &n) || n != 1 || !type1)
                continue;
            const double advance =
                raw.advancesForGlyphIndexes(QList<quint32>{type1}, QRawFont::UseDesignMetrics).value(0).x();
            same = std::abs(advance - hb_font_get_glyph_h_advance(font, cff) * scale) <= 0.01 * raw.pixelSize();
            map.emplace(type1, cff);
        }
        hb_set_destroy(characters);
        hb_font_destroy(font);
        if (same && !map.empty()) {
            found = std::move(face);
            *glyphs = std::move(map);
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

} // namespace

struct PdfFont::Data {
    QRawFont raw;
    // The face read from its font file; null when the font engine gives its tables.
    std::shared_ptr<hb_face_t> file;
    std::optional<FontFace> face;
    std::map<std::uint32_t, std::u16string> used; // by code
    std::map<std::uint32_t, int> least_widths;    // thousandths of the em, by glyph
    // A Type 1 face's: the glyph of the face read from `file` for each of its glyphs.
    std::map<std::uint32_t, std::uint32_t> glyph_of_code;
    // The codes of glyphs that stand for other characters too: the glyph of each code, and the code
    // of each glyph and text. Taken from the last code down.
    std::map<std::uint32_t, std::uint32_t> glyph_of_alias;
    std::map<std::pair<std::uint32_t, std::u16string>, std::uint32_t> aliases;
    bool colour = false;
};

PdfFont::PdfFont(const QRawFont& font) : d(std::make_unique<Data>()) {
    if (!font.isValid()) return;
    d->raw = font;
    d->file = file_face(font);
    if (!d->file) d->file = cff_face_of_type1(font, &d->glyph_of_code);
    d->face = FontFace::read(tables());
    // The small location table of colour bitmaps stands for them ('CBDT' is megabytes).
    for (const char* tag : {"CBLC", "sbix", "COLR"})
        if (!(d->file ? table_bytes(d->file.get(), tag) : font.fontTable(tag)).isEmpty()) d->colour = true;
}

PdfFont::~PdfFont() = default;

TableGetter PdfFont::tables() const {
    if (d->file) return [file = d->file](std::string_view tag) { return table_bytes(file.get(), tag); };
    return [raw = d->raw](std::string_view tag) { return raw.fontTable(std::string(tag).c_str()); };
}

bool PdfFont::embeddable() const { return d->face.has_value(); }

bool PdfFont::colour() const { return d->colour; }

std::optional<quint32> PdfFont::use(quint32 glyph, QStringView text) {
    // A glyph of a Type 1 face that no character gives has no glyph in the face embedded.
    if (!d->glyph_of_code.empty() && !d->glyph_of_code.contains(glyph)) return std::nullopt;
    std::u16string& known = d->used[glyph];
    const std::u16string asked(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    if (known.empty()) known = asked;
    if (asked.empty() || known == asked) return glyph;
    // A CFF program names a glyph by one CID, by which readers read its text.
    if (!d->face || d->face->outlines() == Outlines::Cff) return std::nullopt;
    const auto key = std::make_pair(std::uint32_t(glyph), asked);
    if (const auto it = d->aliases.find(key); it != d->aliases.end()) return it->second;
    // Past every glyph id of the face (and every glyph of a Type 1 face).
    std::uint32_t last = std::uint32_t(std::max(d->face->glyph_count(), 1) - 1);
    if (!d->glyph_of_code.empty()) last = std::max(last, d->glyph_of_code.rbegin()->first);
    const std::uint32_t code = d->glyph_of_alias.empty() ? 0xFFFF : d->glyph_of_alias.begin()->first - 1;
    if (code <= last || code > 0xFFFF) return std::nullopt;
    d->glyph_of_alias.emplace(code, glyph);
    d->aliases.emplace(key, code);
    d->used.emplace(code, asked);
    return code;
}

void PdfFont::drawn_wide(quint32 glyph, double em) {
    // Rounded up, and a thousandth more: the glyph reaches its neighbour rather than ending short of it.
    const int width = int(std::ceil(em * 1000)) + 1;
    int& least = d->least_widths[glyph];
    least = std::max(least, width);
}

bool PdfFont::write(ObjectSink& out, int number) const {
    if (!d->face) return false;
    if (d->glyph_of_alias.empty())
        return write_type0_font(*d->face, tables(), d->used, out, number, d->file.get(),
                                d->glyph_of_code.empty() ? nullptr : &d->glyph_of_code, &d->least_widths);
    // The glyph of each code: a code is a glyph (or a Type 1 face's glyph), an alias the code of its glyph.
    std::map<std::uint32_t, std::uint32_t> glyph_of_code;
    std::map<std::uint32_t, int> least_widths = d->least_widths;
    for (const auto& [code, text] : d->used) {
        const auto alias = d->glyph_of_alias.find(code);
        const std::uint32_t glyph = alias == d->glyph_of_alias.end() ? code : alias->second;
        if (d->glyph_of_code.empty()) {
            glyph_of_code.emplace(code, glyph);
        } else if (const auto it = d->glyph_of_code.find(glyph); it != d->glyph_of_code.end()) {
            glyph_of_code.emplace(code, it->second);
        }
        if (const auto least = d->least_widths.find(glyph); least != d->least_widths.end())
            least_widths[code] = least->second;
    }
    return write_type0_font(*d->face, tables(), d->used, out, number, d->file.get(), &glyph_of_code, &least_widths);
}

} // namespace platform::pdf
