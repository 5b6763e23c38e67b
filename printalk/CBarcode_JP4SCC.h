#pragma once
// Japan Post 4-state: drawn by Glyphcast with the key "JP4SCC".
#include "printalk/CBarcode_RM4SCC.h"

namespace printalk {

class CBarcode_JP4SCC : public CBarcode_RM4SCC {
    DECLARE_DYNAMIC(CBarcode_JP4SCC)
public:
    CBarcode_JP4SCC() { postal_option = "JP4SCC"; }
    ~CBarcode_JP4SCC() override;
};

} // namespace printalk
