#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"

#include <cmath>

namespace zelmark {

std::string CCtrlBarcode_MSI::get_digit_pattern(char c) {
    if (c < '0' || c > '9') return {};
    std::string pattern;
    for (int bit = 3; bit >= 0; --bit) pattern += ((c - '0') >> bit) & 1 ? "bbs" : "bss";
    return pattern;
}

int CCtrlBarcode_MSI::calc_mod10(const std::string& digits) {
    // The last digit and every second one before it, read as one number, doubled; the digits of
    // the product and the other digits summed.
    std::string doubled_part;
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if ((n - 1 - i) % 2 == 0) doubled_part += digits[i];
        else sum += digits[i] - '0';
    }
    // Doubling digit by digit from the right, with the carry, gives the product's digits.
    std::string product;
    int carry = 0;
    for (auto it = doubled_part.rbegin(); it != doubled_part.rend(); ++it) {
        const int v = (*it - '0') * 2 + carry;
        product += static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    if (carry) product += static_cast<char>('0' + carry);
    for (char c : product) sum += c - '0';
    return (10 - sum % 10) % 10;
}

int CCtrlBarcode_MSI::calc_mod11(const std::string& digits) {
    long long sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) sum += static_cast<long long>(*it - '0') * weight++;
    return static_cast<int>((11 - sum % 11) % 11);
}

// A modulo-11 value of 10 has no digit of its own: it is painted and shown as the two digits "10".
std::string CCtrlBarcode_MSI::check_digits(int value) {
    return value == 10 ? "10" : std::string(1, static_cast<char>('0' + value));
}

std::vector<std::string> CCtrlBarcode_MSI::symbol_patterns(CBarcode_MSI& o) {
    std::vector<std::string> patterns{kStart};
    std::string data = o.encodable_text;
    const bool check = o.msi_check_on != 0;
    if (check && data.size() == CBarcode_MSI::kMaxDigits) data.resize(CBarcode_MSI::kMaxDigits - 1);
    for (char c : data) patterns.push_back(get_digit_pattern(c));
    if (check) {
        std::string first;
        std::string k;
        switch (o.msi_check_variant) {
        case 0: k = check_digits(calc_mod10(data)); break;
        case 2: k = check_digits(calc_mod11(data)); break;
        case 1:
        case 3:
            first = check_digits(calc_mod10(data));
            o.encodable_text += first;
            for (char c : first) patterns.push_back(get_digit_pattern(c));
            k = check_digits(o.msi_check_variant == 1 ? calc_mod10(data + first) : calc_mod11(data + first));
            break;
        default: k = "0"; break;
        }
        for (char c : k) patterns.push_back(get_digit_pattern(c));
        if (o.readable_option1 == 0) {
            if (o.encodable_text.size() == CBarcode_MSI::kMaxDigits)
                o.encodable_text.replace(CBarcode_MSI::kMaxDigits - 1, 1, k);
            else o.encodable_text += k;
        }
    }
    patterns.push_back(kStop);
    return patterns;
}

int CCtrlBarcode_MSI::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_MSI::set_target_dc(platform::CDC* dc, int, CDrawBase* object) {
    CGlobal::guard(0xC60, [&] { barcode_cast<CBarcode_MSI>(object, 0xE400011Fu).draw_dc = dc; });
}

void CCtrlBarcode_MSI::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC61, [&] {
        auto& o = barcode_cast<CBarcode_MSI>(object, 0xE4000120u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE800029Du);
        o.data_text = o.encodable_text = "1234";
        o.type_index = 15;
        o.msi_check_on = 1;
        o.msi_check_variant = 0;
        o.narrow_width_mm = 0.1;
        o.ratio = 2.0;
        o.bar_height_mm = 4.0;
        o.narrow_width = zoom * 10 * 0.1;
        o.wide_width = 2.0 * o.narrow_width;
        o.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
    });
}

void CCtrlBarcode_MSI::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_MSI>(dc, object, zoom, 0xE4000120u, 0xC62, [&](CBarcode_MSI& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_MSI::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_MSI>(object, step, id, dx, dy, zoom, 0xE4000122u);
}

void CCtrlBarcode_MSI::encode_and_draw(CBarcode_MSI& o, double) {
    double module = o.narrow_width, height = o.bar_height;
    // In printer dots a module is a whole number of dots, the bars a whole height.
    if (print_in_dots) module = std::round(in_device_units(module)), height = std::trunc(in_device_units(height));
    for (const std::string& pattern : symbol_patterns(o)) paint_modules(o, pattern, module, height);
}

} // namespace zelmark
