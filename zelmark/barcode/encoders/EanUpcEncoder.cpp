/*
 * Turns the digits of retail barcodes into bar and space letters, split into parts that a painter
 * can place one by one. A check function supplies the check value, which goes with the text to the
 * matching symbol function and is drawn there without being verified. Digits are looked up by
 * position and, where the symbol uses it, by parity letter; a bad digit becomes an empty part, so
 * part indexes stay fixed. UPC-A, EAN-13 and EAN-8 are built in a local buffer and stored at once,
 * while UPC-E and the add-ons append directly to the pattern.
 */
#include "zelmark/barcode/encoders/EanUpcEncoder.h"

#include <array>
#include <cstring>

namespace zelmark::encoders::eanupc {

namespace {

// Each pattern runs from a space to a bar, so neighbouring digits never merge. Set C is this set
// with bars and spaces swapped, and set B is set C read backwards.
constexpr std::array<std::string_view, 10> kSetA = {"sssbbsb", "ssbbssb", "ssbssbb", "sbbbbsb", "sbsssbb",
                                                    "sbbsssb", "sbsbbbb", "sbbbsbb", "sbbsbbb", "sssbsbb"};
constexpr std::array<std::string_view, 10> kSetB = {"sbssbbb", "sbbssbb", "ssbbsbb", "sbssssb", "ssbbbsb",
                                                    "sbbbssb", "ssssbsb", "ssbsssb", "sssbssb", "ssbsbbb"};
constexpr std::array<std::string_view, 10> kSetC = {"bbbssbs", "bbssbbs", "bbsbbss", "bssssbs", "bsbbbss",
                                                    "bssbbbs", "bsbssss", "bsssbss", "bssbsss", "bbbsbss"};
// The second digit has no letter here because ean13 draws it from set A whatever the first digit
// is. Row 0 is all 'O', which gives the same digit modules as UPC-A.
constexpr std::array<std::string_view, 10> kEan13Parity = {"OOOOO", "OEOEE", "OEEOE", "OEEEO", "EOOEE",
                                                           "EEOOE", "EEEOO", "EOEOE", "EOEEO", "EEOEO"};
// Every row starts with 'E', so the swapped rows for the other number system start with 'O' and
// cannot collide with these.
constexpr std::array<std::string_view, 10> kUpceSystem0 = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                                           "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
constexpr std::array<std::string_view, 4> kAddon2Parity = {"OO", "OE", "EO", "EE"};
constexpr std::array<std::string_view, 10> kAddon5Parity = {"EEOOO", "EOEOO", "EOOEO", "EOOOE", "OEEOO",
                                                            "OOEEO", "OOOEE", "OEOEO", "OEOOE", "OOEOE"};
static_assert(kSetA.size() == 10 && kSetB.size() == 10 && kSetC.size() == 10, "one pattern per digit");

constexpr std::string_view kGuard = "bsb";
constexpr std::string_view kCentre = "sbsbs";
constexpr std::string_view kUpceEnd = "sbsbsb";
constexpr std::string_view kAddonStart = "bsbb";
constexpr std::string_view kAddonSeparator = "sb";
constexpr std::string_view kSpaces = "sssssssssss";

std::string_view of(const std::array<std::string_view, 10>& set, int value) {
    return value >= 0 && value <= 9 ? set[static_cast<std::size_t>(value)] : std::string_view();
}

// A count above the length of kSpaces is silently shortened, so a wider zone needs a longer
// constant.
std::string_view quiet(std::size_t modules) { return kSpaces.substr(0, modules); }

// The digit value of the character at i, -1 past the end.
int value_at(std::string_view t, std::size_t i) { return i < t.size() ? digit_value(t[i]) : -1; }

// A digit by a parity letter: 'O' set A, 'E' set B, anything else nothing.
std::string_view by_parity(char letter, int value) {
    return letter == 'O' ? set_a(value) : letter == 'E' ? set_b(value) : std::string_view();
}

std::size_t addon_count(int addon_digits) { return addon_digits == 2 || addon_digits == 5 ? addon_digits : 0; }

// weighted_check of `text` without the `count` characters from `at`, after `lead` zeros (which
// only move the weights).
int weighted_check_without(std::string_view text, std::size_t at, std::size_t count, std::size_t lead) {
    int sum = 0;
    // Counts only the characters kept, so a skipped add-on does not shift the weights of what
    // follows it.
    std::size_t j = lead;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= at && i - at < count) continue;
        sum += (text[i] - '0') * (j++ % 2 == 0 ? 3 : 1);
    }
    // The inner remainders bring a negative sum, possible with characters below '0', into 0-9; the
    // outer one turns 10 into 0.
    return (10 - (sum % 10 + 10) % 10) % 10;
}

// A symbol of the fixed layouts put together in place and stored into its pattern at once.
class Modules {
public:
    // A part of the guard or centre letters.
    void add(std::string_view part, bool tall = false) {
        begin_part();
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!part.empty()) std::memcpy(modules_ + n_, part.data(), part.size());
        end_part(part.size(), tall);
    }
    // A digit's seven modules, or an empty part for a set's empty answer.
    void digit(std::string_view part) {
        begin_part();
        const std::size_t size = part.size() == 7 ? 7 : 0;
        if (size) std::memcpy(modules_ + n_, part.data(), 7);
        end_part(size, false);
    }
    void spaces(std::size_t count) {
        begin_part();
        std::memset(modules_ + n_, 's', count);
        end_part(count, false);
    }
    // Copies only the first n_ modules, since the rest of modules_ is never initialised. The old
    // contents of the pattern are replaced.
    void store(LinearPattern* out) const {
        out->elements.assign(modules_, n_);
        out->parts.assign(parts_, parts_ + count_);
    }

private:
    // Must run before end_part moves n_, because the part opens at the current end of the modules.
    void begin_part() { parts_[count_].begin = static_cast<std::uint32_t>(n_); }
    void end_part(std::size_t size, bool tall) {
        n_ += size;
        parts_[count_].end = static_cast<std::uint32_t>(n_);
        parts_[count_].tall = tall;
        ++count_;
    }
    // Enough for every layout here: UPC-A and EAN-13 have 113 modules in 16 parts.
    char modules_[128];
    // UPC-A and EAN-13 use 17 parts: twelve digits, two guards, the centre and two quiet zones.
    // Writes are not bounds-checked, so a longer layout must enlarge the arrays.
    LinearPattern::Part parts_[20];
    std::size_t n_ = 0, count_ = 0;
};

} // namespace

std::string_view set_a(int value) { return of(kSetA, value); }
std::string_view set_b(int value) { return of(kSetB, value); }
std::string_view set_c(int value) { return of(kSetC, value); }

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

std::string_view ean13_parity(int first) {
    return first >= 0 && first <= 9 ? kEan13Parity[static_cast<std::size_t>(first)] : std::string_view();
}

std::string upce_parity(int number_system, int check) {
    if (check < 0 || check > 9) return {};
    std::string letters(kUpceSystem0[static_cast<std::size_t>(check)]);
    // System 1 is the mirror of system 0: check 0 gives "EEEOOO" for 0 and "OOOEEE" for 1.
    if (number_system != 0)
        for (char& c : letters) c = c == 'E' ? 'O' : 'E';
    return letters;
}

// The second remainder keeps the index in 0-3 for negative values: two missing digits arrive as
// -11 and select entry 1.
std::string_view addon2_parity(int value) { return kAddon2Parity[static_cast<std::size_t>(((value % 4) + 4) % 4)]; }

std::string_view addon5_parity(int checksum) {
    return kAddon5Parity[static_cast<std::size_t>(((checksum % 10) + 10) % 10)];
}

// A missing digit counts as 0 and a non-digit as -1. "12345" gives 3 x 9 + 9 x 6 = 81, so checksum
// 1 and parity "EOEOO".
int addon5_checksum(std::string_view t) {
    int d[5] = {};
    for (std::size_t i = 0; i < 5 && i < t.size(); ++i) d[i] = digit_value(t[i]);
    return ((3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10 + 10) % 10;
}

int weighted_check(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
    return (10 - (sum % 10 + 10) % 10) % 10;
}

// The add-on is expected at index 11, directly after the data, so the text must not already
// contain the check digit.
int upca_check(std::string_view text, int addon_digits) {
    return weighted_check_without(text, 11, addon_count(addon_digits), 0);
}

// "123456789012" sums to 92, so the check digit is 8.
int ean13_check(std::string_view text, int addon_digits) {
    // Weighted from the left by position counted from 1: 3 at even positions.
    return weighted_check_without(text, 12, addon_count(addon_digits), 1);
}

int ean8_check(std::string_view text, int addon_digits) {
    return weighted_check_without(text, 7, addon_count(addon_digits), 0);
}

std::string upce_to_upca(std::string_view t, int number_system) {
    std::string_view d;
    if (t.size() <= 6) d = t;
    else if (t.size() <= 8) d = t.substr(1, 6);
    else return {};
    if (d.size() < 6 || digit_value(d[5]) < 0) return {};
    std::string u(1, number_system != 0 ? '1' : '0');
    u.reserve(11);
    // The last digit tells where the zeros go: with system 0, "654321" becomes "06510000432" and
    // "123456" becomes "01234500006". Each branch yields eleven characters.
    switch (d[5]) {
    case '0':
    case '1':
    case '2': u.append(d.substr(0, 2)).append(1, d[5]).append("0000").append(d.substr(2, 3)); break;
    case '3': u.append(d.substr(0, 3)).append("00000").append(d.substr(3, 2)); break;
    case '4': u.append(d.substr(0, 4)).append("00000").append(d.substr(4, 1)); break;
    default: u.append(d.substr(0, 5)).append("0000").append(1, d[5]); break;
    }
    return u;
}

// A failed expansion hands weighted_check an empty text, which gives 0; -1 comes only from an
// empty long-form text with a five-digit add-on.
int upce_check(std::string_view text, int number_system, int addon_digits, bool long_form) {
    std::string t(text);
    if (long_form) {
        // The check value as computed: it chooses the parity and is the digit shown.
        if (addon_digits == 5) {
            if (t.empty()) return -1;
            if (t.size() > 6 && t[6] == '0' && t[0] == '0')
                return weighted_check(upce_to_upca(t.substr(0, 7), number_system));
            // Dropping index 5 leaves characters 0-4 and 6 as the six digits: "1234567" is checked
            // as "123457".
            if (t.size() > 5) t.erase(5, 1);
            return weighted_check(upce_to_upca(t.substr(0, 6), number_system));
        }
        // The ten zeros add nothing to the sum, so the characters from index 10 on decide the
        // result.
        if (t.substr(0, 10) == "0000000000") return weighted_check(t);
        return weighted_check(upce_to_upca(t.substr(0, 7), number_system));
    }
    const std::size_t count = addon_count(addon_digits);
    // The add-on follows the number system digit and six more digits, hence index 7.
    if (count && t.size() > 7) t.erase(7, count);
    return weighted_check(upce_to_upca(t, number_system));
}

LinearPattern upca(std::string_view t, int check, bool tall_outer) {
    LinearPattern p;
    upca(t, check, tall_outer, &p);
    return p;
}

void upca(std::string_view t, int check, bool tall_outer, LinearPattern* out) {
    Modules p;
    p.spaces(9);
    p.add(kGuard, true);
    // The outer digits go through add because digit cannot make a part tall.
    p.add(set_a(value_at(t, 0)), tall_outer);
    for (std::size_t i = 1; i <= 5; ++i) p.digit(set_a(value_at(t, i)));
    p.add(kCentre, true);
    for (std::size_t i = 6; i <= 10; ++i) p.digit(set_c(value_at(t, i)));
    p.add(set_c(check), tall_outer);
    p.add(kGuard, true);
    p.spaces(9);
    p.store(out);
}

LinearPattern ean13(std::string_view t, int check) {
    LinearPattern p;
    ean13(t, check, &p);
    return p;
}

void ean13(std::string_view t, int check, LinearPattern* out) {
    Modules p;
    // The first digit gets no modules of its own; a 4 selects "EOOEE", so digits three to seven
    // use sets B, A, A, B, B. If it is not a digit, those five parts stay empty.
    const std::string_view parity = ean13_parity(value_at(t, 0));
    p.spaces(11);
    p.add(kGuard, true);
    p.digit(set_a(value_at(t, 1)));
    for (std::size_t i = 2; i <= 6; ++i)
        p.digit(by_parity(i - 2 < parity.size() ? parity[i - 2] : '\0', value_at(t, i)));
    p.add(kCentre, true);
    for (std::size_t i = 7; i <= 11; ++i) p.digit(set_c(value_at(t, i)));
    p.digit(set_c(check));
    p.add(kGuard, true);
    p.spaces(7);
    p.store(out);
}

LinearPattern ean8(std::string_view t, int check) {
    LinearPattern p;
    ean8(t, check, &p);
    return p;
}

// Needs no parity: four digits from set A, then three and the check digit from set C, 81 modules
// in all.
void ean8(std::string_view t, int check, LinearPattern* out) {
    Modules p;
    p.spaces(7);
    p.add(kGuard, true);
    for (std::size_t i = 0; i <= 3; ++i) p.digit(set_a(value_at(t, i)));
    p.add(kCentre, true);
    for (std::size_t i = 4; i <= 6; ++i) p.digit(set_c(value_at(t, i)));
    p.digit(set_c(check));
    p.add(kGuard, true);
    p.spaces(7);
    p.store(out);
}

LinearPattern upce(std::string_view t, int check) {
    LinearPattern p;
    upce(t, check, &p);
    return p;
}

void upce(std::string_view t, int check, LinearPattern* out) {
    LinearPattern& p = *out;
    p.clear();
    p.elements.reserve(69);
    // The check digit is never drawn; it shows only in this choice of sets. An invalid one leaves
    // the parity empty, and the guards are still drawn.
    const std::string parity = upce_parity(t.empty() ? -1 : digit_value(t[0]), check);
    p.add(quiet(9));
    p.add(kGuard, true);
    for (std::size_t i = 1; i <= 6; ++i) p.add(by_parity(i - 1 < parity.size() ? parity[i - 1] : '\0', value_at(t, i)));
    p.add(kUpceEnd, true);
    p.add(quiet(9));
}

LinearPattern addon2(std::string_view t) {
    LinearPattern p;
    const char first = !t.empty() ? t[0] : '\0', second = t.size() > 1 ? t[1] : '\0';
    // "34" has remainder 2 modulo 4, so parity "EO" draws the 3 from set B and the 4 from set A.
    const std::string_view parity = addon2_parity(10 * digit_value(first) + digit_value(second));
    p.add(kAddonStart);
    p.add(by_parity(parity[0], digit_value(first)));
    p.add(kAddonSeparator);
    p.add(by_parity(parity[1], digit_value(second)));
    p.add(quiet(5));
    return p;
}

LinearPattern addon5(std::string_view t) {
    LinearPattern p;
    const std::string_view parity = addon5_parity(addon5_checksum(t));
    p.add(kAddonStart);
    for (std::size_t i = 0; i < 5; ++i) {
        // Separators stand only between digits, as kAddonStart already leads into the first one.
        if (i > 0) p.add(kAddonSeparator);
        p.add(by_parity(parity[i], value_at(t, i)));
    }
    p.add(quiet(5));
    return p;
}

} // namespace zelmark::encoders::eanupc
