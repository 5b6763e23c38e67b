#pragma once
// Printer field format: KIX 4-state customer code.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatRM4SCC.h"

namespace zelmark {

class CBarcodeFieldFormatKIX4SCC : public CBarcodeFieldFormatRM4SCC {
public:
    static constexpr int kTypeIndex = 13;

    CBarcodeFieldFormatKIX4SCC();
    ~CBarcodeFieldFormatKIX4SCC() override;
};

} // namespace zelmark
