#pragma once
// Printer field format: Japan Post 4-state customer code.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatRM4SCC.h"

namespace zelmark {

class CBarcodeFieldFormatJP4SCC : public CBarcodeFieldFormatRM4SCC {
public:
    static constexpr int kTypeIndex = 12;

    CBarcodeFieldFormatJP4SCC();
    ~CBarcodeFieldFormatJP4SCC() override;
};

} // namespace zelmark
