/*
 * Formats lengths to one decimal and narrows a barcode pointer to a wanted class.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/errors/ErrorCode.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"

// Helpers several files of this folder share.

namespace zelmark::properties_detail {

inline std::string mm_text(double v) { return platform::text::format("%.1f", v); }

template <class T> T* as(CBarcodeBase* b, std::uint32_t code) {
    // The cast gives null for a null pointer as well as a wrong class, so both raise `code`.
    auto* t = dynamic_cast<T*>(b);
    if (!t) platform::throw_code(code);
    return t;
}

} // namespace zelmark::properties_detail
