/*
 * Turns bytes into a Code 128 symbol: its values, its bar and space modules and a marked text that
 * shows the code set changes. encode picks a start value with choose_start, and build_message
 * writes an intermediate message in which the bytes 198 to 201 stand for the shift and the set
 * changes. walk_message then reads that message into symbol values and tracks the set as it goes,
 * so the two must agree on when a set changes. The check value and the stop follow, and each value
 * is drawn through pattern.
 */
#include "zelmark/barcode/encoders/Code128Encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zelmark::encoders::code128 {

namespace {

// Bar and space widths of the values 0-106, bar first (eleven modules; the stop thirteen).
constexpr std::array<std::string_view, 107> kWidths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
static_assert(kWidths.size() == kStop + 1, "one width pattern per value 0-106");

// Set changes travel in the message as the symbol value plus 100, which value_in_set takes off
// again: 198 is the shift, value 98, and 199 to 201 select the sets C, B and A.
constexpr char kShiftByte = static_cast<char>(198);
constexpr char kCodeCByte = static_cast<char>(199);
constexpr char kCodeBByte = static_cast<char>(200);
constexpr char kCodeAByte = static_cast<char>(201);

// Character tests on a byte read as a signed char, so bytes of 128 and above are negative.
bool in_set_a(char c) { return c >= 0 && c <= 95; }
bool in_set_b(char c) { return c >= 32; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of a text from a position on, for positions that only move forward: counted from
// the first position asked for, each byte once, so a walk through the whole text stays linear.
class DigitsFrom {
public:
    explicit DigitsFrom(std::string_view text) : text_(text) {}
    // i must not be smaller than in an earlier call, because left_ is only counted down after the
    // first one: for "12345", at(0) is 5 and then at(2) is 3.
    std::size_t at(std::size_t i) {
        if (!counted_) {
            at_ = std::min(i, text_.size());
            left_ = static_cast<std::size_t>(
                std::count_if(text_.begin() + static_cast<std::ptrdiff_t>(at_), text_.end(), is_digit));
            counted_ = true;
        }
        for (; at_ < i && at_ < text_.size(); ++at_) left_ -= is_digit(text_[at_]);
        return left_;
    }

private:
    std::string_view text_;
    bool counted_ = false;
    std::size_t at_ = 0;
    std::size_t left_ = 0;
};

// The modulo-103 check sum of a start value and the values after it, weighted 1, 2, 3...: the
// weights counted modulo 103 and the terms summed in 64 bits, reduced once at the end (a term is
// below 103 x 107, so no text is long enough to overflow the sum). A value below 0 is taken as
// its unsigned wrap, reduced at once, as the terms always were.
class CheckSum {
public:
    explicit CheckSum(int start) : sum_(static_cast<std::uint64_t>(start % 103)) {}
    void add(int value) {
        if (value >= 0) sum_ += weight_ * static_cast<std::uint64_t>(value);
        else sum_ = (sum_ % 103 + weight_ * static_cast<std::uint64_t>(static_cast<std::size_t>(value))) % 103;
        // 103 times a value is 0 modulo 103, so the weight can restart at 0 without changing the
        // result.
        if (++weight_ == 103) weight_ = 0;
    }
    int value() const { return static_cast<int>(sum_ % 103); }

private:
    std::uint64_t sum_;
    std::uint64_t weight_ = 1;
};

// Bytes of 128 and above are negative as signed char and count as control bytes here; -1 means
// none was found.
int find_first_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<signed char>(text[i]) < 32) return static_cast<int>(i);
    return -1;
}

// The signed comparison limits a match to the bytes 97 to 127.
int find_first_lower(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<signed char>(text[i]) >= 97) return static_cast<int>(i);
    return -1;
}

const std::array<std::string, kStop + 1>& patterns() {
    static const std::array<std::string, kStop + 1> table = [] {
        std::array<std::string, kStop + 1> t;
        for (std::size_t v = 0; v < t.size(); ++v) {
            bool bar = true;
            for (char w : kWidths[v]) {
                // One letter a module: "212222" becomes "bbsbbssbbss".
                t[v].append(static_cast<std::size_t>(w - '0'), bar ? 'b' : 's');
                bar = !bar;
            }
        }
        return t;
    }();
    return table;
}

// Walks a message as the symbol carries it: `emit` gets each symbol value in order.
template <class Emit> void walk_message(int set, std::string_view message, Emit&& emit) {
    bool shift = false;
    std::size_t i = 0;
    while (i < message.size()) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (set == kSetC) {
            if (b == 201) {
                emit(kCodeA), set = kSetA, ++i;
            } else if (b == 200) {
                emit(kCodeB), set = kSetB, ++i;
            } else if (b == 202) {
                emit(kFnc1), ++i;
            } else if (i + 1 < message.size()) {
                // In set C two digits make one value, "42" giving 42. The bytes 200 to 202 are
                // tested first so that they are not read as half of a pair.
                emit((message[i] - '0') * 10 + (message[i + 1] - '0')), i += 2;
            } else {
                emit(message[i] - '0'), ++i;
            }
            continue;
        }
        const int v = value_in_set(set, b);
        // A byte the set does not carry emits nothing, yet it still ends a pending shift below.
        if (v >= 0) emit(v);
        ++i;
        // Undoes a shift after one byte. This has to come before the test for a new shift at the
        // end of the loop, which would otherwise be cancelled in the same pass.
        if (shift) set = set == kSetA ? kSetB : kSetA, shift = false;
        if (set == kSetA) {
            if (v == kCodeB) set = kSetB;
            else if (v == kCodeC) set = kSetC;
        } else {
            if (v == kCodeA) set = kSetA;
            else if (v == kCodeC) set = kSetC;
        }
        if (v == kShift) set = set == kSetA ? kSetB : kSetA, shift = true;
    }
}

} // namespace

std::string_view pattern(int value) {
    return value >= 0 && value <= kStop ? std::string_view(patterns()[static_cast<std::size_t>(value)])
                                        : std::string_view();
}

int value_in_set(int set, unsigned char b) {
    // These bytes give the same value in sets A and B, so they are handled before the sets part.
    if (b >= 195 && b <= 206) return b - 100;
    if (set == kSetA) {
        // Set A puts the control bytes after the printable ones: a tab, 9, is 73, while 'A', 65,
        // is 33 as in set B.
        if (b <= 31) return b + 64;
        if (b <= 95) return b - 32;
        return -1;
    }
    if (b >= 32 && b <= 127) return b - 32; // DEL is set B's value 95
    return -1;
}

// Returns 0 for an empty text or an unknown mode, and encode then leaves its result empty.
int choose_start(int mode, std::string_view text) {
    if (text.empty()) return 0;
    const bool four_digits = text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, is_digit);
    switch (mode) {
    case kModeA: return kStartA;
    case kModeB: return kStartB;
    case kModeC: return kStartC;
    case kAuto: {
        // Set C needs four leading digits or a text of just two: "12" starts in C, while "123"
        // goes on to the tests below.
        if (four_digits || (text.size() == 2 && is_digit(text[0]) && is_digit(text[1]))) return kStartC;
        const int control = find_first_control(text);
        if (control < 0) return kStartB;
        // When both kinds occur, the earlier one decides: a tab at 0 and an 'a' at 1 start in set
        // A.
        return find_first_lower(text) > control ? kStartA : kStartB;
    }
    case kAutoFromA:
        if (four_digits) return kStartC;
        return text[0] >= 97 ? kStartB : kStartA;
    default: return 0;
    }
}

// Returns 0 on success and 1 for an unknown mode. message is replaced, but marked is appended to,
// because encode has already put the start letter there.
int build_message(int set, int mode, std::string_view text, std::string* message, std::string* marked) {
    message->clear();
    if (mode >= kModeA && mode <= kModeC) {
        *message = text;
        *marked += text;
        return 0;
    }
    if (mode != kAuto && mode != kAutoFromA) return 1;
    bool shift = false;
    std::size_t i = 0;
    DigitsFrom digits_from(text);
    // Four digits must begin here, and the digits in the whole rest of the text must be even in
    // number. In "A12345", position 1 sees five digits, so '1' stays in the current set and "2345"
    // goes to set C.
    auto starts_even_digits = [&](std::size_t at) {
        return at + 3 < text.size() &&
               std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                           text.begin() + static_cast<std::ptrdiff_t>(at + 4), is_digit) &&
               digits_from.at(at) % 2 == 0;
    };
    // A pass either consumes text or writes a set change and leaves i in place for the next pass.
    // The loop still ends, because set C is left where no digit pair begins, while entering it
    // takes four digits.
    while (i < text.size()) {
        const char ch = text[i];
        const bool has_next = i + 1 < text.size();
        char code = 0;
        const char* marker = "";
        if (set == kSetA || set == kSetB) {
            auto in_own = set == kSetA ? in_set_a : in_set_b;
            auto in_other = set == kSetA ? in_set_b : in_set_a;
            if (in_own(ch)) {
                if (starts_even_digits(i)) {
                    code = kCodeCByte, marker = "&D", set = kSetC;
                } else {
                    *message += ch;
                    *marked += ch;
                    // The shift covers this one character, so the earlier set returns, just as in
                    // walk_message.
                    if (shift) set = set == kSetA ? kSetB : kSetA, shift = false;
                    ++i;
                }
            } else if (in_other(ch)) {
                // A lone foreign character takes a shift when the next one is outside the other
                // set; otherwise the set changes for good. In set B, a tab before 'b' is shifted,
                // but a tab before 'B' or another tab changes to set A.
                if (has_next && !in_other(text[i + 1])) {
                    code = kShiftByte, marker = "&C", shift = true;
                } else if (set == kSetA) {
                    code = kCodeBByte, marker = "&E";
                } else {
                    code = kCodeAByte, marker = "&F";
                }
                set = set == kSetA ? kSetB : kSetA;
            } else {
                // The byte is left out of both message and marked.
                ++i; // no code set carries it
            }
        } else {
            if (has_next && is_digit(ch) && is_digit(text[i + 1])) {
                message->append(text.substr(i, 2));
                marked->append(text.substr(i, 2));
                i += 2;
            } else if (mode == kAuto ? in_set_b(ch) : !in_set_a(ch)) {
                // For a character that both sets carry, such as 'A', kAuto goes to set B and
                // kAutoFromA to set A.
                code = kCodeBByte, marker = "&E", set = kSetB;
            } else {
                code = kCodeAByte, marker = "&F", set = kSetA;
            }
        }
        if (code) {
            *message += code;
            *marked += marker;
        }
    }
    return 0;
}

// set must be the one the message starts in. In set B, "AB" gives 104 % 103 + 1 * 33 + 2 * 34 =
// 102.
int check_value(int set, std::string_view message) {
    CheckSum sum(set == kSetA ? kStartA : set == kSetB ? kStartB : kStartC);
    walk_message(set, message, [&](int v) { sum.add(v); });
    return sum.value();
}

Symbol encode(int mode, std::string_view bytes) {
    Symbol e;
    encode(mode, bytes, &e);
    return e;
}

void encode(int mode, std::string_view bytes, Symbol* out) {
    Symbol& e = *out;
    e.values.clear();
    e.marked.clear();
    e.count = 0;
    e.pattern.clear();
    const std::string_view text = bytes;
    const int start = choose_start(mode, text);
    if (start == kStartA) e.marked = "A";
    else if (start == kStartB) e.marked = "B";
    else if (start == kStartC) e.marked = "C";
    if (start == 0) return;
    const int set = start == kStartA ? kSetA : start == kStartB ? kSetB : kSetC;
    std::string message;
    if (build_message(set, mode, text, &message, &e.marked) != 0) return;
    // A message byte gives at most one value; the three more are start, check and stop.
    e.values.reserve(message.size() + 3);
    e.values.push_back(start);
    walk_message(set, message, [&](int v) { e.values.push_back(v); });
    // Taken before the check and stop are appended, so it counts the message values without the
    // start.
    e.count = static_cast<int>(e.values.size()) - 1;
    // The check of the values walked, as check_value walks them.
    CheckSum sum(start);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(e.count); ++i) sum.add(e.values[i]);
    e.values.push_back(sum.value());
    e.values.push_back(kStop);
    // Eleven modules a value and two more for the stop: "AB" has 5 values and takes 57.
    e.pattern.elements.reserve(e.values.size() * 11 + 2);
    e.pattern.parts.reserve(e.values.size());
    for (int v : e.values) e.pattern.add(pattern(v));
}

} // namespace zelmark::encoders::code128
