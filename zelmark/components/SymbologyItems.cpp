/*
 * Keeps the symbology tree as constant tables: one array of groups, each pointing to its own array
 * of items.
 */
#include "zelmark/components/SymbologyItems.h"

#include <iterator>

namespace zelmark {

namespace {

// Type indexes as the symbology list numbers them.
const SymbologyItem kLinear[] = {
    {"Codebar", 1},         {"Code128", 5},  {"Code39(FullASCII)", 2},
    {"Code39(Regular)", 3}, {"Code93", 4},   {"Interleaved2-of-5", 11},
    {"MSIPlessey", 15},     {"Telepen", 19},
};
const SymbologyItem kTwoDimensional[] = {
    {"DataMatrix", 6},
    {"MicroQRCode", 14},
    {"PDF417", 16},
    {"QRCode", 17},
};
const SymbologyItem kEanUpc[] = {
    {"EAN-JAN-13", 8},
    {"EAN-JAN-8", 7},
    {"UPC-A", 20},
    {"UPC-Awith2-DigitSupplemental", 9},
    {"UPC-Awith5-DigitSupplemental", 10},
    {"UPC-E", 21},
};
const SymbologyItem kPostal[] = {
    {"AustraliaPost", 0}, {"JapanesePost", 12}, {"KIXCode", 13}, {"RoyalMail", 18}, {"USPostal", 22},
};
// The array order is the tree order. std::size takes each count from its table, so a new item
// needs no second edit here.
const SymbologyGroup kGroups[] = {
    {"1D", kLinear, int(std::size(kLinear))},
    {"2D", kTwoDimensional, int(std::size(kTwoDimensional))},
    {"EAN - JAN - UPC", kEanUpc, int(std::size(kEanUpc))},
    {"Postal - Shipping", kPostal, int(std::size(kPostal))},
};

} // namespace

// `count` must not be null. The tables have static storage, so the returned pointers stay valid
// while the program runs.
const SymbologyGroup* symbology_groups(int* count) {
    *count = int(std::size(kGroups));
    return kGroups;
}

} // namespace zelmark
