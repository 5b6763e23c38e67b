#pragma once
// Printer field format: Royal Mail 4-state customer code.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatPostNet.h"

namespace zelmark {

class CBarcodeFieldFormatRM4SCC : public CBarcodeFieldFormatPostNet {
public:
    static constexpr int kTypeIndex = 18;

    CBarcodeFieldFormatRM4SCC();
    ~CBarcodeFieldFormatRM4SCC() override;
};

} // namespace zelmark
