#include "printalk/CBarcode_EANUPC_5digit.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EANUPC_5digit, CBarcode)

CBarcode_EANUPC_5digit::~CBarcode_EANUPC_5digit() = default;

} // namespace printalk
