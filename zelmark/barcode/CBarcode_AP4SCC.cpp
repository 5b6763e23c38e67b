/*
 * Turns data into the fixed-length text of a 4-state symbol and sizes the symbol by its format.
 * The format alone decides the module count and how much customer information follows the sorting
 * code; an unknown format gives 0 modules and an empty text.
 */
#include "zelmark/barcode/CBarcode_AP4SCC.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_AP4SCC, CBarcode_RM4SCC, 0x80000001u)

CBarcode_AP4SCC::CBarcode_AP4SCC() {
    kind = kBarcode;
    type_index = symbology::kAP4SCC;
}

void CBarcode_AP4SCC::Serialize(platform::CArchive& ar) {
    CBarcode_RM4SCC::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_AP4SCC), record_version), format);
}

void CBarcode_AP4SCC::copy_from(const CDrawBase* source) {
    CBarcode_RM4SCC::copy_from(source);
    CGlobal::guard(0xB11, [&] {
        if (!source) platform::throw_code(0xE4000064u);
        format = platform::kind_cast<CBarcode_AP4SCC>(*source, 0xE4000064u).format;
    });
}

int CBarcode_AP4SCC::get_module_count() { return format_modules(); }

// Const, so that lay_out_metrics can size the symbol with the same count that get_module_count
// reports.
int CBarcode_AP4SCC::format_modules() const {
    switch (format) {
    case kStandard:
    case kReplyPaid:
    case kStandardAlso: return 73;
    case kCustomer2: return 103;
    case kCustomer3: return 133;
    default: return 0;
    }
}

// For example, "12A45678AB#" in format kCustomer2 gives "1245678 AB#": the 'A' among the first 8
// characters is dropped, one blank fills the sorting code, and the rest is kept.
std::string CBarcode_AP4SCC::filtered_text(const std::string& data_text) const {
    std::string encodable;
    std::size_t info_limit = 0;
    switch (format) {
    case kStandard:
    case kReplyPaid:
    case kStandardAlso: break;
    case kCustomer2: info_limit = 8; break;
    case kCustomer3: info_limit = 15; break;
    default: return encodable;
    }
    const std::string data = symbol_text(data_text);
    for (std::size_t i = 0; i < data.size() && i < kSortingLength; ++i)
        if (data[i] >= '0' && data[i] <= '9') encodable += data[i];
    // At most 8 digits were taken, so the subtraction cannot wrap below zero.
    encodable.append(kSortingLength - encodable.size(), ' ');
    std::size_t taken = 0;
    for (std::size_t i = kSortingLength; i < data.size() && taken < info_limit; ++i) {
        const char c = data[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '#') {
            // Only kept characters count towards the limit; skipped ones use up none of it.
            encodable += c;
            ++taken;
        }
    }
    return encodable;
}

void CBarcode_AP4SCC::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    four_state_metrics(zoom, format_modules(), &l->measures, false);
}

} // namespace zelmark
