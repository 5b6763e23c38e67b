// TrueType faces as the PDF output embeds them. The first byte counts the glyphs shown (at most
// 15), each two bytes (low first); the rest is a TrueType file or collection. A face that reads is
// written as a Type 0 font; its subset file must read again, with the same advances for the
// glyphs shown.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/pdf/TrueTypeSubset.h"
#include "platform/pdf/Type0Font.h"

namespace {

using platform::pdf::TrueTypeFace;

class NullSink : public platform::pdf::ObjectSink {
public:
    int reserve() override { return ++last_; }
    void put(int, std::string_view body) override { bytes_ += body.size(); }
    void put_stream(int, std::string_view dictionary, std::string_view data, bool) override {
        bytes_ += dictionary.size() + data.size();
    }

private:
    int last_ = 0;
    std::size_t bytes_ = 0;
};

std::optional<TrueTypeFace> read_face(const std::string& file) {
    const auto tables = platform::pdf::sfnt_tables(file);
    if (!tables) return std::nullopt;
    return TrueTypeFace::read([&](std::string_view tag) {
        const auto it = tables->find(std::string(tag));
        return it == tables->end() ? std::string() : it->second;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int count = in.byte() % 16;
    std::set<std::uint32_t> glyphs;
    std::map<std::uint32_t, std::u16string> used;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t g = in.byte() | std::uint32_t(in.byte()) << 8;
        glyphs.insert(g);
        // Texts of one character, of a surrogate pair, of several and none.
        static const std::u16string texts[] = {u"A", u"\U0001D400", u"ffi", u""};
        used.emplace(g, i < 4 ? texts[i] : std::u16string(1, char16_t(u'a' + i)));
    }
    const auto face = read_face(in.rest());
    if (!face) return 0;
    fuzz::note("embeddable");

    NullSink sink;
    platform::pdf::write_type0_font(*face, used, sink, sink.reserve());

    const auto copy = read_face(face->subset(glyphs));
    if (!copy) __builtin_trap();
    for (std::uint32_t g : glyphs)
        if (g < std::uint32_t(face->glyph_count()) && copy->advance(g) != face->advance(g)) __builtin_trap();
    return 0;
}
