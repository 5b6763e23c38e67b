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
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Code128), record_version), code_set_mode, symbol_char_count,
              code_set_sequence);
    if (ar.IsLoading()) check_range(ar, symbol_char_count, 0, kMaxSymbolChars);
}

void CBarcode_Code128::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB05, [&] {
        if (!source) platform::throw_code(0xE4000066u);
        const auto& s = platform::kind_cast<CBarcode_Code128>(*source, 0xE4000066u);
        code_set_mode = s.code_set_mode;
        code_set_sequence = s.code_set_sequence;
        symbol_char_count = s.symbol_char_count;
    });
}

std::string CBarcode_Code128::filtered_text(const std::string& data_text) const {
    std::string encodable;
    if (data_text.empty()) return code_set_mode == kSetC ? "00" : "<>";
    const std::string data = symbol_text(data_text);
    auto keep = [&](auto&& in_set) {
        for (char ch : data) {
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
        if (encodable.size() % 2 == 1) encodable.insert(encodable.begin(), '0');
        break;
    case kAuto:
    case kAutoA: encodable = data_text; break;
    default: break;
    }
    return encodable;
}

void CBarcode_Code128::lay_out_metrics(double zoom, CBarcodeLayout* l) const { common_metrics(zoom, &l->measures); }

void CBarcode_Code128::layout_into(CBarcodeLayout& l) const {
    CBarcodeBase::layout_into(l);
    l.code128.code_sets = code_set_sequence;
    l.code128.symbol_chars = symbol_char_count;
}

void CBarcode_Code128::assign_layout(const CBarcodeLayout& l) {
    CBarcodeBase::assign_layout(l);
    code_set_sequence = l.code128.code_sets;
    symbol_char_count = l.code128.symbol_chars;
}

} // namespace zelmark
