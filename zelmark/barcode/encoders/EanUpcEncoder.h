#pragma once
// The EAN/UPC family: the number sets A (odd parity), B (even parity) and C (right-hand) as seven
// modules ('b' bar, 's' space), the parities that carry the first EAN-13 digit, the UPC-E number
// system and check digit and the add-on checks, the check digits, and the symbols with their
// quiet zones and guard bars (tall parts).
#include <string>
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::eanupc {

// Number sets A, B and C of a digit value 0-9; empty for another value.
std::string_view set_a(int value);
std::string_view set_b(int value);
std::string_view set_c(int value);
// The digit value of a character, or -1.
int digit_value(char c);

// 'O' (odd) or 'E' (even) for the third to seventh EAN-13 digits by the first digit's value;
// empty for another value.
std::string_view ean13_parity(int first);
// 'O' or 'E' for the six UPC-E digit characters by number system and check digit; empty for a
// check outside 0-9.
std::string upce_parity(int number_system, int check);
// The parity letters of the 2-digit add-on by its value mod 4 and of the 5-digit add-on by its
// checksum.
std::string_view addon2_parity(int value);
std::string_view addon5_parity(int checksum);
// (3 x (d1 + d3 + d5) + 9 x (d2 + d4)) mod 10 of the first five digits.
int addon5_checksum(std::string_view digits);

// The check digit of digits weighted 3, 1, 3, ... from the left.
int weighted_check(std::string_view digits);
// The check digits of the data in an EAN/UPC object's encodable text, whose add-on digits
// (`addon_digits` 0, 2 or 5) follow the main symbol's: UPC-A over the eleven data digits, EAN-13
// over twelve (weighted 1, 3, 1, ...), EAN-8 over seven.
int upca_check(std::string_view text, int addon_digits);
int ean13_check(std::string_view text, int addon_digits);
int ean8_check(std::string_view text, int addon_digits);
// The eleven-digit UPC-A number of UPC-E digits (6 to 8 characters; with 7 or 8 the first is the
// number system); empty when the sixth UPC-E digit is missing or not a digit.
std::string upce_to_upca(std::string_view text, int number_system);
// The UPC-E check digit of an object's text: by the add-on (`addon_digits`) and the data form
// (`long_form`: eleven digits); -1 when there is nothing to check.
int upce_check(std::string_view text, int number_system, int addon_digits, bool long_form);

// The symbols from the encodable text (digits; a missing or non-digit character is an empty
// part) and the check digit. Quiet zones are parts of spaces; the guards are tall, and with
// `tall_outer` the UPC-A outer digits too.
LinearPattern upca(std::string_view text, int check, bool tall_outer);
LinearPattern ean13(std::string_view text, int check);
LinearPattern ean8(std::string_view text, int check);
// UPC-E from the number system digit and the six digits that follow it; a check outside 0-9
// leaves the digits' parts empty.
LinearPattern upce(std::string_view text, int check);
// The same into `out`, whose storage is reused.
void upca(std::string_view text, int check, bool tall_outer, LinearPattern* out);
void ean13(std::string_view text, int check, LinearPattern* out);
void ean8(std::string_view text, int check, LinearPattern* out);
void upce(std::string_view text, int check, LinearPattern* out);
LinearPattern addon2(std::string_view digits);
LinearPattern addon5(std::string_view digits);

} // namespace zelmark::encoders::eanupc
