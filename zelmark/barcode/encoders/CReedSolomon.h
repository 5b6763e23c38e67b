#pragma once
// The bar string of an Australia Post 4-state customer barcode: start bars, format control code,
// sorting code, customer information, filler, four Reed-Solomon parity symbols over GF(64) and stop
// bars. Bars are '0' full bar, '1' ascender, '2' descender, '3' tracker; a blank marks a bar that
// could not be encoded.
#include <array>
#include <string>
#include <string_view>

namespace zelmark {

struct CApBars {
    std::string bars; // every bar of the layout, left to right
    int error = 0;    // 0, or one of CReedSolomon's error numbers
};

class CReedSolomon {
public:
    // Error numbers.
    static constexpr int kOk = 0;
    static constexpr int kBadFormatCode = 1;
    static constexpr int kBadSortingCode = 2;
    static constexpr int kBadCustomerInfo = 3;
    static constexpr int kBadCharacter = 4;
    static constexpr int kBadRange = 5;

    virtual ~CReedSolomon() = default;

    // Each runs start bars, code, sorting code, customer information, filler, parity and stop bars
    // in this order and stops at the first error; bars not reached stay blank.
    static CApBars encode_standard(std::string_view code, std::string_view sorting_code); // 37 bars
    static CApBars encode_c2_numeric(std::string_view code, std::string_view sorting_code,
                                     std::string_view info); // 52 bars
    static CApBars encode_c2_text(std::string_view code, std::string_view sorting_code, std::string_view info);
    static CApBars encode_c3_numeric(std::string_view code, std::string_view sorting_code,
                                     std::string_view info); // 67 bars
    static CApBars encode_c3_text(std::string_view code, std::string_view sorting_code, std::string_view info);

    // The parity symbols p0..p3 of a bar string of 37, 52 or 67 bars, from its data bars (bar 3 up to
    // the parity bars). The parity bars are written p3, p2, p1, p0.
    static std::array<int, 4> add_parity(std::string_view bars);

    // The two N bars of a character, the three C bars of a character ("" when the table has none).
    static std::string_view n_bars(char c);
    static std::string_view c_bars(char c);
};

} // namespace zelmark
