/*
 * Checks the raw tables of a TrueType face and builds from them a smaller font file with only the
 * outlines asked for. TrueTypeFace::read is the gate: it refuses a face whose offsets, counts or
 * composite records do not fit, and the other methods rely on the loca_ offsets and counts it
 * stored. subset asks closure for the glyph ids, rebuilds glyf, loca and hmtx, patches copies of
 * head, hhea and maxp, then writes directory, tables and file checksum in that order. sfnt_tables
 * works apart from the class, splitting a whole font file into a map of tables by tag.
 */
#include "platform/pdf/TrueTypeSubset.h"

#include <algorithm>
#include <cmath>

namespace platform::pdf {

namespace {

// Big-endian reads that never go past the end: a read out of range gives 0 and marks the bytes
// damaged.
class FontBytes {
public:
    explicit FontBytes(std::string_view s) : s_(s) {}
    // Compares n with the bytes left instead of adding at + n, which could wrap for huge values;
    // the first test keeps the subtraction from wrapping.
    bool has(std::size_t at, std::size_t n) const { return at <= s_.size() && n <= s_.size() - at; }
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
    bool bad() const { return bad_; }
    std::size_t size() const { return s_.size(); }

private:
    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(s_[at]); }
    // The mark is never cleared, so a caller may read several fields and test bad() once
    // afterwards.
    std::uint16_t fail() {
        bad_ = true;
        return 0;
    }
    std::string_view s_;
    bool bad_ = false;
};

// Overwrites in place without a bounds check: the caller must know that at + 1 lies inside s.
void set_be16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
}
void set_be32(std::string& s, std::size_t at, std::uint32_t v) {
    set_be16(s, at, static_cast<std::uint16_t>(v >> 16));
    set_be16(s, at + 2, static_cast<std::uint16_t>(v));
}
void add_be16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v >> 8));
    s.push_back(static_cast<char>(v));
}
void add_be32(std::string& s, std::uint32_t v) {
    add_be16(s, static_cast<std::uint16_t>(v >> 16));
    add_be16(s, static_cast<std::uint16_t>(v));
}

// Sum of big-endian 32-bit words, wrapping at 32 bits. A short last word counts as if padded with
// zeros, so 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304, the same as for the padded
// table.
std::uint32_t table_checksum(std::string_view s) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < s.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < s.size() ? static_cast<std::uint8_t>(s[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

constexpr std::uint32_t kHeadMagic = 0x5F0F3CF5;
// The minimum sizes cover every fixed offset read from head, hhea and maxp, and those that subset
// patches in its copies.
constexpr std::size_t kHeadSize = 54, kHheaSize = 36, kMaxpSize = 6, kGlyphHeader = 10;
// Composite glyph flags.
constexpr std::uint16_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020, kXyScale = 0x0040,
                        kTwoByTwo = 0x0080;

// The component glyph ids of a composite glyph; none when its records run past its end.
std::optional<std::vector<std::uint16_t>> glyph_components(std::string_view glyph) {
    FontBytes b(glyph);
    std::vector<std::uint16_t> ids;
    std::size_t at = kGlyphHeader;
    for (;;) {
        const std::uint16_t flags = b.u16(at);
        ids.push_back(b.u16(at + 2));
        // Flags and glyph id take 4 bytes, the two arguments 4 or 2, then an optional scale. With
        // flags 0x0021 the record at 10 ends at 18 and another follows. Each turn moves on by at
        // least 6 bytes, so the loop ends.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale) at += 2;
        else if (flags & kXyScale) at += 4;
        else if (flags & kTwoByTwo) at += 8;
        // Arguments and scales are skipped, not read, so bad() alone would miss a last record
        // whose tail passes the end.
        if (b.bad() || at > glyph.size()) return std::nullopt;
        if (!(flags & kMoreComponents)) return ids;
    }
}

// A glyph's bytes hold its header and, for a simple glyph, its contour ends and instruction length;
// a composite's component records are whole and name glyphs of the face.
bool glyph_sound(std::string_view glyph, int glyph_count) {
    // Two equal loca offsets give an empty glyph, which is valid: a space has no outline.
    if (glyph.empty()) return true;
    FontBytes b(glyph);
    const std::int16_t contours = b.s16(0);
    if (b.bad() || glyph.size() < kGlyphHeader) return false;
    // Two bytes for each contour end and two for the instruction length: 2 contours need 6 bytes
    // after the header.
    if (contours >= 0) return b.has(kGlyphHeader, 2 * std::size_t(contours) + 2);
    const auto ids = glyph_components(glyph);
    // The id limit lets closure pass components straight to glyph_data, which indexes loca_
    // unchecked.
    return ids && std::all_of(ids->begin(), ids->end(), [&](std::uint16_t id) { return id < glyph_count; });
}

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
        // A record list cut short ends the search but keeps the best name found so far.
        if (b.bad()) break;
        if (name_id != 6 || !b.has(strings + offset, length)) continue;
        // Windows and Unicode names are UTF-16 BE, Macintosh names single bytes.
        const bool wide = platform == 0 || platform == 3;
        // Windows beats Macintosh beats Unicode. Other platforms rank 0 and never pass the next
        // test, and of equal ranks the first usable record wins.
        const int rank = platform == 3 ? 3 : platform == 1 ? 2 : platform == 0 ? 1 : 0;
        if (rank <= best_rank) continue;
        std::string name;
        const std::string_view raw = table.substr(strings + offset, length);
        // For UTF-16 k walks the low bytes and k - 1 is the high byte: 00 41 gives "A", while a
        // character with a nonzero high byte is dropped.
        for (std::size_t k = wide ? 1 : 0; k < raw.size(); k += wide ? 2 : 1) {
            const char c = raw[k];
            if (wide && raw[k - 1] != 0) continue;
            if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
                name.push_back(c);
        }
        // Leaves best_rank alone, so a record of lower rank can still supply the name.
        if (name.empty()) continue;
        best = name.substr(0, 63);
        best_rank = rank;
    }
    return best;
}

} // namespace

std::optional<TrueTypeFace> TrueTypeFace::read(const TableGetter& tables) {
    TrueTypeFace f;
    f.head_ = tables("head");
    f.hhea_ = tables("hhea");
    f.maxp_ = tables("maxp");
    f.hmtx_ = tables("hmtx");
    f.glyf_ = tables("glyf");
    const std::string loca = tables("loca");
    // These sizes must hold before the fixed offsets below are read, because bad() is not asked
    // for head, hhea and maxp.
    if (f.head_.size() < kHeadSize || f.hhea_.size() < kHheaSize || f.maxp_.size() < kMaxpSize || f.glyf_.empty() ||
        loca.empty())
        return std::nullopt;

    FontBytes head(f.head_), hhea(f.hhea_), maxp(f.maxp_), hmtx(f.hmtx_), lb(loca);
    f.units_per_em_ = head.u16(18);
    const std::int16_t loca_format = head.s16(50);
    if (head.u32(12) != kHeadMagic || f.units_per_em_ < 16 || f.units_per_em_ > 16384 ||
        (loca_format != 0 && loca_format != 1))
        return std::nullopt;
    f.glyph_count_ = maxp.u16(4);
    // A metric count above the glyph count is cut down to it; at least 1 must remain, since
    // advance falls back on the last metric.
    f.metric_count_ = std::min<int>(hhea.u16(34), f.glyph_count_);
    if (f.glyph_count_ < 1 || f.metric_count_ < 1 || !hmtx.has(0, 4 * std::size_t(f.metric_count_)))
        return std::nullopt;

    // Offsets ascend and stay inside 'glyf'; every glyph is whole.
    f.loca_.resize(std::size_t(f.glyph_count_) + 1);
    for (std::size_t i = 0; i <= std::size_t(f.glyph_count_); ++i) {
        // The short format stores half offsets, so a stored 50 means byte 100. Ascending order
        // keeps the length subtraction in glyph_data from wrapping.
        f.loca_[i] = loca_format == 0 ? std::uint32_t(lb.u16(2 * i)) * 2 : lb.u32(4 * i);
        if (lb.bad() || f.loca_[i] > f.glyf_.size() || (i > 0 && f.loca_[i] < f.loca_[i - 1])) return std::nullopt;
    }
    // Needs loca_ complete, as glyph_data reads the offset after the glyph's own.
    for (int g = 0; g < f.glyph_count_; ++g)
        if (!glyph_sound(f.glyph_data(static_cast<std::uint16_t>(g)), f.glyph_count_)) return std::nullopt;

    // Licence: "restricted" alone, or bitmaps only, forbids embedding.
    const std::string os2 = tables("OS/2");
    // Without OS/2 the defaults stand: subsetting allowed, weight 400, no serif.
    if (!os2.empty()) {
        FontBytes b(os2);
        const std::uint16_t fs_type = b.u16(8);
        if (b.bad()) return std::nullopt;
        // The mask isolates three permission bits: 0x0002 alone is refused, while 0x0006 passes
        // because a milder permission is set too. Bit 0x0200 refuses whatever the others say.
        if ((fs_type & 0x000E) == 0x0002 || (fs_type & 0x0200)) return std::nullopt;
        f.subsetting_allowed_ = !(fs_type & 0x0100);
        f.weight_class_ = b.u16(4);
        if (b.has(30, 2)) {
            const int family_class = b.u16(30) >> 8;
            f.serif_ = (family_class >= 1 && family_class <= 5) || family_class == 7;
        }
        // Only version 2 and later have this field. A negative height becomes 0, which the
        // fallback to the ascent below then replaces.
        if (b.u16(0) >= 2 && b.has(88, 2)) f.cap_height_ = std::max<int>(0, b.s16(88));
    }

    f.bbox_ = {head.s16(36), head.s16(38), head.s16(40), head.s16(42)};
    f.italic_ = head.u16(44) & 2;
    f.ascent_ = hhea.s16(4);
    f.descent_ = hhea.s16(6);
    if (f.cap_height_ == 0) f.cap_height_ = f.ascent_;
    const std::string post = tables("post");
    if (post.size() >= 16) {
        FontBytes b(post);
        // Signed 16.16 fixed point: 0xFFF00000 becomes -1048576, and divided by 65536 gives -16.
        // Without the signed cast it would be a large positive angle.
        f.italic_angle_ = static_cast<std::int32_t>(b.u32(4)) / 65536.0;
        f.fixed_pitch_ = b.u32(12) != 0;
    }
    if (f.italic_angle_ != 0) f.italic_ = true;
    f.postscript_name_ = read_postscript_name(tables("name"));
    f.cvt_ = tables("cvt ");
    f.fpgm_ = tables("fpgm");
    f.prep_ = tables("prep");
    return f;
}

int TrueTypeFace::advance(std::uint32_t glyph) const {
    if (glyph >= std::uint32_t(glyph_count_)) return 0;
    // Glyphs past the long metrics share the last advance, so in a face with one metric every
    // glyph reads entry 0.
    const std::size_t metric = std::min<std::size_t>(glyph, std::size_t(metric_count_) - 1);
    FontBytes b(hmtx_);
    return b.u16(4 * metric);
}

// The glyph must be below glyph_count_. The view points into glyf_ and is valid only as long as
// that string is.
std::string_view TrueTypeFace::glyph_data(std::uint16_t glyph) const {
    return std::string_view(glyf_).substr(loca_[glyph], loca_[glyph + 1u] - loca_[glyph]);
}

std::set<std::uint16_t> TrueTypeFace::closure(const std::set<std::uint32_t>& glyphs) const {
    std::set<std::uint16_t> kept;
    // Glyph 0 is always kept, so the result is never empty and subset may take its last element.
    std::vector<std::uint16_t> todo{0};
    for (std::uint32_t g : glyphs)
        if (g < std::uint32_t(glyph_count_)) todo.push_back(static_cast<std::uint16_t>(g));
    while (!todo.empty()) {
        const std::uint16_t g = todo.back();
        todo.pop_back();
        // The insertion is also the visited test, so composites that name each other do not loop
        // forever.
        if (!kept.insert(g).second) continue;
        const std::string_view data = glyph_data(g);
        if (data.size() < kGlyphHeader || FontBytes(data).s16(0) >= 0) continue;
        // Components were checked when the face was read.
        for (std::uint16_t c : glyph_components(data).value_or(std::vector<std::uint16_t>{}))
            if (!kept.contains(c)) todo.push_back(c);
    }
    return kept;
}

std::string TrueTypeFace::subset(const std::set<std::uint32_t>& glyphs) const {
    std::set<std::uint16_t> kept;
    if (subsetting_allowed_) {
        kept = closure(glyphs);
    } else {
        for (int g = 0; g < glyph_count_; ++g) kept.insert(static_cast<std::uint16_t>(g));
    }
    // Ids stay as they were, so keeping {0, 5, 40} gives 41 entries, most of them empty. The count
    // came from 16 bits, so the highest id plus 1 still fits.
    const std::uint16_t count = static_cast<std::uint16_t>(*kept.rbegin() + 1);

    std::string glyf;
    std::vector<std::uint32_t> offsets;
    std::string hmtx;
    FontBytes metrics(hmtx_);
    for (std::uint16_t g = 0; g < count; ++g) {
        // A dropped id adds no bytes, so its offset equals the next one and readers see an empty
        // glyph.
        offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
        if (kept.contains(g)) {
            glyf.append(glyph_data(g));
            glyf.resize((glyf.size() + 3) & ~std::size_t(3), '\0');
            // Left side bearings past the long metrics follow them; a short table gives 0.
            const std::size_t lsb_at =
                g < metric_count_ ? 4 * std::size_t(g) + 2 : 4 * std::size_t(metric_count_) + 2 * (g - metric_count_);
            // Every id gets a full 4-byte metric, which is why hhea's metric count is set to count
            // below.
            add_be16(hmtx, static_cast<std::uint16_t>(advance(g)));
            add_be16(hmtx, metrics.has(lsb_at, 2) ? metrics.u16(lsb_at) : 0);
        } else {
            add_be32(hmtx, 0);
        }
    }
    // Taken before the filler bytes are added, so these belong to no glyph.
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    // Every glyph kept may be empty: the table still has bytes, as readers want it present.
    if (glyf.empty()) glyf.assign(4, '\0');
    // 0x1FFFE is 2 * 65535, the largest offset that halves fit into 16 bits. Halving loses
    // nothing, as glyphs are padded to 4 bytes.
    const bool long_loca = glyf.size() > 0x1FFFE;
    std::string loca;
    for (std::uint32_t o : offsets) {
        if (long_loca) add_be32(loca, o);
        else add_be16(loca, static_cast<std::uint16_t>(o / 2));
    }

    std::string head = head_, hhea = hhea_, maxp = maxp_;
    // Must be 0 before the directory is written, since head's own checksum and the file's sum are
    // both taken with it so.
    set_be32(head, 8, 0); // checkSumAdjustment, set once the file is whole
    set_be16(head, 50, long_loca ? 1 : 0);
    set_be16(hhea, 34, count);
    set_be16(maxp, 4, count);

    // The map sorts by tag, the order the directory needs, and gives both loops below the same
    // sequence.
    std::map<std::string, const std::string*> tables{{"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                                                     {"loca", &loca}, {"glyf", &glyf}, {"maxp", &maxp}};
    if (!cvt_.empty()) tables["cvt "] = &cvt_;
    if (!fpgm_.empty()) tables["fpgm"] = &fpgm_;
    if (!prep_.empty()) tables["prep"] = &prep_;

    const auto n = static_cast<std::uint16_t>(tables.size());
    // The largest power of two not above n, for the directory's search fields: 9 tables give power
    // 8 and log2 3, written as 128, 3 and 16.
    std::uint16_t power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    std::string file;
    add_be32(file, 0x00010000);
    add_be16(file, n);
    add_be16(file, static_cast<std::uint16_t>(power * 16));
    add_be16(file, log2);
    add_be16(file, static_cast<std::uint16_t>(n * 16 - power * 16));
    std::size_t offset = 12 + 16 * std::size_t(n);
    std::size_t head_at = 0;
    for (const auto& [tag, data] : tables) {
        file.append(tag);
        add_be32(file, table_checksum(*data));
        add_be32(file, static_cast<std::uint32_t>(offset));
        // The length is written unpadded while the offset advances by the padded size; the padding
        // in the next loop must match.
        add_be32(file, static_cast<std::uint32_t>(data->size()));
        if (tag == "head") head_at = offset;
        offset += (data->size() + 3) & ~std::size_t(3);
    }
    for (const auto& [tag, data] : tables) {
        file.append(*data);
        file.resize((file.size() + 3) & ~std::size_t(3), '\0');
    }
    // Makes the words of the finished file add up to 0xB1B0AFBA; unsigned wrapping is intended.
    set_be32(file, head_at + 8, 0xB1B0AFBA - table_checksum(file));
    return file;
}

std::optional<std::map<std::string, std::string>> sfnt_tables(std::string_view file) {
    FontBytes b(file);
    std::size_t dir = 0;
    // A collection lists the offsets of its faces from byte 12, and the first is taken. A plain
    // file has its directory at 0.
    if (file.substr(0, 4) == "ttcf") {
        if (b.u32(8) == 0) return std::nullopt;
        dir = b.u32(12);
    }
    const std::uint16_t count = b.u16(dir + 4);
    if (b.bad()) return std::nullopt;
    std::map<std::string, std::string> tables;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = dir + 12 + 16 * i;
        // Table offsets count from the start of the file, also in a collection, so dir is not
        // added.
        const std::size_t offset = b.u32(rec + 8), length = b.u32(rec + 12);
        if (b.bad() || !b.has(offset, length)) return std::nullopt;
        // Of two records with the same tag the first is kept.
        tables.emplace(std::string(file.substr(rec, 4)), std::string(file.substr(offset, length)));
    }
    return tables;
}

} // namespace platform::pdf
