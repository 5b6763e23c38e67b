#pragma once
// Codabar: the sixteen data characters framed by a start and a stop character 'a' to 'd'.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_Codabar : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Codabar)
public:
    CBarcode_Codabar();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override;
    // Without the start and stop characters unless the object shows them.
    std::string readable_line_of(std::string encodable) const override;
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    // 1 for 'a' to 'd' (lower case only).
    static int is_start_stop(char c) { return c >= 'a' && c <= 'd' ? 1 : 0; }
    // 1 for '0'-'9', '+', '-', '$', '/', '.' and ':'.
    static int is_data_char(char c);
    // 1 for the characters of two wide elements ('0'-'9', '-', '$'), 2 for those of three
    // (':', '/', '.', '+', 'a'-'d'), 0 for any other.
    static int width_class(char c);

    std::uint32_t record_version = 1;
    char codabar_start = 0;
    char codabar_stop = 0;
};

} // namespace zelmark
