#include "zelmark/barcode/CBarcode_Telepen.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Telepen, CBarcodeBase, 0x80000001u)

CBarcode_Telepen::CBarcode_Telepen() {
    kind = kBarcode;
    type_index = symbology::kTelepen;
}

void CBarcode_Telepen::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Telepen), record_version),
              platform::as<std::uint32_t>(numeric_mode));
}

void CBarcode_Telepen::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB09, [&] {
        if (!source) platform::throw_code(0xE400006Fu);
        numeric_mode = platform::kind_cast<CBarcode_Telepen>(*source, 0xE400006Fu).numeric_mode;
    });
}

std::string CBarcode_Telepen::filtered_text(const std::string& data) const {
    if (numeric_mode == 0) return data.empty() ? std::string("<>") : data;
    if (data.empty()) return "00";
    std::string encodable;
    for (char c : symbol_text(data))
        if (c >= '0' && c <= '9') encodable += c;
    return encodable;
}

int CBarcode_Telepen::get_module_count() { return static_cast<int>(symbol_text(layout.encodable_text).size()) * 16; }

void CBarcode_Telepen::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m);
    const double narrow = m.narrow_width;
    int& width = m.symbol_width;
    const int length = static_cast<int>(symbol_text(l->encodable_text).size());
    if (numeric_mode != 0) {
        const int n = length + length % 2;
        width = units::trunc(n * 8 * narrow);
        if (start_char == kStart) width = units::trunc(width + 16 * narrow);
        if (stop_char == kStop) width = units::trunc(width + 16 * narrow);
        width = units::trunc(width + 16 * narrow);
    } else {
        const int n = length + (start_char == kStart) + (stop_char == kStop);
        width = units::trunc((n + 1) * 16 * narrow);
    }
}

} // namespace zelmark
