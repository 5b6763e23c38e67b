/*
 * Describes a Codabar symbol by its start and stop characters, which get_special joins with the
 * inherited option_flag_b.
 */
#pragma once
// Printer field format: Codabar.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatCodabar : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 1;

    CBarcodeFieldFormatCodabar();
    ~CBarcodeFieldFormatCodabar() override;
    std::string get_special() const override;

    // Both stay empty until filled in.
    std::string start_char;
    std::string stop_char;
};

} // namespace zelmark
