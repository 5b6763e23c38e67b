#include "zelmark/export/dpl/DplBarcodeData.h"

#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/DataMatrixEcc200.h"

namespace zelmark::dpl {

namespace {

bool zeros(const std::string& s, std::size_t n) { return s.size() >= n && s.compare(0, n, std::string(n, '0')) == 0; }

// The add-on's length from an EAN or UPC-A Special ("BIT2", "BIT5").
std::size_t with_addon(std::string_view addon, std::size_t two, std::size_t five, std::size_t none) {
    return addon == "BIT2" ? two : addon == "BIT5" ? five : none;
}

} // namespace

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
    const std::size_t length = own_addon == "BIT2"   ? (six ? 9 : 15)
                               : own_addon == "BIT5" ? (six ? 12 : 18)
                                                     : (six ? 7 : 13);
    std::string o;
    bool rules = true;
    if (own_addon == "BIT5" && !six && n >= 13) {
        // The data as given loses its surplus from position 7 on and its first character.
        o = data;
        if (o.size() > 7) o.erase(7, n - 7 < o.size() - 7 ? n - 7 : o.size() - 7);
        if (!o.empty()) o.erase(0, 1);
        o.insert(0, "000000");
    } else if (n >= length) {
        o = d.substr(0, length);
        rules = false;
    } else {
        o = std::string(length - n, '0') + d;
    }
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
    if (!o.empty()) o[0] = number_system == "1" ? '1' : '0';
    return o;
}

std::string digits_to_length(std::string_view data, std::size_t length) {
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() < length) d.insert(0, length - d.size(), '0');
    d.resize(length);
    return d;
}

std::string ean_upc_digits(std::string_view sub_type, std::string_view special, std::string_view data) {
    if (sub_type == "EAN13") return digits_to_length(data, with_addon(special, 14, 17, 12));
    if (sub_type == "EAN8") return digits_to_length(data, with_addon(special, 9, 12, 7));
    if (sub_type == "UPCA") return digits_to_length(data, with_addon(special, 13, 16, 11));
    if (sub_type == "UPCE") return upce_digits(upce_options(special), data);
    return {};
}

std::string ean_upc_data(std::string_view sub_type, std::string_view special, std::string_view data) {
    std::string d = ean_upc_digits(sub_type, special, data);
    if (sub_type == "EAN13") d.resize(12);
    else if (sub_type == "EAN8") d.resize(7);
    else if (sub_type == "UPCA") d.resize(11);
    else if (sub_type == "UPCE") d = d.size() > 1 ? d.substr(1, 6) : std::string();
    return d;
}

std::string addon_data(std::size_t places, std::string_view main_digits, std::string_view data) {
    if (main_digits.empty()) return digits_to_length(data, places);
    return std::string(main_digits.size() > places ? main_digits.substr(main_digits.size() - places) : main_digits);
}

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

} // namespace zelmark::dpl
