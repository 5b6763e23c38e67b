/*
 * Cleans Code 39 data, adds the optional check character and forms the readable text. Special
 * steers this by position: start and stop characters, whether they are shown, check character in
 * the readable text, check character in the data. The check character comes from print_data, so
 * that member must be set before either text is formed.
 */
#include "printalk/CBarcode_Code39.h"

#include <algorithm>
#include <cstring>

#include "zelmark/rules/CCheckCharacters.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code39, CBarcode)

CBarcode_Code39::~CBarcode_Code39() = default;

int CBarcode_Code39::value_of(char c) { return std::max(zelmark::CCheckCharacters::code39_value(c), 0); }

// The double modulo brings negative values into 0 to 42 as well: -1 becomes 42, "%", and 45
// becomes 2.
char CBarcode_Code39::character_of(int value) {
    return zelmark::CCheckCharacters::code39_character(((value % 43) + 43) % 43);
}

int CBarcode_Code39::get_check_character(std::string* out, std::string) {
    *out = std::string(1, zelmark::CCheckCharacters::code39(print_data));
    return 0;
}

int CBarcode_Code39::filter_data(std::string data, std::string* out, const ObjectList&) {
    if (data.empty()) {
        *out = "000";
        return 0;
    }
    // Lower-case letters also become "0": "ab-1" gives "00-1". NUL needs its own test because
    // strchr finds the terminator of its list.
    for (char& c : data)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::strchr(" $%*+-./", c)) || c == '\0') c = '0';
    if (at(Special, 4) == 'C') {
        std::string check;
        get_check_character(&check, data);
        data += check;
    }
    *out = std::move(data);
    return 0;
}

int CBarcode_Code39::get_readable_text(std::string data, std::string* out, const ObjectList&) {
    if (at(Special, 3) == '1') {
        std::string check;
        // The call is virtual, so the full ASCII class gets its own check character through this
        // inherited method.
        get_check_character(&check, data);
        data += check;
    }
    if (at(Special, 2) == '1') {
        // "S" suppresses the character. The check character is already appended, so it stands
        // inside the stop: Special "**11", data "AB" and check "K" read "*ABK*".
        if (at(Special, 0) != 'S' && !Special.empty()) data.insert(data.begin(), Special[0]);
        if (at(Special, 1) != 'S' && Special.size() > 1) data += Special[1];
    }
    *out = std::move(data);
    return 0;
}

int CBarcode_Code39::needs_bitmap(int* flag, int) {
    *flag = Special.empty() || at(Special, 0) == '*' || at(Special, 1) == '*' ? 1 : 0;
    return 0;
}

int CBarcode_Code39::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                 Refusal* refused) {
    // Glyphcast's "a" is full ASCII: the regular symbology has a key of its own.
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "CODE39");
}

} // namespace printalk
