#include "printalk/CBarcode_RM4SCC.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_RM4SCC, CBarcode_PostNet)

CBarcode_RM4SCC::~CBarcode_RM4SCC() = default;

} // namespace printalk
