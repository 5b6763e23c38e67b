#pragma once
// MaxiCode: always drawn by Glyphcast.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Maxi : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Maxi)
public:
    CBarcode_Maxi() = default;
    ~CBarcode_Maxi() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    // The message the editor encodes: the sources' texts with GS between them.
    std::string compose_print_data(const ObjectList& objects) override;
    int needs_bitmap(int* flag, int) override {
        *flag = 1;
        return 0;
    }

    std::string option;
};

} // namespace printalk
