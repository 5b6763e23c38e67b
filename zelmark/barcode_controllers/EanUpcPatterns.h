#pragma once
// The character patterns of the EAN/UPC family ('b' bar module, 's' space module) and the parity
// choices that carry the first EAN-13 digit, the UPC-E number system and check digit, and the
// add-on checks.
#include <string>

namespace zelmark::eanupc {

// Number sets A (odd parity), B (even parity) and C (right-hand) of the digit value 0-9; empty
// for any other value.
std::string set_a(int value);
std::string set_b(int value);
std::string set_c(int value);
// The digit value of a character, or -1.
int digit_value(char c);

// 'O' (odd) or 'E' (even) for the third to seventh EAN-13 digits by the first digit's value.
const char* ean13_parity(int first);
// 'O' or 'E' for the six UPC-E digit characters by number system and check digit; empty for a
// check outside 0-9.
std::string upce_parity(int number_system, int check);
// The parity letters of the 2-digit add-on by value mod 4 and of the 5-digit add-on by its
// checksum.
const char* addon2_parity(int value);
const char* addon5_parity(int checksum);

} // namespace zelmark::eanupc
