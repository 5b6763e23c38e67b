// Font faces (TrueType and OpenType-CFF) as the PDF output embeds them. The first byte counts the
// glyphs shown (at most 15), each two bytes (low first); the rest is a font file or collection,
// whose tables HarfBuzz finds. A face that reads is written as a Type 0 font, the first glyph shown
// also under a code of its own standing for another text; its program must read again: a TrueType
// file with the same advances for the glyphs shown (under the numbers the font's encoding and
// CIDToGIDMap give them), a CFF table whose glyphs read. The rest is also read as a bare CFF table.
#include <hb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/pdf/FontFace.h"
#include "platform/pdf/Type0Font.h"

namespace {

using platform::pdf::FontFace;

// Keeps the font program written, drops the rest.
class ProgramSink : public platform::pdf::ObjectSink {
public:
    int reserve() override { return ++last_; }
    void put(int, std::string_view) override {}
    void put_stream(int, std::string_view dictionary, std::string_view data, bool) override {
        if (dictionary.find("/Length1") != std::string_view::npos) true_type = std::string(data);
        if (dictionary.find("/CIDFontType0C") != std::string_view::npos) cff = std::string(data);
        if (dictionary.find("/Type /CMap") != std::string_view::npos) encoding = std::string(data);
        // The ToUnicode map is text; the CIDToGIDMap two bytes a CID.
        if (dictionary.empty() && !data.starts_with("/CIDInit")) cid_to_gid = std::string(data);
    }
    // The CID of a code (a glyph id of the face): the encoding's, or the code (Identity-H).
    std::uint32_t cid(std::uint32_t code) const {
        if (encoding.empty()) return code;
        char hex[16];
        std::snprintf(hex, sizeof hex, "<%04X> ", unsigned(code & 0xFFFF));
        const std::size_t at = encoding.find(hex);
        return at == std::string::npos ? 0 : std::uint32_t(std::strtoul(encoding.c_str() + at + 7, nullptr, 10));
    }
    // The glyph of a CID in the TrueType program: the CIDToGIDMap's, or the CID (Identity).
    std::uint32_t gid(std::uint32_t cid) const {
        if (cid_to_gid.empty()) return cid;
        if (2 * std::size_t(cid) + 1 >= cid_to_gid.size()) __builtin_trap();
        return std::uint32_t(std::uint8_t(cid_to_gid[2 * cid])) << 8 | std::uint8_t(cid_to_gid[2 * cid + 1]);
    }
    std::string true_type, cff, encoding, cid_to_gid;

private:
    int last_ = 0;
};

struct HbFace {
    explicit HbFace(const std::string& file) {
        hb_blob_t* blob =
            hb_blob_create(file.data(), static_cast<unsigned>(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
    }
    ~HbFace() { hb_face_destroy(face); }
    HbFace(const HbFace&) = delete;
    HbFace& operator=(const HbFace&) = delete;

    platform::pdf::TableGetter tables() const {
        return [f = face](std::string_view tag) {
            hb_blob_t* blob = hb_face_reference_table(f, hb_tag_from_string(tag.data(), int(tag.size())));
            unsigned length = 0;
            const char* data = hb_blob_get_data(blob, &length);
            QByteArray bytes(data, qsizetype(length));
            hb_blob_destroy(blob);
            return bytes;
        };
    }
    int advance(hb_codepoint_t glyph) const {
        hb_font_t* font = hb_font_create(face);
        const int a = hb_font_get_glyph_h_advance(font, glyph);
        hb_font_destroy(font);
        return a;
    }
    hb_face_t* face;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int count = in.byte() % 16;
    std::map<std::uint32_t, std::u16string> used;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t g = in.byte() | std::uint32_t(in.byte()) << 8;
        // Texts of one character, of a surrogate pair, of several and none.
        static const std::u16string texts[] = {u"A", u"\U0001D400", u"ffi", u""};
        used.emplace(g, i < 4 ? texts[i] : std::u16string(1, char16_t(u'a' + i)));
    }
    const std::string file = in.rest();
    if (platform::pdf::read_cff_glyphs(file)) fuzz::note("a CFF table");

    const HbFace original(file);
    const auto face = FontFace::read(original.tables());
    if (!face) return 0;
    fuzz::note(face->outlines() == platform::pdf::Outlines::Cff ? "embeddable CFF" : "embeddable TrueType");

    // The first glyph shown again under the last code, past the face's glyphs.
    std::map<std::uint32_t, std::uint32_t> glyph_of_code;
    constexpr std::uint32_t kAlias = 0xFFFF;
    if (!used.empty() && face->glyph_count() < int(kAlias) && !used.contains(kAlias)) {
        for (const auto& [g, text] : used) glyph_of_code.emplace(g, g);
        glyph_of_code.emplace(kAlias, used.begin()->first);
        used.emplace(kAlias, u"B");
    }

    ProgramSink sink;
    if (!platform::pdf::write_type0_font(*face, original.tables(), used, sink, sink.reserve(), nullptr,
                                         glyph_of_code.empty() ? nullptr : &glyph_of_code))
        return 0;
    fuzz::note("written");
    if (face->outlines() == platform::pdf::Outlines::Cff) {
        const auto glyphs = platform::pdf::read_cff_glyphs(sink.cff);
        if (!glyphs || glyphs->cid_keyed != face->cid_keyed()) __builtin_trap();
        return 0;
    }
    const HbFace copy(sink.true_type);
    const auto copy_face = FontFace::read(copy.tables());
    if (!copy_face) __builtin_trap();
    // The glyphs shown are numbered anew in the program: the encoding gives their numbers.
    for (const auto& [code, text] : used) {
        const auto it = glyph_of_code.find(code);
        const std::uint32_t g = it == glyph_of_code.end() ? code : it->second;
        if (g < std::uint32_t(face->glyph_count()) && copy.advance(sink.gid(sink.cid(code))) != original.advance(g))
            __builtin_trap();
    }
    return 0;
}
