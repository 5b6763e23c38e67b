#pragma once
// Code 93: all 128 ASCII characters, 47 of them symbol characters of their own and the others
// written as a shift character followed by a letter.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_Code93 : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Code93)
public:
    CBarcode_Code93();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override { return module_count(layout.data_text); }
    // The symbol's width in narrow modules for `data`.
    static int module_count(const std::string& data);
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    // The symbol values of a character 0-127: its own value and -1, or a shift character (43-46)
    // and the value of the shifted character. Other codes write nothing.
    static void get_full_ascii_pair(int c, int* first, int* second);

    std::uint32_t record_version = 1;
};

} // namespace zelmark
