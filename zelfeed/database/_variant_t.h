#pragma once
// One value as the outside databases hand it out: empty, null, a number, a text, a byte array or
// an object; converted to text by the standard variant rules.
#include <cstdint>
#include <string>

#include "zelfeed_export.h"

namespace zelfeed {

class ZELFEED_EXPORT _variant_t {
public:
    enum Kind {
        VT_EMPTY = 0,
        VT_NULL = 1,
        VT_I4 = 3,
        VT_R8 = 5,
        VT_BSTR = 8,
        VT_DISPATCH = 9,
        VT_ERROR = 10,
        VT_I8 = 20,
        VT_BYTES = 0x2011 /* array of bytes */
    };

    _variant_t() = default;
    _variant_t(const std::string& text) : kind_(VT_BSTR), text_(text) {}
    _variant_t(const char* text) : kind_(VT_BSTR), text_(text) {}
    _variant_t(int value) : kind_(VT_I4), int_(value) {}
    _variant_t(long long value) : kind_(VT_I8), int_(value) {}
    _variant_t(double value) : kind_(VT_R8), real_(value) {}

    static _variant_t null() {
        _variant_t v;
        v.kind_ = VT_NULL;
        return v;
    }
    static _variant_t bytes(std::string data) {
        _variant_t v;
        v.kind_ = VT_BYTES;
        v.text_ = std::move(data);
        return v;
    }
    static _variant_t object() {
        _variant_t v;
        v.kind_ = VT_DISPATCH;
        return v;
    }
    static _variant_t error() {
        _variant_t v;
        v.kind_ = VT_ERROR;
        return v;
    }

    Kind vt() const { return kind_; }
    bool is_empty_or_null() const { return kind_ == VT_EMPTY || kind_ == VT_NULL; }
    bool is_text() const { return kind_ == VT_BSTR; }
    // Raw payload of a text or byte array.
    const std::string& raw() const { return text_; }

    // The standard conversion to text; false when the value does not convert (null, object,
    // error, bytes).
    bool to_text(std::string& out) const;
    // The value as a whole number (texts by atoi rules); 0 when it does not convert.
    long long to_int64() const;

    bool operator==(const _variant_t& o) const;

private:
    Kind kind_ = VT_EMPTY;
    std::string text_;
    long long int_ = 0;
    double real_ = 0;
};

} // namespace zelfeed
