#include "zelmark/barcode/CBarcode_Code93.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Code93, CBarcodeBase, 0x80000001u)

CBarcode_Code93::CBarcode_Code93() {
    kind = kBarcode;
    type_index = 4;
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
    if (c < 0 || c > 127) return;
    constexpr int kDollar = 43, kPercent = 44, kSlash = 45, kPlus = 46;
    int f = -1, s = -1;
    if (c >= '0' && c <= '9') f = c - '0';
    else if (c >= 'A' && c <= 'Z') f = c - 'A' + 10;
    else if (c == '-') f = 36;
    else if (c == '.') f = 37;
    else if (c == ' ') f = 38;
    else if (c == '$') f = 39;
    else if (c == '/') f = 40;
    else if (c == '+') f = 41;
    else if (c == '%') f = 42;
    else if (c == 0) f = kPercent, s = 30;
    else if (c <= 26) f = kDollar, s = c - 1 + 10;
    else if (c <= 31) f = kPercent, s = c - 27 + 10;
    else if (c >= '!' && c <= '#') f = kSlash, s = c - '!' + 10;
    else if (c >= '&' && c <= '*') f = kSlash, s = c - '&' + 15;
    else if (c == ',') f = kSlash, s = 21;
    else if (c == ':') f = kSlash, s = 35;
    else if (c >= ';' && c <= '?') f = kPercent, s = c - ';' + 15;
    else if (c == '@') f = kPercent, s = 31;
    else if (c >= '[' && c <= '_') f = kPercent, s = c - '[' + 20;
    else if (c == '`') f = kPercent, s = 32;
    else if (c >= 'a' && c <= 'z') f = kPlus, s = c - 'a' + 10;
    else f = kPercent, s = c - '{' + 25; // '{' to DEL
    *first = f;
    *second = s;
}

int CBarcode_Code93::filter_data() {
    const std::string data = symbol_text(data_text);
    if (data.empty()) {
        encodable_text = "<0>";
        return 0;
    }
    encodable_text.clear();
    for (char c : data)
        if (static_cast<unsigned char>(c) < 128) encodable_text += c;
    return 0;
}

// Bytes of 128 and above carry no Code 93 character: they are neither painted nor counted, so the
// width matches the symbol drawn.
int CBarcode_Code93::get_module_count() {
    int count = 0;
    for (char c : symbol_text(data_text)) {
        const int code = static_cast<unsigned char>(c);
        if (code > 127) continue;
        int first = -1, second = -1;
        get_full_ascii_pair(code, &first, &second);
        count += second == -1 ? 1 : 2;
    }
    return (count + 4) * 9 + 1;
}

int CBarcode_Code93::update_metrics(double zoom) {
    update_common_metrics(zoom);
    symbol_width = units::trunc(get_module_count() * narrow_width);
    return 0;
}

} // namespace zelmark
