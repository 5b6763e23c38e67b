/*
 * Turns data text into the digit string of a UPC-E symbol and draws its readable digits. filter
 * keeps the digits, pads or cuts them to a length set by the data form and add-on, and puts the
 * number system in first place; draw_readable_text hands a step table to eanupc::draw_digits. The
 * fields that steer filter follow the base record through Serialize and copy_from.
 */
#include "zelmark/barcode/CBarcode_UPCE.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/barcode/EanUpcDigits.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_UPCE, CBarcode_UPCA, 0x80000001u)

CBarcode_UPCE::CBarcode_UPCE() {
    kind = kBarcode;
    type_index = symbology::kUPCE;
    variable_flag = 1;
}

void CBarcode_UPCE::Serialize(platform::CArchive& ar) {
    CBarcode_UPCA::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_UPCE), upce_version), number_system, long_data_form);
}

void CBarcode_UPCE::copy_from(const CDrawBase* source) {
    CBarcode_UPCA::copy_from(source);
    CGlobal::guard(0xB0E, [&] {
        if (!source) platform::throw_code(0xE4000071u);
        const auto& s = platform::kind_cast<CBarcode_UPCE>(*source, 0xE4000071u);
        number_system = s.number_system;
        long_data_form = s.long_data_form;
    });
}

namespace {

// Whether the first n characters of t are zeros; a shorter text is compared whole.
bool zero_prefix(const std::string& t, std::size_t n) { return t.substr(0, n) == std::string(n, '0'); }

std::string from(const std::string& t, std::size_t pos, std::size_t n) {
    return pos < t.size() ? t.substr(pos, n) : "";
}

} // namespace

std::string CBarcode_UPCE::filter(std::string* data) const {
    std::string& text = *data;
    std::string out;
    const int k = addon_kind;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    const long long length = static_cast<long long>(digits.size());
    out = digits;
    const int addon = k == kAddon2 ? 1 : k == kAddon5 ? 2 : 0;
    static constexpr int kShort[3] = {7, 9, 12}, kLong[3] = {13, 15, 18};
    const long long target = long_data_form == 1 ? kLong[addon] : kShort[addon];
    long long zeros = target - length;
    // With 13 or more digits the text has at least 13 characters, so both erase positions below
    // are in range. The caller's string is changed here.
    if (long_data_form == 1 && addon != 0 && length >= 13) {
        // The long form with an add-on is read from the data text itself, which stays shortened.
        if (addon == 1) text.erase(13, static_cast<std::size_t>(length - 13));
        else text.erase(7, static_cast<std::size_t>(length - 7));
        text.erase(0, 1);
        out = text;
        zeros = addon == 1 ? 3 : 6;
    }
    if (zeros > 0) {
        out.insert(0, static_cast<std::size_t>(zeros), '0');
        const std::string& t = out;
        // In the long form, data 123 is padded to 0000000000123; its ten leading zeros select
        // positions 7 to 12 plus a 0, giving 0001230.
        if (addon == 0) {
            if (zero_prefix(t, 10)) out = from(t, 7, 6) + "0";
        } else if (addon == 1) {
            if (zero_prefix(t, 12)) out = from(t, 7, 9) + "0";
            else if (zero_prefix(t, 3)) out = t.substr(0, 9);
        } else {
            if (zero_prefix(t, 15)) out = from(t, 7, 12) + "0";
            else if (zero_prefix(t, 6)) out = t.substr(0, 12);
        }
    } else {
        out.resize(std::min<std::size_t>(out.size(), static_cast<std::size_t>(target)));
    }
    // The first position is overwritten, not prefixed: short data 123456 is padded to 0123456 and
    // becomes 1123456 for number system 1.
    if (!out.empty()) out[0] = number_system == 1 ? '1' : '0';
    return out;
}

int CBarcode_UPCE::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots,
                                      double zoom, int dpi, int* extent, double narrow) const {
    // With a module of one unit the second digit stands at 12 and the eighth at 63; hiding the
    // check digit ends the extent at 47.
    static constexpr eanupc::DigitStep kSteps[8] = {{0}, {9, 3}, {7}, {7}, {7}, {7}, {7}, {7, 6, 3}};
    eanupc::draw_digits(dc, *this, text, x, y, print_in_dots, zoom, dpi, narrow,
                        {kSteps, 8, 7, outer_digits_small == 1}, extent);
    return 0;
}

} // namespace zelmark
