#pragma once
// What a PDF document needs to know of a font face before embedding it, read from its tables
// (outside bytes: every read is bounds-checked): its outlines, licence and the figures of its font
// descriptor. The outlines themselves are HarfBuzz's to read (FontSubset).
#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zmplatform_export.h"

namespace platform::pdf {

// The bytes of a face's table `tag` ("glyf", "OS/2"...); empty when the face has none.
using TableGetter = std::function<QByteArray(std::string_view tag)>;

enum class Outlines { TrueType, Cff };

class ZMPLATFORM_EXPORT FontFace {
public:
    // The face whose tables `tables` gives; none when it has neither TrueType nor CFF outlines, a
    // table it needs is damaged, or its licence forbids embedding.
    static std::optional<FontFace> read(const TableGetter& tables);

    Outlines outlines() const { return outlines_; }
    // CFF outlines whose glyphs are named by CIDs (most CJK faces) rather than by names.
    bool cid_keyed() const { return cid_keyed_; }
    int glyph_count() const { return glyph_count_; }
    int units_per_em() const { return units_per_em_; }

    // The PostScript name from the 'name' table, cut to the characters a PDF name takes plainly
    // (empty when the face gives none).
    const std::string& postscript_name() const { return postscript_name_; }
    // The box of all glyphs, in font units: x min, y min, x max, y max.
    const std::array<int, 4>& bbox() const { return bbox_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int cap_height() const { return cap_height_; }
    int weight_class() const { return weight_class_; }
    double italic_angle() const { return italic_angle_; }
    bool fixed_pitch() const { return fixed_pitch_; }
    bool italic() const { return italic_; }
    bool serif() const { return serif_; }
    // False when the licence asks for the whole face to be embedded.
    bool subsetting_allowed() const { return subsetting_allowed_; }

private:
    FontFace() = default;

    Outlines outlines_ = Outlines::TrueType;
    bool cid_keyed_ = false;
    int glyph_count_ = 0;
    int units_per_em_ = 1000;
    std::string postscript_name_;
    std::array<int, 4> bbox_{};
    int ascent_ = 0, descent_ = 0, cap_height_ = 0, weight_class_ = 400;
    double italic_angle_ = 0;
    bool fixed_pitch_ = false, italic_ = false, serif_ = false, subsetting_allowed_ = true;
};

// The glyphs of a CFF table ('CFF '): whether it is CID-keyed, and then the CID of each glyph id.
struct CffGlyphs {
    int glyph_count = 0;
    bool cid_keyed = false;
    std::vector<std::uint16_t> cids; // by glyph id, CID-keyed tables only
};
// None when the table's header, top dictionary, glyph index or charset is damaged.
ZMPLATFORM_EXPORT std::optional<CffGlyphs> read_cff_glyphs(std::string_view cff);

} // namespace platform::pdf
