#include "zelmark/rules/CCheckCharacters.h"

#include <algorithm>
#include <array>

namespace zelmark {

namespace {

// The full-ASCII forms of the bytes 0-127.
constexpr std::array<std::string_view, 128> kForms = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O", "$P", "$Q", "$R",
    "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E", " ",  "/A", "/B", "/C", "/D", "/E",
    "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O", "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
    "9",  "/Z", "%F", "%G", "%H", "%I", "%J", "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",
    "L",  "M",  "N",  "O",  "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N",
    "%O", "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O", "+P", "+Q",
    "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
};

// The check value of each byte, -1 for a byte of none.
constexpr std::array<signed char, 256> kValues = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (std::size_t i = 0; i < CCheckCharacters::kCode39Characters.size(); ++i)
        t[static_cast<unsigned char>(CCheckCharacters::kCode39Characters[i])] = static_cast<signed char>(i);
    return t;
}();

} // namespace

int CCheckCharacters::code39_value(char c) { return kValues[static_cast<unsigned char>(c)]; }

char CCheckCharacters::code39_character(int v) {
    return v >= 0 && v < static_cast<int>(kCode39Characters.size()) ? kCode39Characters[static_cast<std::size_t>(v)]
                                                                    : 0;
}

char CCheckCharacters::code39(std::string_view text) {
    int sum = 0;
    for (char c : text) sum = (sum + std::max(code39_value(c), 0)) % 43;
    return code39_character(sum);
}

std::string_view CCheckCharacters::code39_full_ascii_form(unsigned char c) {
    return c < kForms.size() ? kForms[c] : std::string_view();
}

char CCheckCharacters::code39_full_ascii(std::string_view text) {
    int sum = 0;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) continue;
        for (char f : code39_full_ascii_form(u)) sum = (sum + std::max(code39_value(f), 0)) % 43;
    }
    return code39_character(sum);
}

} // namespace zelmark
