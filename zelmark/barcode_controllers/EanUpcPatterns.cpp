#include "zelmark/barcode_controllers/EanUpcPatterns.h"

namespace zelmark::eanupc {

namespace {

constexpr const char* kSetA[10] = {"sssbbsb", "ssbbssb", "ssbssbb", "sbbbbsb", "sbsssbb",
                                   "sbbsssb", "sbsbbbb", "sbbbsbb", "sbbsbbb", "sssbsbb"};
constexpr const char* kSetB[10] = {"sbssbbb", "sbbssbb", "ssbbsbb", "sbssssb", "ssbbbsb",
                                   "sbbbssb", "ssssbsb", "ssbsssb", "sssbssb", "ssbsbbb"};
constexpr const char* kSetC[10] = {"bbbssbs", "bbssbbs", "bbsbbss", "bssssbs", "bsbbbss",
                                   "bssbbbs", "bsbssss", "bsssbss", "bssbsss", "bbbsbss"};

std::string of(const char* const (&set)[10], int value) { return value >= 0 && value <= 9 ? set[value] : ""; }

} // namespace

std::string set_a(int value) { return of(kSetA, value); }
std::string set_b(int value) { return of(kSetB, value); }
std::string set_c(int value) { return of(kSetC, value); }

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

const char* ean13_parity(int first) {
    static constexpr const char* kParity[10] = {"OOOOO", "OEOEE", "OEEOE", "OEEEO", "EOOEE",
                                                "EEOOE", "EEEOO", "EOEOE", "EOEEO", "EEOEO"};
    return first >= 0 && first <= 9 ? kParity[first] : "";
}

std::string upce_parity(int number_system, int check) {
    static constexpr const char* kSystem0[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                                 "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
    if (check < 0 || check > 9) return {};
    std::string letters = kSystem0[check];
    if (number_system != 0)
        for (char& c : letters) c = c == 'E' ? 'O' : 'E';
    return letters;
}

const char* addon2_parity(int value) {
    static constexpr const char* kParity[4] = {"OO", "OE", "EO", "EE"};
    return kParity[((value % 4) + 4) % 4];
}

const char* addon5_parity(int checksum) {
    static constexpr const char* kParity[10] = {"EEOOO", "EOEOO", "EOOEO", "EOOOE", "OEEOO",
                                                "OOEEO", "OOOEE", "OEOEO", "OEOOE", "OOEOE"};
    return kParity[((checksum % 10) + 10) % 10];
}

} // namespace zelmark::eanupc
