#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/barcode/EanUpcDigits.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EANUPC_2digit, CBarcodeBase, 0x80000001u)

CBarcode_EANUPC_2digit::CBarcode_EANUPC_2digit() {
    kind = kBarcode;
    type_index = symbology::kAddon2;
    ratio = 2.0;
}

void CBarcode_EANUPC_2digit::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_EANUPC_2digit), addon_version), stand_alone);
}

void CBarcode_EANUPC_2digit::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0A, [&] {
        if (!source) platform::throw_code(0xE4000068u);
        stand_alone = platform::kind_cast<CBarcode_EANUPC_2digit>(*source, 0xE4000068u).stand_alone;
    });
}

std::string CBarcode_EANUPC_2digit::filtered_text(const std::string& data) const {
    return eanupc::fixed_digits(data, static_cast<std::size_t>(digit_count()));
}

void CBarcode_EANUPC_2digit::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m);
    m.symbol_width = units::trunc(modules() * m.narrow_width);
}

int CBarcode_EANUPC_2digit::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y,
                                               int print_in_dots, double zoom, int dpi, int* extent,
                                               double narrow) const {
    static constexpr eanupc::DigitStep kSteps[5] = {{3}, {9}, {9}, {9}, {9}};
    eanupc::draw_digits(dc, *this, text, x, y, print_in_dots, zoom, dpi, narrow, {kSteps, digit_count(), -1, false},
                        extent);
    return 0;
}

} // namespace zelmark
