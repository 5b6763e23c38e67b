/*
 * Reduces Code 93 data to its ASCII bytes, with "<0>" standing in for empty data.
 */
#include "printalk/CBarcode_Code93.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code93, CBarcode)

CBarcode_Code93::~CBarcode_Code93() = default;

int CBarcode_Code93::filter_data(std::string data, std::string* out, const ObjectList&) {
    if (data.empty()) {
        *out = "<0>";
        return 0;
    }
    out->clear();
    // The cast matters where char is signed: bytes from 128 up would otherwise be negative and
    // pass.
    for (char c : data)
        if (static_cast<unsigned char>(c) < 128) *out += c;
    return 0;
}

} // namespace printalk
