#pragma once
// POSTNET, and the base of the 4-state postal codes: always drawn by Glyphcast with the class's
// keyword as the symbology key.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_PostNet : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_PostNet)
public:
    CBarcode_PostNet() { postal_option = "POSTNET"; }
    ~CBarcode_PostNet() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int) override {
        *flag = 1;
        return 0;
    }

    std::string first, second;
};
} // namespace printalk
