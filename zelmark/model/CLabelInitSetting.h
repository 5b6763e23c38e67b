#pragma once
// The size, shape and orientation of one label, carried in every paper format.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"

namespace zelmark {

class CLabelInitSetting : public platform::CObject {
    DECLARE_SERIAL(CLabelInitSetting)
public:
    CLabelInitSetting() = default;
    CLabelInitSetting(const CLabelInitSetting& other) : platform::CObject() { *this = other; }
    ~CLabelInitSetting() override = default;

    // Copies shape, sizes, side margins, orientation and text (not the version or product texts).
    CLabelInitSetting& operator=(const CLabelInitSetting& other);
    void Serialize(platform::CArchive& ar) override;

    // Width and height in tenths of a millimetre, truncated.
    int get_width(int* out) const;
    int get_height(int* out) const;
    int get_left_side_margin(int* out) const;
    int get_right_side_margin(int* out) const;
    int get_flag(std::int8_t* out) const {
        *out = shape;
        return 0;
    }
    int get_orientation(int* out) const {
        *out = orientation;
        return 0;
    }
    // A 101.5 x 152.4 mm rounded rectangle in portrait; version and product texts stay.
    // Loading: the sizes and margins in their ranges (LoadLimits.h), else the archive's bad-index
    // error.
    void check_loaded(const platform::CArchive& ar) const;
    int reset();
    int set_product_strings(const std::string& a, const std::string& b, const std::string& c, const std::string& d);

    std::uint32_t version = 1;
    std::int8_t shape = 0;      // 0 rounded rectangle, 1 rectangle, 2 ellipse, 3 round
    double label_width = 101.5; // millimetres
    double label_height = 152.4;
    double left_side_margin = 1.3;
    double right_side_margin = 1.3;
    int orientation = 1; // 1 portrait, 2 landscape
    std::string text;
    std::string product_text[4];
};

} // namespace zelmark
