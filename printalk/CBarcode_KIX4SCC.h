#pragma once
// KIX 4-state: drawn by Glyphcast with the key "KIX4SCC".
#include "printalk/CBarcode_RM4SCC.h"

namespace printalk {

class CBarcode_KIX4SCC : public CBarcode_RM4SCC {
    DECLARE_DYNAMIC(CBarcode_KIX4SCC)
public:
    CBarcode_KIX4SCC() { postal_option = "KIX4SCC"; }
    ~CBarcode_KIX4SCC() override;
};

} // namespace printalk
