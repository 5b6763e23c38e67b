#pragma once
// Code 128 (ISO/IEC 15417): the start character, the message of a text under one of five
// code-set modes, the modulo-103 check character and the 107 module patterns ('b' bar, 's'
// space; eleven modules, thirteen for the stop character).
//
// Message bytes: a data byte is valued in the set in force (DEL is set B's value 95, as US is set
// A's); the bytes 195-206 stand for the values 95-106 in sets A and B (198 SHIFT, 199 CODE C,
// 200 CODE B, 201 CODE A, 202 FNC1); in set C digit pairs give 0-99 and 200, 201, 202 give CODE B,
// CODE A and FNC1.
#include <string>
#include <string_view>
#include <vector>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::code128 {

// The code-set modes.
enum Mode : int { kModeA = 0, kModeB = 1, kModeC = 2, kAuto = 3, kAutoFromA = 4 };
enum Set : int { kSetA = 'A', kSetB = 'B', kSetC = 'C' };
enum Value : int {
    kShift = 98,
    kCodeC = 99,
    kCodeB = 100,
    kCodeA = 101,
    kFnc1 = 102,
    kStartA = 103,
    kStartB = 104,
    kStartC = 105,
    kStop = 106
};

// The modules of a value 0-106; empty for another value.
std::string_view pattern(int value);
// The value of a message byte in set A or B; -1 when it has none there.
int value_in_set(int set, unsigned char byte);
// 103, 104 or 105 for a text in a mode; 0 for an empty text or another mode.
int choose_start(int mode, std::string_view text);
// The message bytes of a text begun in `set`: the text itself in the fixed modes, with the code
// changes of the automatic modes; `marked` gets the readable form ("&C" SHIFT, "&D" CODE C,
// "&E" CODE B, "&F" CODE A in place of each change). 1 for a mode outside 0-4.
int build_message(int set, int mode, std::string_view text, std::string* message, std::string* marked);
// The check value 0-102 of a message begun in `set`.
int check_value(int set, std::string_view message);

struct Symbol {
    // Start, the message's symbol characters, check, stop; empty when nothing can be drawn.
    std::vector<int> values;
    // The start letter followed by the message in readable form ("A", "B" or "C" alone, or
    // empty, when nothing can be drawn).
    std::string marked;
    // The symbol characters between start and check.
    int count = 0;
    // One part per value.
    LinearPattern pattern;
};
// The symbol of the text's bytes in a mode.
Symbol encode(int mode, std::string_view bytes);
// The same into `out`, whose storage is reused.
void encode(int mode, std::string_view bytes, Symbol* out);

} // namespace zelmark::encoders::code128
