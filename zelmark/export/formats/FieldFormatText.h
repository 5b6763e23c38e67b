#pragma once
// Text helpers of the field formats and the command-XML writers: the printer's digit characters
// and fixed-width numbers.
#include <string>

namespace zelmark {

// The four option characters in the order given, leaving out those that are 0.
std::string qr_characters(char a, char b, char c, char d);

// One digit value as a printer character: 0-9 give '0'-'9', 10-24 'A'-'O', any other a blank.
char digit_char(int value);
// v as digit characters of v / 1000, (v % 1000) / 100, (v % 100) / 10 and v % 10 (truncating
// division, the remainder with the sign of v): "0042", 10250 "A250", -5 "000 ".
std::string four_digits(int value);
// The same with three places: v / 100, (v % 100) / 10, v % 10.
std::string three_digits(int value);
// Millimetres as hundredths of an inch, rounded: mm x 100 / 25.4 + 0.5, truncated toward zero.
int mm_to_hundredths(double mm);

} // namespace zelmark
