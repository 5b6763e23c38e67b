#include "zelmark/model/CLabelInitSetting.h"

#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CObject;
IMPLEMENT_SERIAL(CLabelInitSetting, CObject, 0x80000001u)

CLabelInitSetting& CLabelInitSetting::operator=(const CLabelInitSetting& o) {
    if (this == &o) return *this;
    shape = o.shape;
    label_width = o.label_width;
    label_height = o.label_height;
    left_side_margin = o.left_side_margin;
    right_side_margin = o.right_side_margin;
    orientation = o.orientation;
    text = o.text;
    return *this;
}

int CLabelInitSetting::get_width(int* out) const {
    *out = units::trunc(label_width * 10);
    return 0;
}

int CLabelInitSetting::get_height(int* out) const {
    *out = units::trunc(label_height * 10);
    return 0;
}

int CLabelInitSetting::get_left_side_margin(int* out) const {
    *out = units::trunc(left_side_margin);
    return 0;
}

int CLabelInitSetting::get_right_side_margin(int* out) const {
    *out = units::trunc(right_side_margin);
    return 0;
}

int CLabelInitSetting::reset() {
    shape = 0;
    label_width = 101.5;
    label_height = 152.4;
    left_side_margin = right_side_margin = 1.3;
    orientation = 1;
    text.clear();
    return 0;
}

int CLabelInitSetting::set_product_strings(const std::string& a, const std::string& b, const std::string& c,
                                           const std::string& d) {
    product_text[0] = a;
    product_text[1] = b;
    product_text[2] = c;
    product_text[3] = d;
    return 0;
}

void CLabelInitSetting::Serialize(platform::CArchive& ar) {
    // The height comes first, and the width after the side margins.
    ar.fields(platform::record_head(RUNTIME_CLASS(CLabelInitSetting), version), label_height, left_side_margin,
              right_side_margin, label_width, platform::as<std::uint8_t>(shape), orientation, text, product_text[0],
              product_text[1], product_text[2], product_text[3]);
    if (ar.IsLoading()) check_loaded(ar);
}

void CLabelInitSetting::check_loaded(const platform::CArchive& ar) const {
    using namespace limits;
    check(ar, label_width, -kMaxLabelMm, kMaxLabelMm);
    check(ar, label_height, -kMaxLabelMm, kMaxLabelMm);
    check(ar, left_side_margin, -kMaxPaperMm, kMaxPaperMm);
    check(ar, right_side_margin, -kMaxPaperMm, kMaxPaperMm);
}

} // namespace zelmark
