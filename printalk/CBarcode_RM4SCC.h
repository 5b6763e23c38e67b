#pragma once
// Royal Mail 4-state: drawn by Glyphcast with the key "RM4SCC".
#include "printalk/CBarcode_PostNet.h"

namespace printalk {

class CBarcode_RM4SCC : public CBarcode_PostNet {
    DECLARE_DYNAMIC(CBarcode_RM4SCC)
public:
    CBarcode_RM4SCC() { postal_option = "RM4SCC"; }
    ~CBarcode_RM4SCC() override;
};

} // namespace printalk
