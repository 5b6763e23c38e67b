#pragma once
// The two-digit add-on of an EAN/UPC symbol: the last 2 digits of its main symbol's data.
#include "printalk/CBarcode_EANUPC_Addon.h"

namespace printalk {

class CBarcode_EANUPC_2digit : public CBarcode_EANUPC_Addon {
    DECLARE_DYNAMIC(CBarcode_EANUPC_2digit)
public:
    CBarcode_EANUPC_2digit() : CBarcode_EANUPC_Addon(2) {}
    ~CBarcode_EANUPC_2digit() override;
};

} // namespace printalk
