/*
 * Gives each distinct text a 16-bit code and writes a font in which those codes show one and the
 * same box glyph, with a map back to the texts. The font program is assembled table by table in
 * memory and joined by HarfBuzz. Texts are to be given their codes before write(), which covers
 * only the codes handed out so far.
 */
#include "platform/pdf/TextLayerFont.h"

#include <hb.h>

#include <initializer_list>

#include "platform/pdf/Type0Font.h"

namespace platform::pdf {

namespace {

// Big-endian fields of a font table, 16 and 32 bits each.
std::string fields16(std::initializer_list<int> values) {
    // Negative values come out in two's complement: -200 is written as FF 38.
    std::string s;
    for (int v : values) {
        s += static_cast<char>((v >> 8) & 0xFF);
        s += static_cast<char>(v & 0xFF);
    }
    return s;
}
std::string field32(std::uint32_t v) { return fields16({int(v >> 16), int(v & 0xFFFF)}); }

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

} // namespace

std::string glyphless_font_program() {
    constexpr int kEm = 1000, kAscent = 800, kDescent = -200;
    const std::string head = field32(0x00010000) + field32(0x00010000) + field32(0) + field32(0x5F0F3CF5) +
                             fields16({0x000B, kEm}) + std::string(16, '\0') + // created, modified
                             // box, style, smallest size, direction, short 'loca'
                             fields16({0, kDescent, kEm, kAscent, 0, 8, 2, 0, 0});
    const std::string hhea = field32(0x00010000) + fields16({kAscent, kDescent, 0, kEm, 0, 0, kEm, 1, 0, 0}) +
                             fields16({0, 0, 0, 0, 0, 2}); // reserved, metric format, 2 metrics
    const std::string maxp = field32(0x00010000) + fields16({2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string hmtx = fields16({kEm, 0, kEm, 0});
    // Glyph 0 is empty; glyph 1 a box over the em (readers leave out the characters of glyphs
    // without a box): four points on the curve, by their steps.
    const std::string loca = fields16({0, 0, 18});
    // The steps lead through (0, -200), (1000, -200), (1000, 800) and (0, 800). The two zero bytes
    // at the end pad 34 bytes to 36, a multiple of four.
    const std::string glyf = fields16({1, 0, kDescent, kEm, kAscent, 3, 0}) + std::string(4, '\x01') +
                             fields16({0, kEm, 0, -kEm, kDescent, 0, kAscent - kDescent, 0}) + std::string(2, '\0');
    // A character map of no characters: the end segment alone (the glyphs are named by id).
    const std::string cmap =
        fields16({0, 1, 3, 1}) + field32(12) + fields16({4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0});
    // Version 3 of 'post' carries no glyph names.
    const std::string post = field32(0x00030000) + field32(0) + fields16({-100, 50}) + std::string(20, '\0');
    const std::pair<const char*, const std::string*> tables[] = {{"head", &head}, {"hhea", &hhea}, {"maxp", &maxp},
                                                                 {"hmtx", &hmtx}, {"loca", &loca}, {"glyf", &glyf},
                                                                 {"cmap", &cmap}, {"post", &post}};
    hb_face_t* builder = hb_face_builder_create();
    for (const auto& [tag, bytes] : tables) {
        hb_blob_t* blob =
            hb_blob_create(bytes->data(), unsigned(bytes->size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        hb_face_builder_add_table(builder, HB_TAG(tag[0], tag[1], tag[2], tag[3]), blob);
        // The builder holds its own reference to the blob, so this one can go at once.
        hb_blob_destroy(blob);
    }
    hb_blob_t* file = hb_face_reference_blob(builder);
    unsigned length = 0;
    const char* data = hb_blob_get_data(file, &length);
    // Copied before the blob that owns the bytes is released; a blob without data gives an empty
    // program.
    std::string program = data ? std::string(data, length) : std::string();
    hb_blob_destroy(file);
    hb_face_destroy(builder);
    return program;
}

// Codes run from 1 to 65535 in order of first use and are never given back, so the map's size plus
// one is always free. The lookup precedes the check for room, so known texts keep their codes when
// no new one is left.
std::uint16_t TextLayerFont::code(const std::u16string& text) {
    if (text.empty()) return 0;
    if (const auto it = codes_.find(text); it != codes_.end()) return it->second;
    if (codes_.size() >= 0xFFFF) return 0;
    const auto code = static_cast<std::uint16_t>(codes_.size() + 1);
    codes_.emplace(text, code);
    texts_.emplace(code, text);
    return code;
}

void TextLayerFont::write(ObjectSink& out, int number) const {
    // The numbers are reserved up front because the dictionaries refer to objects written after
    // them.
    const int cid_font = out.reserve(), descriptor = out.reserve(), file = out.reserve(), gids = out.reserve(),
              to_unicode = out.reserve();
    out.put(number, "<< /Type /Font /Subtype /Type0 /BaseFont /TextLayer /Encoding /Identity-H /DescendantFonts [" +
                        ref(cid_font) + "] /ToUnicode " + ref(to_unicode) + " >>");
    out.put(cid_font, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /TextLayer /CIDSystemInfo << /Registry "
                      "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                          ref(descriptor) + " /DW 1000 /CIDToGIDMap " + ref(gids) + " >>");
    out.put(descriptor, "<< /Type /FontDescriptor /FontName /TextLayer /Flags 4 /FontBBox [0 -200 1000 800] "
                        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 " +
                            ref(file) + " >>");
    const std::string program = glyphless_font_program();
    // /Length1 is the size of the program before compression.
    out.put_stream(file, "/Length1 " + std::to_string(program.size()), program);
    // Every code (a CID) shows glyph 1, code 0 the .notdef glyph.
    const std::uint32_t last = texts_.empty() ? 0 : texts_.rbegin()->first;
    // Two bytes per code, high byte first: three texts give 8 bytes, 00 00 00 01 00 01 00 01.
    std::string map(2 * (std::size_t(last) + 1), '\0');
    for (std::size_t cid = 1; cid <= last; ++cid) map[2 * cid + 1] = 1;
    out.put_stream(gids, "", map);
    out.put_stream(to_unicode, "", to_unicode_cmap(texts_));
}

} // namespace platform::pdf
