#pragma once
// The bar/space patterns of the 929 PDF417 codewords in the three clusters 0, 3 and 6. Each pattern
// is 17 modules of 4 bars and 4 spaces; the most significant of the 17 bits is the leftmost module,
// 1 = bar.
#include <cstdint>

namespace zelmark {

extern const std::uint32_t kPdf417Clusters[3][929];

} // namespace zelmark
