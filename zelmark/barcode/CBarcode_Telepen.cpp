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

int CBarcode_Telepen::filter_data() {
    if (numeric_mode == 0) {
        encodable_text = data_text.empty() ? std::string("<>") : data_text;
        return 0;
    }
    if (data_text.empty()) {
        encodable_text = "00";
        return 0;
    }
    encodable_text.clear();
    for (char c : symbol_text(data_text))
        if (c >= '0' && c <= '9') encodable_text += c;
    return 0;
}

int CBarcode_Telepen::get_module_count() { return static_cast<int>(symbol_text(encodable_text).size()) * 16; }

int CBarcode_Telepen::update_metrics(double zoom) {
    update_common_metrics(zoom);
    const int length = static_cast<int>(symbol_text(encodable_text).size());
    if (numeric_mode != 0) {
        const int n = length + length % 2;
        symbol_width = units::trunc(n * 8 * narrow_width);
        if (start_char == kStart) symbol_width = units::trunc(symbol_width + 16 * narrow_width);
        if (stop_char == kStop) symbol_width = units::trunc(symbol_width + 16 * narrow_width);
        symbol_width = units::trunc(symbol_width + 16 * narrow_width);
    } else {
        const int n = length + (start_char == kStart) + (stop_char == kStop);
        symbol_width = units::trunc((n + 1) * 16 * narrow_width);
    }
    return 0;
}

} // namespace zelmark
