/*
 * Turns a barcode's data and option strings into the digits, option text and code-set commands of
 * a DPL record. For EAN and UPC, ean_upc_digits brings the data to the length its symbology and
 * add-on call for, ean_upc_data cuts the main symbol out of that, and addon_data takes the add-on
 * from the end. For Code 128, code128_start chooses the start symbol and code128_record_data
 * builds the record from it, switching sets as the data demands. The functions share no state:
 * each result depends on the arguments alone.
 */
#include "zelmark/export/dpl/DplBarcodeData.h"

#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/DataMatrixEcc200.h"

namespace zelmark::dpl {

namespace {

// A string shorter than `n` does not pass, which the length rules in upce_digits rely on.
bool zeros(const std::string& s, std::size_t n) { return s.size() >= n && s.compare(0, n, std::string(n, '0')) == 0; }

// The add-on's length from an EAN or UPC-A Special ("BIT2", "BIT5").
std::size_t with_addon(std::string_view addon, std::size_t two, std::size_t five, std::size_t none) {
    return addon == "BIT2" ? two : addon == "BIT5" ? five : none;
}

} // namespace

// The string is one number-system character, an optional four-character add-on, then the form. The
// length tells the two layouts apart: "0BIT6UCC" has 8 characters and no add-on, while
// "0BIT2BIT6UCC" has 12 and splits into "0", "BIT2" and "BIT6UCC".
UpcEOptions upce_options(std::string_view special) {
    UpcEOptions o;
    o.number_system = special.substr(0, 1);
    if (special.size() >= 9) {
        o.addon = special.substr(1, 4);
        o.form = special.substr(5);
    } else {
        o.form = special.size() > 1 ? special.substr(1) : std::string_view();
    }
    return o;
}

std::string upce_digits(const UpcEOptions& options, std::string_view data) {
    const std::string& own_addon = options.addon;
    const std::string& form = options.form;
    const std::string& number_system = options.number_system;
    const bool six = form == "BIT6UCC";
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    const std::size_t n = d.size();
    // The base is 7 digits for the BIT6UCC form and 13 otherwise, plus 2 or 5 for the add-on.
    const std::size_t length = own_addon == "BIT2"   ? (six ? 9 : 15)
                               : own_addon == "BIT5" ? (six ? 12 : 18)
                                                     : (six ? 7 : 13);
    std::string o;
    bool rules = true;
    if (own_addon == "BIT5" && !six && n >= 13) {
        // The data as given loses its surplus from position 7 on and its first character.
        o = data;
        // For the 13 digits "1234567890123" this leaves "1234567", then "234567", then
        // "000000234567".
        if (o.size() > 7) o.erase(7, n - 7 < o.size() - 7 ? n - 7 : o.size() - 7);
        if (!o.empty()) o.erase(0, 1);
        o.insert(0, "000000");
    } else if (n >= length) {
        // Data that is long enough is cut on the right and skips the zero rules below.
        o = d.substr(0, length);
        rules = false;
    } else {
        o = std::string(length - n, '0') + d;
    }
    // Shortens data with many leading zeros, testing the longer run first because it would pass
    // the shorter test too. Without an add-on, "123" is padded to "0000000000123", and the six
    // digits from position 7 plus a zero give "0001230".
    if (rules) {
        if (own_addon == "BIT2") {
            if (zeros(o, 12)) o = o.substr(7, 8) + "0";
            else if (zeros(o, 3)) o = o.substr(0, 9);
        } else if (own_addon == "BIT5") {
            if (zeros(o, 15)) o = o.substr(7, 11) + "0";
            else if (zeros(o, 6)) o = o.substr(0, 12);
        } else if (zeros(o, 10)) {
            o = o.substr(7, 6) + "0";
        }
    }
    // The first digit is replaced by the number system; anything but "1" counts as 0.
    if (!o.empty()) o[0] = number_system == "1" ? '1' : '0';
    return o;
}

// Pads on the left but cuts on the right: for length 5, "12a3" gives "00123" and "1234567" gives
// "12345". Empty data gives all zeros.
std::string digits_to_length(std::string_view data, std::size_t length) {
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() < length) d.insert(0, length - d.size(), '0');
    d.resize(length);
    return d;
}

// The lengths leave out the check digit: 12 for EAN-13, then 14 or 17 with an add-on. An unknown
// sub type gives an empty string.
std::string ean_upc_digits(std::string_view sub_type, std::string_view special, std::string_view data) {
    if (sub_type == "EAN13") return digits_to_length(data, with_addon(special, 14, 17, 12));
    if (sub_type == "EAN8") return digits_to_length(data, with_addon(special, 9, 12, 7));
    if (sub_type == "UPCA") return digits_to_length(data, with_addon(special, 13, 16, 11));
    if (sub_type == "UPCE") return upce_digits(upce_options(special), data);
    return {};
}

std::string ean_upc_data(std::string_view sub_type, std::string_view special, std::string_view data) {
    std::string d = ean_upc_digits(sub_type, special, data);
    // The digits are at least this long already, so resizing cuts off the add-on and never pads.
    // UPC-E drops its number-system digit and keeps the next six.
    if (sub_type == "EAN13") d.resize(12);
    else if (sub_type == "EAN8") d.resize(7);
    else if (sub_type == "UPCA") d.resize(11);
    else if (sub_type == "UPCE") d = d.size() > 1 ? d.substr(1, 6) : std::string();
    return d;
}

// Given the main symbol's digits, the add-on is their tail: "12345678901299" with 2 places gives
// "99". Without them it is made from the data.
std::string addon_data(std::size_t places, std::string_view main_digits, std::string_view data) {
    if (main_digits.empty()) return digits_to_length(data, places);
    return std::string(main_digits.size() > places ? main_digits.substr(main_digits.size() - places) : main_digits);
}

// The last six characters decide. Other options pass through unchanged; an automatic size is
// replaced by the computed one, so "ABCDAUTOSQ" with an 18 by 18 symbol becomes "ABCD018018". If
// the encoding fails, both numbers are 000.
std::string data_matrix_options(std::string_view special, std::string_view text) {
    const std::string_view six = special.size() > 6 ? special.substr(special.size() - 6) : special;
    if (six != "AUTOSQ" && six != "AUTORE") return std::string(special);
    // The size of the symbol the printer makes of the record's bytes, which carry no ECI.
    int columns = 0, rows = 0;
    CModuleMatrix m;
    if (encoders::datamatrix::encode(platform::text::utf8_to_cp936(text), 0, 0, six == "AUTOSQ", m) ==
        encoders::datamatrix::Failure::none) {
        columns = m.columns();
        rows = m.rows();
    }
    return std::string(special.substr(0, 4)) + platform::text::format("%03d%03d", columns, rows);
}

// ---- Code 128 ----------------------------------------------------------------------------------------

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
// Sets A and B share the bytes 32-95; bytes from 128 up are in neither. The parameters are
// unsigned because a plain char may be negative there.
bool in_a(unsigned char c) { return c <= 95; }
bool in_b(unsigned char c) { return c >= 32 && c <= 127; }

// A byte of code set A as the printer takes it: its control bytes by the printer's letters.
char set_a_byte(unsigned char c) {
    // The control bytes 0-31 all move up by 96: 1 becomes 'a', 27 becomes '{'.
    if (c == 0) return '`';
    if (c <= 26) return static_cast<char>('a' + c - 1);
    if (c <= 30) return "{|}~"[c - 27];
    if (c == 31) return '\x7F';
    return static_cast<char>(c);
}

} // namespace

// Numbers below 3 are fixed code sets and 3 and 4 choose sets by the data; the functions below
// compare against this order.
int code128_set_number(std::string_view k) {
    if (k == "CODESETA") return 0;
    if (k == "CODESETB") return 1;
    if (k == "CODESETC") return 2;
    if (k == "AUTOSET") return 3;
    if (k == "AUTOSETA") return 4;
    return -1;
}

// A fixed set drops the bytes it cannot hold. Set C needs digit pairs, so an odd count gets a
// leading zero: "123" becomes "0123".
std::string code128_printable(std::string_view keyword, std::string_view data) {
    const int set = code128_set_number(keyword);
    if (data.empty()) return set == 2 ? "00" : "<>";
    std::string out;
    switch (set) {
    case 0:
    case 1:
        for (char c : data)
            if (set == 0 ? in_a(static_cast<unsigned char>(c)) : in_b(static_cast<unsigned char>(c))) out += c;
        if (out.empty()) out = "0";
        break;
    case 2:
        for (char c : data)
            if (digit(c)) out += c;
        if (out.size() % 2 == 1) out.insert(out.begin(), '0');
        break;
    case 3:
    case 4: out = data; break;
    default: break;
    }
    return out;
}

// 103, 104 and 105 are the Code 128 symbol values of Start A, B and C; 0 means no start.
int code128_start(int set, std::string_view data) {
    if (data.empty()) return 0;
    const bool first_four_digits =
        data.size() >= 4 && digit(data[0]) && digit(data[1]) && digit(data[2]) && digit(data[3]);
    switch (set) {
    case 0: return 103;
    case 1: return 104;
    case 2: return 105;
    case 3: {
        if (first_four_digits || (data.size() == 2 && digit(data[0]) && digit(data[1]))) return 105;
        // `c` is the first byte that is a control byte or above 127, `l` the first in 97-127. A
        // tab before "ab" gives c = 0 and l = 1, so set A starts; "a" before a tab starts set B.
        int c = -1, l = -1;
        for (std::size_t i = 0; i < data.size(); ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (c < 0 && (b < 32 || b >= 128)) c = static_cast<int>(i);
            if (l < 0 && b >= 97 && b <= 127) l = static_cast<int>(i);
        }
        if (c == -1) return 104;
        return l <= c ? 104 : 103;
    }
    case 4: {
        // This mode looks no further than the first byte once the four-digit test has failed.
        if (first_four_digits) return 105;
        const auto b = static_cast<unsigned char>(data[0]);
        return b >= 97 && b <= 127 ? 104 : 103;
    }
    default: return 0;
    }
}

std::string code128_record_data(std::string_view keyword, std::string_view data) {
    const int set_number = code128_set_number(keyword);
    const int start = code128_start(set_number, data);
    std::string out = start == 103 ? "A" : start == 104 ? "B" : start == 105 ? "C" : "";
    if (set_number < 0) return out;
    if (set_number < 3) {
        // A fixed set needs no switch commands; set A's control bytes are still mapped to letters.
        for (char c : data) out += start == 103 ? set_a_byte(static_cast<unsigned char>(c)) : c;
        return out;
    }
    enum { A, B, C } set = start == 103 ? A : start == 105 ? C : B;
    bool shift = false;
    // Leaving code set C for the byte `c`.
    auto leave_c = [&](unsigned char c) {
        // AUTOSET prefers set B and AUTOSETA set A, taking the other when the byte demands it.
        const bool to_b = set_number == 3 ? in_b(c) : !in_a(c);
        out += to_b ? "&E" : "&F";
        set = to_b ? B : A;
    };
    std::size_t digits_left = 0;
    for (char c : data) digits_left += digit(c);
    std::size_t i = 0;
    while (i < data.size()) {
        const auto c = static_cast<unsigned char>(data[i]);
        // Neither set holds such a byte, so without this skip the loop would switch between A and
        // B forever.
        if (c >= 128) {
            ++i;
            continue;
        }
        if (set == C) {
            if (i + 1 < data.size() && digit(data[i]) && digit(data[i + 1])) {
                out += data.substr(i, 2);
                digits_left -= 2;
                i += 2;
            } else {
                // Consumes nothing; the next pass writes the byte in the new set.
                leave_c(c);
            }
            continue;
        }
        if (set == A ? in_a(c) : in_b(c)) {
            // Set C is entered when an even number of digits is left, so that an odd one is
            // written beforehand. AUTOSET turns "A12345" into "BA1&D2345".
            if (data.size() - i >= 4 && digit(data[i]) && digit(data[i + 1]) && digit(data[i + 2]) &&
                digit(data[i + 3]) && digits_left % 2 == 0) {
                out += "&D";
                set = C;
                shift = false;
                continue;
            }
            out += set == A ? set_a_byte(c) : static_cast<char>(c);
            digits_left -= digit(data[i]);
            ++i;
            // A shift covers one byte, after which the earlier set returns.
            if (shift) {
                set = set == A ? B : A;
                shift = false;
            }
            continue;
        }
        const auto other = set == A ? B : A;
        // The next byte decides: if the other set holds it, the switch lasts, otherwise "&C"
        // shifts for one byte. In AUTOSET, "ab", a tab and "cd" give "Bab&Cicd", with the tab
        // written as 'i'.
        if (i + 1 < data.size()) {
            const auto n = static_cast<unsigned char>(data[i + 1]);
            if (n < 128 && (other == A ? in_a(n) : in_b(n))) {
                out += other == B ? "&E" : "&F";
            } else {
                out += "&C";
                shift = true;
            }
        } else {
            out += other == B ? "&E" : "&F";
        }
        set = other;
    }
    return out;
}

} // namespace zelmark::dpl
