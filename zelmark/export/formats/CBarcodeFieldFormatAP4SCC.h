#pragma once
// Printer field format: Australia Post 4-state customer code.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatRM4SCC.h"

namespace zelmark {

class CBarcodeFieldFormatAP4SCC : public CBarcodeFieldFormatRM4SCC {
public:
    static constexpr int kTypeIndex = 0;

    CBarcodeFieldFormatAP4SCC();
    ~CBarcodeFieldFormatAP4SCC() override;
    std::string get_special() const override;

    std::int32_t customer_info_mode = 0; // 0-4
};

} // namespace zelmark
