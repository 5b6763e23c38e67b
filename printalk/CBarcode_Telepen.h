#pragma once
// Telepen, printed by the printer only in numeric mode between the start "_" and the stop "z";
// otherwise drawn by Glyphcast. Special position 3 asks for the check character ("0": none).
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Telepen : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Telepen)
public:
    CBarcode_Telepen() = default;
    ~CBarcode_Telepen() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int dpi) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override;

    // option2: the check flag, option3: show the start and stop characters.
    std::string start_text, stop_text, mode, spare;
};

} // namespace printalk
