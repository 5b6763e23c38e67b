#include "zelmark/barcode/CBarcode_Code93.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/barcode/encoders/Code93Encoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Code93, CBarcodeBase, 0x80000001u)

CBarcode_Code93::CBarcode_Code93() {
    kind = kBarcode;
    type_index = symbology::kCode93;
}

void CBarcode_Code93::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Code93), record_version));
}

void CBarcode_Code93::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB04, [&] {
        if (!source) platform::throw_code(0xE4000074u);
        platform::kind_cast<CBarcode_Code93>(*source, 0xE4000074u);
    });
}

void CBarcode_Code93::get_full_ascii_pair(int c, int* first, int* second) {
    encoders::code93::full_ascii_pair(c, first, second);
}

std::string CBarcode_Code93::filtered_text(const std::string& data_text) const {
    const std::string data = symbol_text(data_text);
    if (data.empty()) return "<0>";
    std::string encodable;
    for (char c : data)
        if (static_cast<unsigned char>(c) < 128) encodable += c;
    return encodable;
}

// Bytes of 128 and above carry no Code 93 character: they are neither painted nor counted, so the
// width matches the symbol drawn.
int CBarcode_Code93::module_count(const std::string& data) {
    return (static_cast<int>(encoders::code93::data_values(symbol_text(data)).size()) + 4) * 9 + 1;
}

void CBarcode_Code93::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    common_metrics(zoom, &l->measures);
    l->measures.symbol_width = units::trunc(module_count(l->data_text) * l->measures.narrow_width);
}

} // namespace zelmark
