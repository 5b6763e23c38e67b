#pragma once
// Printer field format: POSTNET; the base of the 4-state postal formats.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatPostNet : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 22;

    CBarcodeFieldFormatPostNet();
    ~CBarcodeFieldFormatPostNet() override;
    std::string get_special() const override;

    std::int32_t hold_to_specification = 1;
    std::string postnet_text; // never filled
};

} // namespace zelmark
