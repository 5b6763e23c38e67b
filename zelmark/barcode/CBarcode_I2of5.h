#pragma once
// Interleaved 2 of 5: digits in pairs with an optional modulo-10 check digit, and bearer bars
// above and below the symbol or a frame around it.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_I2of5 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_I2of5)
public:
    enum { kNoBearer = 0, kBearerBars = 1, kBearerFrame = 2 };
    // The largest bearer size (view units) a file may hold.
    static constexpr int kMaxBearerSize = 10000;

    CBarcode_I2of5();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override;
    int layout_at_handle(int handle, double zoom, CHandleLayout* out, int scale_flag) override;
    // The handles as layout_at_handle lays them out, from terms worked out once.
    int update_handles(double zoom, int scale_flag) override;
    // The digits, the check digit when it is on, and a leading '0' to an even count ("00" for none).
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;
    int layout_handle(const CBarcodeLayout& layout, int handle, double zoom, CHandleLayout* out) const override;
    // The bearer's box is the object's laid-out state too.

    int get_bearer_style(int* out) const {
        *out = bearer_style;
        return 0;
    }
    int get_bearer_width(int* out) const {
        *out = bearer_width;
        return 0;
    }
    int get_bearer_margin(int* out) const {
        *out = bearer_margin;
        return 0;
    }
    int get_check_digit_on(int* out) const {
        *out = check_digit_on;
        return 0;
    }
    int set_bearer_style(int v) {
        bearer_style = v;
        return 0;
    }
    int set_bearer_width(int v) {
        bearer_width = v;
        return 0;
    }
    int set_bearer_margin(int v) {
        bearer_margin = v;
        return 0;
    }
    // The modulo-10 check digit of a digit text (weights 3 and 1 from its last digit).
    static int mod10_check(const std::string& digits, int* out);

    std::uint32_t record_version = 1;
    int bearer_style = 0;
    int bearer_width = 0;
    int bearer_margin = 0;
    int bearer_margin_modules = 0;
    int bearer_width_modules = 0;
    int check_digit_on = 0;

private:
    // Handle `handle`'s text point on the edge of the bearer's box `frame`, its mark widened
    // outwards by the bearer.
    void around_bearer(const platform::CRect& frame, int handle, CHandleLayout* out) const;
};

} // namespace zelmark
