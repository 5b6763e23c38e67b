#include "printalk/CBarcode_JP4SCC.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_JP4SCC, CBarcode_RM4SCC)

CBarcode_JP4SCC::~CBarcode_JP4SCC() = default;

} // namespace printalk
