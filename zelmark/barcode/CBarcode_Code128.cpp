/*
 * Reduces the data to the characters that the chosen code set can carry. Automatic modes pass the
 * data text through unchanged, while the fixed sets filter what symbol_text returns. Empty data
 * gets a placeholder before the mode is looked at any further.
 */
#include "zelmark/barcode/CBarcode_Code128.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Code128, CBarcodeBase, 0x80000001u)

CBarcode_Code128::CBarcode_Code128() {
    kind = kBarcode;
    type_index = symbology::kCode128;
}

void CBarcode_Code128::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Code128), record_version), code_set_mode,
              layout.code128.symbol_chars, layout.code128.code_sets);
    // The count was just read from the archive, so it is checked on loading only.
    if (ar.IsLoading()) check_range(ar, layout.code128.symbol_chars, 0, kMaxSymbolChars);
}

void CBarcode_Code128::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB05, [&] {
        if (!source) platform::throw_code(0xE4000066u);
        const auto& s = platform::kind_cast<CBarcode_Code128>(*source, 0xE4000066u);
        code_set_mode = s.code_set_mode;
    });
}

std::string CBarcode_Code128::filtered_text(const std::string& data_text) const {
    // Set C encodes digits in pairs, so its placeholder is two digits.
    if (data_text.empty()) return code_set_mode == kSetC ? "00" : "<>";
    // The automatic modes encode the data text as it is.
    if (code_set_mode == kAuto || code_set_mode == kAutoA) return data_text;
    std::string encodable;
    const std::string data = symbol_text(data_text);
    auto keep = [&](auto&& in_set) {
        for (char ch : data) {
            // Without the cast, bytes above 127 would be negative where char is signed and would
            // pass the `c <= 95` test of set A.
            const int c = static_cast<unsigned char>(ch);
            if (in_set(c)) encodable += ch;
        }
    };
    switch (code_set_mode) {
    case kSetA:
        keep([](int c) { return c <= 95; });
        if (encodable.empty()) encodable = "0";
        break;
    case kSetB:
        keep([](int c) { return c >= 32 && c <= 127; });
        if (encodable.empty()) encodable = "0";
        break;
    case kSetC:
        keep([](int c) { return c >= '0' && c <= '9'; });
        // A leading zero completes the last pair without changing the number: "123" becomes
        // "0123", encoded as 01 and 23.
        if (encodable.size() % 2 == 1) encodable.insert(encodable.begin(), '0');
        break;
    default: break;
    }
    return encodable;
}

void CBarcode_Code128::lay_out_metrics(double zoom, CBarcodeLayout* l) const { common_metrics(zoom, &l->measures); }

} // namespace zelmark
