/*
 * Converts a value to text or a whole number by switching on its kind, which decides the payload
 * member that is read.
 */
#include "zelfeed/database/_variant_t.h"

#include <cmath>

#include "platform/text/Text.h"

namespace zelfeed {

bool _variant_t::to_text(std::string& out) const {
    switch (kind_) {
    case VT_EMPTY: out.clear(); return true;
    case VT_BSTR: out = text_; return true;
    case VT_I4:
    case VT_I8: out = std::to_string(int_); return true;
    case VT_R8: {
        // 2.0 gives "2"; fractions and sizes from 1e15 on take 15 significant digits, so 1e15
        // gives "1e+15".
        if (std::isfinite(real_) && real_ == std::floor(real_) && std::fabs(real_) < 1e15) {
            out = platform::text::format("%.0f", real_);
        } else {
            out = platform::text::format("%.15g", real_);
        }
        return true;
    }
    default: return false;
    }
}

long long _variant_t::to_int64() const {
    switch (kind_) {
    case VT_I4:
    case VT_I8: return int_;
    case VT_R8: return static_cast<long long>(real_);
    case VT_BSTR: return platform::text::to_int64(text_);
    default: return 0;
    }
}

// The kind counts too: 5 as VT_I4 differs from 5 as VT_I8.
bool _variant_t::operator==(const _variant_t& o) const {
    return kind_ == o.kind_ && text_ == o.text_ && int_ == o.int_ && real_ == o.real_;
}

} // namespace zelfeed
