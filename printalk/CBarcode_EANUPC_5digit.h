#pragma once
// The five-digit add-on of an EAN/UPC symbol: the last 5 digits of its main symbol's data.
#include "printalk/CBarcode_EANUPC_Addon.h"

namespace printalk {

class CBarcode_EANUPC_5digit : public CBarcode_EANUPC_Addon {
    DECLARE_DYNAMIC(CBarcode_EANUPC_5digit)
public:
    CBarcode_EANUPC_5digit() : CBarcode_EANUPC_Addon(5) {}
    ~CBarcode_EANUPC_5digit() override;
};

} // namespace printalk
