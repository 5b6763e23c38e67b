#pragma once
// The readable digits of the EAN/UPC family: each digit drawn alone at a fixed module step from
// the previous one, along the reading direction of the object's rotation.
#include <array>
#include <string>

namespace platform {
class CDC;
}

namespace zelmark {

class CBarcodeBase;

namespace eanupc {

// The modules before a digit, part of the symbol by part of the symbol (a 0 ends the list): the
// digits move on as the bars' painter does, whole device units at the end of each part.
using DigitStep = std::array<int, 4>;

// How one symbology places its digits: the step before each digit, the index of the check digit
// (skipped when the object hides it; -1 for none) and whether the first and the last digit use
// the small font.
struct DigitSteps {
    const DigitStep* steps;
    int count;
    int check_index;
    bool small_outer;
};

// Draws the digits of `text` on `dc` (none without one) from (x, y) and stores through
// `extent` the distance from the origin to the last digit drawn (0 when none is, or for a
// rotation other than 0, 90, 180 and 270). A module is `narrow` view units wide; in printer dots
// it is converted with `zoom` and `dpi`.
void draw_digits(platform::CDC* dc, const CBarcodeBase& o, const std::string& text, int x, int y, int print_in_dots,
                 double zoom, int dpi, double narrow, const DigitSteps& layout, int* extent);

// The digit count of a filter: `text` reduced to its digits, padded on the left with '0' or cut to
// its first `length` digits.
std::string fixed_digits(const std::string& text, std::size_t length);

} // namespace eanupc
} // namespace zelmark
