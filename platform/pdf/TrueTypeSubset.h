#pragma once
// TrueType faces read from their tables, bounds-checked throughout (font files are outside bytes),
// and the subset files of their glyphs that a PDF document embeds.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zmplatform_export.h"

namespace platform::pdf {

// The bytes of a face's table `tag` ("glyf", "OS/2"...); empty when the face has none.
using TableGetter = std::function<std::string(std::string_view tag)>;

class ZMPLATFORM_EXPORT TrueTypeFace {
public:
    // The face whose tables `tables` gives; none when it has no TrueType outlines, a table it
    // needs is damaged, or its licence forbids embedding.
    static std::optional<TrueTypeFace> read(const TableGetter& tables);

    int glyph_count() const { return glyph_count_; }
    int units_per_em() const { return units_per_em_; }
    // Advance width of a glyph in font units (0 for ids past the last glyph).
    int advance(std::uint32_t glyph) const;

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

    // `glyphs` (ids past the last glyph dropped), glyph 0 and every component of the composite
    // glyphs among them.
    std::set<std::uint16_t> closure(const std::set<std::uint32_t>& glyphs) const;
    // A TrueType file of this face whose outlines are the closure of `glyphs` (every glyph when
    // subsetting is not allowed), each glyph keeping its id: the others are empty, the file ends
    // at the highest glyph kept.
    std::string subset(const std::set<std::uint32_t>& glyphs) const;

private:
    TrueTypeFace() = default;
    std::string_view glyph_data(std::uint16_t glyph) const;

    std::string head_, hhea_, maxp_, hmtx_, glyf_, cvt_, fpgm_, prep_;
    std::vector<std::uint32_t> loca_; // glyph_count_ + 1 offsets into glyf_
    int glyph_count_ = 0;
    int metric_count_ = 0;
    int units_per_em_ = 1000;
    std::string postscript_name_;
    std::array<int, 4> bbox_{};
    int ascent_ = 0, descent_ = 0, cap_height_ = 0, weight_class_ = 400;
    double italic_angle_ = 0;
    bool fixed_pitch_ = false, italic_ = false, serif_ = false, subsetting_allowed_ = true;
};

// The tables of a TrueType or OpenType file (of its first face for a collection); none when its
// table directory is damaged.
ZMPLATFORM_EXPORT std::optional<std::map<std::string, std::string>> sfnt_tables(std::string_view file);

} // namespace platform::pdf
