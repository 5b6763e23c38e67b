#pragma once

#include "zelmark/barcode/CBarcodeBase.h"

// Helpers several files of this folder share.

namespace zelmark::export_detail {

inline int shown(const CBarcodeBase& o) { return o.readable_option1 == 0 ? 1 : 0; }

} // namespace zelmark::export_detail
