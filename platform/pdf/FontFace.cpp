#include "platform/pdf/FontFace.h"

#include <algorithm>

namespace platform::pdf {

namespace {

// Big-endian reads that never go past the end: a read out of range gives 0 and marks the bytes
// damaged.
class FontBytes {
public:
    explicit FontBytes(std::string_view s) : s_(s) {}
    bool has(std::size_t at, std::size_t n) const { return at <= s_.size() && n <= s_.size() - at; }
    std::uint8_t u8(std::size_t at) {
        if (!has(at, 1)) return static_cast<std::uint8_t>(fail());
        return byte(at);
    }
    std::uint16_t u16(std::size_t at) {
        if (!has(at, 2)) return fail();
        return static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
    }
    std::int16_t s16(std::size_t at) { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) {
        if (!has(at, 4)) return fail();
        return std::uint32_t(byte(at)) << 24 | std::uint32_t(byte(at + 1)) << 16 | std::uint32_t(byte(at + 2)) << 8 |
               byte(at + 3);
    }
    // An unsigned number of `size` (1..4) bytes.
    std::uint32_t un(std::size_t at, int size) {
        std::uint32_t v = 0;
        for (int i = 0; i < size; ++i) v = v << 8 | u8(at + std::size_t(i));
        return v;
    }
    bool bad() const { return bad_; }
    std::size_t size() const { return s_.size(); }

private:
    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(s_[at]); }
    std::uint16_t fail() {
        bad_ = true;
        return 0;
    }
    std::string_view s_;
    bool bad_ = false;
};

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

constexpr std::uint32_t kHeadMagic = 0x5F0F3CF5;
constexpr std::size_t kHeadSize = 54, kHheaSize = 36, kMaxpSize = 6;

// The PostScript name (name id 6) with only the characters a PDF name takes without escapes.
std::string read_postscript_name(std::string_view table) {
    FontBytes b(table);
    const std::uint16_t count = b.u16(2);
    const std::size_t strings = b.u16(4);
    if (b.bad()) return {};
    std::string best;
    int best_rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = 6 + 12 * i;
        const std::uint16_t platform = b.u16(rec), name_id = b.u16(rec + 6);
        const std::size_t length = b.u16(rec + 8), offset = b.u16(rec + 10);
        if (b.bad()) break;
        if (name_id != 6 || !b.has(strings + offset, length)) continue;
        // Windows and Unicode names are UTF-16 BE, Macintosh names single bytes.
        const bool wide = platform == 0 || platform == 3;
        const int rank = platform == 3 ? 3 : platform == 1 ? 2 : platform == 0 ? 1 : 0;
        if (rank <= best_rank) continue;
        std::string name;
        const std::string_view raw = table.substr(strings + offset, length);
        for (std::size_t k = wide ? 1 : 0; k < raw.size(); k += wide ? 2 : 1) {
            const char c = raw[k];
            if (wide && raw[k - 1] != 0) continue;
            if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
                name.push_back(c);
        }
        if (name.empty()) continue;
        best = name.substr(0, 63);
        best_rank = rank;
    }
    return best;
}

// An INDEX of a CFF table: its item count and where its items' data lie.
struct CffIndex {
    std::uint32_t count = 0;
    std::size_t offsets = 0, data = 0, end = 0; // data: the byte before the first item
    int offset_size = 0;
};

std::optional<CffIndex> read_index(FontBytes& b, std::size_t at) {
    CffIndex index;
    index.count = b.u16(at);
    if (b.bad()) return std::nullopt;
    if (index.count == 0) {
        index.end = at + 2;
        return index;
    }
    index.offset_size = b.u8(at + 2);
    if (b.bad() || index.offset_size < 1 || index.offset_size > 4) return std::nullopt;
    index.offsets = at + 3;
    index.data = index.offsets + (std::size_t(index.count) + 1) * std::size_t(index.offset_size) - 1;
    const std::uint32_t last =
        b.un(index.offsets + std::size_t(index.count) * std::size_t(index.offset_size), index.offset_size);
    if (b.bad() || last < 1 || !b.has(index.data, last)) return std::nullopt;
    index.end = index.data + last;
    return index;
}

// The bytes of item `i` of an index.
std::optional<std::pair<std::size_t, std::size_t>> index_item(FontBytes& b, const CffIndex& index, std::uint32_t i) {
    const std::size_t at = index.offsets + std::size_t(i) * std::size_t(index.offset_size);
    const std::uint32_t from = b.un(at, index.offset_size),
                        to = b.un(at + std::size_t(index.offset_size), index.offset_size);
    if (b.bad() || from < 1 || to < from || index.data + to > index.end) return std::nullopt;
    return std::make_pair(index.data + from, index.data + to);
}

} // namespace

std::optional<CffGlyphs> read_cff_glyphs(std::string_view cff) {
    FontBytes b(cff);
    if (b.u8(0) != 1) return std::nullopt;
    const std::size_t header_size = b.u8(2);
    const auto names = read_index(b, header_size);
    if (!names) return std::nullopt;
    const auto top_dicts = read_index(b, names->end);
    if (!top_dicts || top_dicts->count < 1) return std::nullopt;
    const auto top = index_item(b, *top_dicts, 0);
    if (!top) return std::nullopt;

    // The operands before each operator of the top dictionary; the first operator of a CID-keyed
    // table's is ROS (12 30).
    CffGlyphs glyphs;
    bool first = true;
    std::int64_t charset = 0, char_strings = -1;
    std::vector<std::int64_t> operands;
    for (std::size_t at = top->first; at < top->second;) {
        const int b0 = b.u8(at);
        if (b0 <= 21) {
            int op = b0;
            ++at;
            if (b0 == 12) op = 1200 + b.u8(at++);
            if (first) glyphs.cid_keyed = op == 1230;
            first = false;
            if (op == 15 && !operands.empty()) charset = operands.back();
            if (op == 17 && !operands.empty()) char_strings = operands.back();
            operands.clear();
        } else if (b0 == 28) {
            operands.push_back(b.s16(at + 1));
            at += 3;
        } else if (b0 == 29) {
            operands.push_back(static_cast<std::int32_t>(b.u32(at + 1)));
            at += 5;
        } else if (b0 == 30) {
            // A real number: nibbles up to one of 0xF.
            for (++at; at < top->second; ++at) {
                const int v = b.u8(at);
                if ((v & 0x0F) == 0x0F || (v & 0xF0) == 0xF0) break;
            }
            ++at;
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(b0 - 139);
            ++at;
        } else if (b0 >= 247 && b0 <= 250) {
            operands.push_back((b0 - 247) * 256 + b.u8(at + 1) + 108);
            at += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            operands.push_back(-(b0 - 251) * 256 - b.u8(at + 1) - 108);
            at += 2;
        } else {
            return std::nullopt;
        }
        if (b.bad() || operands.size() > 48) return std::nullopt;
    }
    if (char_strings <= 0 || std::size_t(char_strings) >= cff.size()) return std::nullopt;
    const auto strings = read_index(b, std::size_t(char_strings));
    if (!strings || strings->count < 1) return std::nullopt;
    glyphs.glyph_count = int(strings->count);
    if (!glyphs.cid_keyed) return glyphs;

    // The charset of a CID-keyed table names each glyph's CID (glyph 0 is CID 0).
    if (charset <= 2 || std::size_t(charset) >= cff.size()) return std::nullopt;
    const auto n = std::size_t(glyphs.glyph_count);
    glyphs.cids.reserve(n);
    glyphs.cids.push_back(0);
    const int format = b.u8(std::size_t(charset));
    std::size_t at = std::size_t(charset) + 1;
    while (glyphs.cids.size() < n) {
        if (format == 0) {
            glyphs.cids.push_back(b.u16(at));
            at += 2;
        } else if (format == 1 || format == 2) {
            const std::uint32_t first_cid = b.u16(at);
            const std::uint32_t left = format == 1 ? b.u8(at + 2) : b.u16(at + 2);
            at += format == 1 ? 3 : 4;
            for (std::uint32_t k = 0; k <= left && glyphs.cids.size() < n; ++k)
                glyphs.cids.push_back(static_cast<std::uint16_t>(first_cid + k));
        } else {
            return std::nullopt;
        }
        if (b.bad()) return std::nullopt;
    }
    return glyphs;
}

std::optional<FontFace> FontFace::read(const TableGetter& tables) {
    FontFace f;
    const QByteArray head_table = tables("head"), hhea_table = tables("hhea"), maxp_table = tables("maxp");
    const std::string_view head_bytes = view(head_table), hhea_bytes = view(hhea_table);
    if (head_bytes.size() < kHeadSize || hhea_bytes.size() < kHheaSize || maxp_table.size() < qsizetype(kMaxpSize) ||
        tables("hmtx").isEmpty())
        return std::nullopt;
    FontBytes head(head_bytes), hhea(hhea_bytes), maxp(view(maxp_table));
    f.units_per_em_ = head.u16(18);
    const std::int16_t loca_format = head.s16(50);
    if (head.u32(12) != kHeadMagic || f.units_per_em_ < 16 || f.units_per_em_ > 16384 || hhea.u16(0) != 1)
        return std::nullopt;
    // 'maxp' 0.5 (CFF) holds the glyph count alone, 1.0 (TrueType) 32 bytes.
    const std::uint32_t maxp_version = maxp.u32(0);
    f.glyph_count_ = maxp.u16(4);
    if (f.glyph_count_ < 1 || (maxp_version != 0x00005000 && maxp_version != 0x00010000) ||
        (maxp_version == 0x00010000 && maxp_table.size() < 32))
        return std::nullopt;

    // TrueType outlines: a 'loca' entry for every glyph and its end. CFF outlines: a table that
    // reads, with its glyphs.
    const QByteArray loca = tables("loca");
    if (!loca.isEmpty()) {
        const std::size_t entry = loca_format == 0 ? 2 : loca_format == 1 ? 4 : 0;
        if (entry == 0 || std::size_t(loca.size()) < entry * (std::size_t(f.glyph_count_) + 1) ||
            tables("glyf").isEmpty())
            return std::nullopt;
        f.outlines_ = Outlines::TrueType;
    } else {
        const QByteArray cff = tables("CFF ");
        const auto glyphs = read_cff_glyphs(view(cff));
        if (!glyphs) return std::nullopt;
        f.outlines_ = Outlines::Cff;
        f.cid_keyed_ = glyphs->cid_keyed;
    }

    // Licence: "restricted" alone, or bitmaps only, forbids embedding.
    const QByteArray os2 = tables("OS/2");
    if (!os2.isEmpty()) {
        FontBytes b(view(os2));
        const std::uint16_t fs_type = b.u16(8);
        if (b.bad()) return std::nullopt;
        if ((fs_type & 0x000E) == 0x0002 || (fs_type & 0x0200)) return std::nullopt;
        f.subsetting_allowed_ = !(fs_type & 0x0100);
        f.weight_class_ = b.u16(4);
        if (b.has(30, 2)) {
            const int family_class = b.u16(30) >> 8;
            f.serif_ = (family_class >= 1 && family_class <= 5) || family_class == 7;
        }
        if (b.u16(0) >= 2 && b.has(88, 2)) f.cap_height_ = std::max<int>(0, b.s16(88));
    }

    f.bbox_ = {head.s16(36), head.s16(38), head.s16(40), head.s16(42)};
    f.italic_ = head.u16(44) & 2;
    f.ascent_ = hhea.s16(4);
    f.descent_ = hhea.s16(6);
    if (f.cap_height_ == 0) f.cap_height_ = f.ascent_;
    const QByteArray post = tables("post");
    if (post.size() >= 16) {
        FontBytes b(view(post));
        f.italic_angle_ = static_cast<std::int32_t>(b.u32(4)) / 65536.0;
        f.fixed_pitch_ = b.u32(12) != 0;
    }
    if (f.italic_angle_ != 0) f.italic_ = true;
    f.postscript_name_ = read_postscript_name(view(tables("name")));
    return f;
}

} // namespace platform::pdf
