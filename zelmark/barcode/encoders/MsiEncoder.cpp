#include "zelmark/barcode/encoders/MsiEncoder.h"

namespace zelmark::encoders::msi {

std::string digit_pattern(char c) {
    if (c < '0' || c > '9') return {};
    std::string pattern;
    pattern.reserve(12);
    for (int bit = 3; bit >= 0; --bit) pattern += ((c - '0') >> bit) & 1 ? "bbs" : "bss";
    return pattern;
}

int mod10(std::string_view digits) {
    // The last digit and every second one before it, read as one number, doubled; the digits of
    // the product and the other digits summed.
    std::string doubled_part;
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if ((n - 1 - i) % 2 == 0) doubled_part += digits[static_cast<std::size_t>(i)];
        else sum += digits[static_cast<std::size_t>(i)] - '0';
    }
    // Doubling digit by digit from the right, with the carry, gives the product's digits.
    int carry = 0;
    for (auto it = doubled_part.rbegin(); it != doubled_part.rend(); ++it) {
        const int v = (*it - '0') * 2 + carry;
        sum += v % 10;
        carry = v / 10;
    }
    sum += carry;
    return (10 - sum % 10) % 10;
}

int mod11(std::string_view digits) {
    // From the last digit backwards the weights 2 to 9, and again from 2 (NCR's weighting).
    long long sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += static_cast<long long>(*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    return static_cast<int>((11 - sum % 11) % 11);
}

// A modulo-11 value of 10 has no digit of its own: it is painted and shown as the two digits "10".
std::string check_digits(int value) { return value == 10 ? "10" : std::string(1, static_cast<char>('0' + value)); }

Symbol encode(std::string_view digits, bool check, int method) {
    Symbol s;
    s.pattern.elements.reserve((digits.size() + 3) * 12 + 7);
    s.pattern.add(kStart);
    for (char c : digits) s.pattern.add(digit_pattern(c));
    if (check) {
        switch (method) {
        case 0: s.last = check_digits(mod10(digits)); break;
        case 2: s.last = check_digits(mod11(digits)); break;
        case 1:
        case 3: {
            s.first = check_digits(mod10(digits));
            std::string both(digits);
            both += s.first;
            s.last = check_digits(method == 1 ? mod10(both) : mod11(both));
            break;
        }
        default: s.last = "0"; break;
        }
        for (char c : s.first) s.pattern.add(digit_pattern(c));
        for (char c : s.last) s.pattern.add(digit_pattern(c));
    }
    s.pattern.add(kStop);
    return s;
}

} // namespace zelmark::encoders::msi
