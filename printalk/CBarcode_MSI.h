#pragma once
// MSI Plessey: always drawn by Glyphcast.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_MSI : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_MSI)
public:
    CBarcode_MSI() = default;
    ~CBarcode_MSI() override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int) override {
        *flag = 1;
        return 0;
    }
};

} // namespace printalk
