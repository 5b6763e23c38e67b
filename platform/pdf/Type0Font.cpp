/*
 * Writes the PDF objects that embed a font face, with the maps that lead from codes to glyphs,
 * widths and text. write_type0_font turns codes into glyphs, has font_program build the embedded
 * program, and gives every code a CID. From those CIDs follow the width array, the encoding and
 * the optional CIDToGIDMap, so they must be settled before any object is put. Object numbers are
 * reserved first because the dictionaries refer to one another. to_unicode_cmap and encoding_cmap
 * produce the two CMap texts and share the hex and block helpers.
 */
#include "platform/pdf/Type0Font.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "platform/pdf/FontSubset.h"

namespace platform::pdf {

namespace {

// Writes the low 16 bits only, so 0x41 becomes 0041; to_unicode_cmap skips larger ids beforehand.
std::string cmap_hex4(unsigned v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
}

// Works by UTF-16 unit, so a character outside the BMP comes out as its surrogate pair: U+1D400
// gives D835DC00.
std::string cmap_hex_text(const std::u16string& text) {
    std::string s;
    for (char16_t c : text) s += cmap_hex4(c);
    return s;
}

// A number in the C locale, at most two decimals.
std::string pdf_decimal(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(v * 100) / 100, std::chars_format::fixed, 2);
    std::string s(buf, ec == std::errc() ? end : buf);
    // Strips zeros only while a point is present and stops once the point is gone: 12.50 becomes
    // 12.5, and 100.00 becomes 100, not 1.
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        const bool dot = s.back() == '.';
        s.pop_back();
        if (dot) break;
    }
    // A small negative such as -0.001 rounds to "-0"; a failed conversion leaves the string empty.
    // Both are written as 0.
    return s == "-0" || s.empty() ? "0" : s;
}

// Six capital letters naming this subset of the face.
std::string subset_tag(const std::string& name, const std::set<std::uint32_t>& glyphs) {
    // An FNV-1a hash over the name and the ids. The set is ordered, so the same name and ids give
    // the same tag on each run.
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (char c : name) mix(static_cast<unsigned char>(c));
    for (std::uint32_t g : glyphs) mix(static_cast<unsigned char>(g >> 8)), mix(static_cast<unsigned char>(g));
    std::string tag;
    // Takes base 26 digits from the low end of the hash: a remainder of 2 gives C.
    for (int i = 0; i < 6; ++i, h /= 26) tag.push_back(static_cast<char>('A' + h % 26));
    return tag;
}

std::string object_ref(int n) { return std::to_string(n) + " 0 R"; }

// Entries written in blocks of at most 100, as CMaps ask.
void cmap_blocks(std::string& out, const std::vector<std::string>& entries, const char* begin, const char* end) {
    // 250 entries give blocks of 100, 100 and 50, each headed by its own count. An empty list
    // writes nothing, not a block of 0.
    for (std::size_t i = 0; i < entries.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
        out += std::to_string(n) + " " + begin + "\n";
        for (std::size_t k = i; k < i + n; ++k) out += entries[k];
        out += std::string(end) + "\n";
    }
}

// The encoding of a program whose CIDs are not the codes of the text: each code shown (and code
// 0) to its CID.
std::string encoding_cmap(const std::string& name, const std::map<std::uint32_t, std::uint32_t>& cids) {
    std::vector<std::string> chars;
    chars.reserve(cids.size());
    // The code is hexadecimal and the CID decimal: code 0x24 with CID 1 gives "<0024> 1".
    for (const auto& [code, cid] : cids) chars.push_back("<" + cmap_hex4(code) + "> " + std::to_string(cid) + "\n");
    std::string s = "/CIDInit /ProcSet findresource begin\n"
                    "12 dict begin\n"
                    "begincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
                    "/CMapName /" +
                    name +
                    " def\n"
                    "/CMapType 1 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    cmap_blocks(s, chars, "begincidchar", "endcidchar");
    s += "endcmap\n"
         "CMapName currentdict /CMap defineresource pop\n"
         "end\n"
         "end\n";
    return s;
}

} // namespace

std::string to_unicode_cmap(const std::map<std::uint32_t, std::u16string>& used) {
    std::vector<std::string> chars, ranges;
    for (auto it = used.begin(); it != used.end();) {
        const std::uint32_t glyph = it->first;
        const std::u16string& text = it->second;
        // The code space is two bytes wide, and a glyph without known text gets no entry.
        if (glyph > 0xFFFF || text.empty()) {
            ++it;
            continue;
        }
        // A run of glyphs standing for consecutive single characters of the BMP, within one
        // block of 256 on both sides.
        auto single = [](const std::u16string& t) { return t.size() == 1 && (t[0] < 0xD800 || t[0] > 0xDFFF); };
        // Points to the last glyph of the run; if it stays equal to it, the glyph is written as a
        // single entry.
        auto last = it;
        if (single(text)) {
            for (auto next = std::next(it); next != used.end(); ++next) {
                const std::uint32_t step = next->first - glyph;
                // Glyph ids and characters must both climb by one. Glyphs 3, 4, 5 for A, B, C
                // become <0003> <0005> <0041>, while a run over 0xFE, 0xFF and 0x100 stops at
                // 0xFF, and 0x100 starts anew.
                if (next->first != std::prev(next)->first + 1 || !single(next->second) ||
                    next->second[0] != text[0] + step || (next->first >> 8) != (glyph >> 8) ||
                    (next->second[0] >> 8) != (text[0] >> 8))
                    break;
                last = next;
            }
        }
        if (last == it) {
            chars.push_back("<" + cmap_hex4(glyph) + "> <" + cmap_hex_text(text) + ">\n");
        } else {
            ranges.push_back("<" + cmap_hex4(glyph) + "> <" + cmap_hex4(last->first) + "> <" + cmap_hex_text(text) +
                             ">\n");
        }
        // Continues after the whole run, so no glyph is listed twice.
        it = std::next(last);
    }
    std::string s = "/CIDInit /ProcSet findresource begin\n"
                    "12 dict begin\n"
                    "begincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n"
                    "/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    cmap_blocks(s, chars, "beginbfchar", "endbfchar");
    cmap_blocks(s, ranges, "beginbfrange", "endbfrange");
    s += "endcmap\n"
         "CMapName currentdict /CMap defineresource pop\n"
         "end\n"
         "end\n";
    return s;
}

bool write_type0_font(const FontFace& face, const TableGetter& tables,
                      const std::map<std::uint32_t, std::u16string>& used, ObjectSink& out, int number,
                      hb_face_t* font_file, const std::map<std::uint32_t, std::uint32_t>* glyph_of_code,
                      const std::map<std::uint32_t, int>* least_widths) {
    // Without glyph_of_code a code is itself the glyph id; with it, a code not listed names no
    // glyph and is left out.
    auto glyph_of = [&](std::uint32_t code) -> std::optional<std::uint32_t> {
        if (!glyph_of_code) return code;
        const auto it = glyph_of_code->find(code);
        return it == glyph_of_code->end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    };
    std::map<std::uint32_t, std::u16string> glyphs; // the glyphs of the codes shown, with their texts
    // When several codes name one glyph, emplace keeps the text of the lowest code; the full list
    // of codes is gone through again below.
    for (const auto& [code, text] : used)
        if (const auto glyph = glyph_of(code); glyph && *glyph < std::uint32_t(face.glyph_count()))
            glyphs.emplace(*glyph, text);
    const auto program = font_program(face, tables, glyphs, font_file);
    // Leaves before any number is reserved or object put, which keeps the promise that a failure
    // writes nothing.
    if (!program) return false;
    // The codes shown whose glyphs the program holds; the encoding maps them (and code 0, to glyph
    // 0) to their CIDs, unless every code is its CID.
    std::map<std::uint32_t, std::u16string> shown;
    std::map<std::uint32_t, std::uint32_t> cids; // by code
    std::map<std::uint32_t, int> widths;         // by CID
    const double em = face.units_per_em();
    // Converts font units to thousandths of the em: 1233 units in an em of 2048 give 602.
    auto scaled = [em](double v) { return static_cast<long>(std::lround(v * 1000.0 / em)); };
    const bool cff = face.outlines() == Outlines::Cff;
    const auto notdef = program->glyphs.find(0);
    // Code 0 is entered even when the text never shows it; if it is shown, the loop below sets its
    // CID again.
    if (notdef != program->glyphs.end()) cids[0] = notdef->second.cid;
    // Readers read a code's text by its CID (MuPDF): a further code of a TrueType glyph gets a CID
    // of its own past the program's glyphs, which the CIDToGIDMap gives the glyph.
    std::set<std::uint32_t> taken;
    std::uint32_t next_cid = 0;
    // Ends one past the program's highest CID, where the extra CIDs begin.
    for (const auto& [glyph, kept] : program->glyphs) next_cid = std::max(next_cid, kept.cid + 1);
    const std::uint32_t first_own_cid = next_cid;
    std::vector<std::uint32_t> glyph_of_cid; // of the CIDs from first_own_cid on
    for (const auto& [code, text] : used) {
        const auto glyph = glyph_of(code);
        const auto kept = glyph ? program->glyphs.find(*glyph) : program->glyphs.end();
        if (kept == program->glyphs.end()) continue;
        std::uint32_t cid = kept->second.cid;
        // The first code to reach a CID keeps it. With 4 as the highest CID, a second code for CID
        // 2 gets 5 and glyph_of_cid starts with 2. CFF codes share the CID, as do further TrueType
        // codes once 0xFFFF is used up.
        if (!taken.insert(cid).second && !cff && next_cid <= 0xFFFF) {
            glyph_of_cid.push_back(cid);
            cid = next_cid++;
        }
        shown.emplace(code, text);
        cids[code] = cid;
        // A new entry starts at 0. Codes sharing a CID share one width, so the widest demand wins.
        int& width = widths[cid];
        width = std::max(width, static_cast<int>(scaled(kept->second.advance)));
        if (least_widths)
            if (const auto least = least_widths->find(code); least != least_widths->end())
                width = std::max(width, least->second);
    }
    bool identity = true;
    // A single code that differs from its CID is enough to need an encoding stream instead of
    // Identity-H.
    for (const auto& [code, cid] : cids) identity = identity && code == cid;

    const std::string name = face.postscript_name().empty() ? std::string("Font") : face.postscript_name();
    // A subset is named by a tag of its own; a whole face by its name.
    std::set<std::uint32_t> program_cids;
    for (const auto& [glyph, kept] : program->glyphs) program_cids.insert(kept.cid);
    // The tag is hashed from the CIDs in the program, not from the codes shown.
    const std::string base = program->whole ? "/" + name : "/" + subset_tag(name, program_cids) + "+" + name;

    const int cid_font = out.reserve();
    const int descriptor = out.reserve();
    const int file = out.reserve();
    const int to_unicode = out.reserve();
    // 0 stands for no such object, and the tests further down rely on that.
    const int encoding = identity ? 0 : out.reserve();
    const int cid_to_gid = glyph_of_cid.empty() ? 0 : out.reserve();

    out.put(number, "<< /Type /Font /Subtype /Type0 /BaseFont " + base + " /Encoding " +
                        (identity ? std::string("/Identity-H") : object_ref(encoding)) + " /DescendantFonts [" +
                        object_ref(cid_font) + "] /ToUnicode " + object_ref(to_unicode) + " >>");

    // Widths of runs of consecutive CIDs: first [w1 w2 ...].
    std::string w;
    // Widths of 602 for CIDs 1 and 2 and 300 for CID 5 give "1 [602 602] 5 [300] ". prev has to
    // take the current CID before the iterator moves on, or the test for the next neighbour would
    // fail.
    for (auto it = widths.begin(); it != widths.end();) {
        w += std::to_string(it->first) + " [";
        std::uint32_t prev = it->first;
        w += std::to_string(it->second);
        for (++it; it != widths.end() && it->first == prev + 1; prev = it->first, ++it)
            w += " " + std::to_string(it->second);
        w += "] ";
    }
    // Applies to CIDs missing from the width array; it is glyph 0's advance, or 0 when the program
    // has no such glyph.
    const long default_width = notdef == program->glyphs.end() ? 0 : scaled(notdef->second.advance);
    out.put(cid_font, std::string("<< /Type /Font /Subtype ") + (cff ? "/CIDFontType0" : "/CIDFontType2") +
                          " /BaseFont " + base +
                          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                          " /FontDescriptor " +
                          object_ref(descriptor) + " /DW " + std::to_string(default_width) + " /W [" + w + "]" +
                          (cff ? "" : " /CIDToGIDMap " + (cid_to_gid ? object_ref(cid_to_gid) : "/Identity")) + " >>");

    // Flags: fixed pitch 1, serif 2, symbolic 4 (the glyphs are named by id), italic 64.
    const int flags = (face.fixed_pitch() ? 1 : 0) | (face.serif() ? 2 : 0) | 4 | (face.italic() ? 64 : 0);
    const auto& box = face.bbox();
    // The stem width is estimated from the weight class, not read from the face: 400 / 65 squared
    // is about 37.9, which with 50 added rounds to 88.
    const double weight = face.weight_class() / 65.0;
    out.put(descriptor,
            "<< /Type /FontDescriptor /FontName " + base + " /Flags " + std::to_string(flags) + " /FontBBox [" +
                std::to_string(scaled(box[0])) + " " + std::to_string(scaled(box[1])) + " " +
                std::to_string(scaled(box[2])) + " " + std::to_string(scaled(box[3])) + "] /ItalicAngle " +
                pdf_decimal(face.italic_angle()) + " /Ascent " + std::to_string(scaled(face.ascent())) + " /Descent " +
                std::to_string(scaled(face.descent())) + " /CapHeight " + std::to_string(scaled(face.cap_height())) +
                " /StemV " + std::to_string(std::lround(50 + weight * weight)) +
                (cff ? " /FontFile3 " : " /FontFile2 ") + object_ref(file) + " >>");

    out.put_stream(file, cff ? "/Subtype /CIDFontType0C" : "/Length1 " + std::to_string(program->data.size()),
                   program->data);
    // Uses shown instead of used, so codes left out of the program get no text entry either.
    out.put_stream(to_unicode, "", to_unicode_cmap(shown));
    if (cid_to_gid) {
        // Two bytes a CID: the program's glyphs are their CIDs.
        std::string map;
        map.reserve(std::size_t(next_cid) * 2);
        // Entry n sits at byte 2n, so no CID may be skipped. Those below first_own_cid map to
        // themselves; if 5 is the first own CID and stands for glyph 2, bytes 10 and 11 are 00 02.
        for (std::uint32_t cid = 0; cid < next_cid; ++cid) {
            const std::uint32_t gid = cid < first_own_cid ? cid : glyph_of_cid[cid - first_own_cid];
            map += static_cast<char>(gid >> 8);
            map += static_cast<char>(gid & 0xFF);
        }
        out.put_stream(cid_to_gid, "", map);
    }
    if (encoding) {
        // Drops the leading slash of base. The stream dictionary and the CMap text must carry the
        // same name, so both are given this string.
        const std::string cmap_name = base.substr(1) + "-CIDs";
        out.put_stream(encoding,
                       "/Type /CMap /CMapName /" + cmap_name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
                       encoding_cmap(cmap_name, cids));
    }
    return true;
}

} // namespace platform::pdf
