#include "printalk/CBarcode_KIX4SCC.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_KIX4SCC, CBarcode_RM4SCC)

CBarcode_KIX4SCC::~CBarcode_KIX4SCC() = default;

} // namespace printalk
