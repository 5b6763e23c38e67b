/*
 * Reduces a text to at most 14 digits and works out the symbol's width from them and the two
 * check-digit settings. The settings travel with the object through Serialize and copy_from;
 * lay_out_metrics reads the layout's encodable text, which has to be filled first.
 */
#include "zelmark/barcode/CBarcode_MSI.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_MSI, CBarcodeBase, 0x80000001u)

CBarcode_MSI::CBarcode_MSI() {
    kind = kBarcode;
    type_index = symbology::kMSI;
}

void CBarcode_MSI::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_MSI), record_version), msi_check_on, msi_check_variant);
}

void CBarcode_MSI::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB08, [&] {
        if (!source) platform::throw_code(0xE4000069u);
        const auto& s = platform::kind_cast<CBarcode_MSI>(*source, 0xE4000069u);
        msi_check_variant = s.msi_check_variant;
        msi_check_on = s.msi_check_on;
    });
}

std::string CBarcode_MSI::filtered_text(const std::string& data) const {
    std::string encodable;
    for (char c : symbol_text(data))
        if (c >= '0' && c <= '9') encodable += c;
    if (encodable.size() > kMaxDigits) encodable.resize(kMaxDigits);
    // A text without digits still gives a symbol, that of a single 0.
    if (encodable.empty()) encodable.assign(1, '0');
    return encodable;
}

void CBarcode_MSI::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m);
    int n = static_cast<int>(l->encodable_text.size());
    // Check digits widen the symbol only below 14 digits: 5 digits with one check digit make 6 *
    // 12 + 7 = 79 modules, with two 91.
    if (n < static_cast<int>(kMaxDigits) && msi_check_on != 0)
        n += msi_check_variant == 0 || msi_check_variant == 2 ? 1 : 2;
    m.symbol_width = units::trunc((n * 12 + 7) * m.narrow_width);
}

} // namespace zelmark
