#include "printalk/CBarcode_EANUPC_2digit.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EANUPC_2digit, CBarcode)

CBarcode_EANUPC_2digit::~CBarcode_EANUPC_2digit() = default;

} // namespace printalk
