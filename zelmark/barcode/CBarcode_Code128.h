#pragma once
// Code 128: the data reduced to what the chosen code set carries, and the code sets and symbol
// count of the last encoding, which the controller writes back.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_Code128 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Code128)
public:
    // Code set modes.
    enum { kSetA = 0, kSetB = 1, kSetC = 2, kAuto = 3, kAutoA = 4 };
    // The largest symbol count a file may hold (the module count stays a 32-bit value).
    static constexpr int kMaxSymbolChars = 10000000;

    CBarcode_Code128();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override { return layout.code128.symbol_chars * 11 + 35; }
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    int code_set_mode = 0;
};

} // namespace zelmark
