#include "printalk/CBarcode_Code39FullASCII.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code39FullASCII, CBarcode_Code39)

CBarcode_Code39FullASCII::~CBarcode_Code39FullASCII() = default;

const char* CBarcode_Code39FullASCII::full_ascii(int code) {
    static const char* const kTable[128] = {
        "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
        "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
        " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
        "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
        "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
        "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
        "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
        "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T"};
    return code >= 0 && code < 128 ? kTable[code] : "";
}

int CBarcode_Code39FullASCII::get_check_character(std::string* out, std::string) {
    int sum = 0;
    for (char ch : print_data) {
        const int c = static_cast<unsigned char>(ch);
        if (c < 1 || c > 127) continue;
        for (const char* p = full_ascii(c); *p; ++p) sum += value_of(*p);
    }
    *out = std::string(1, character_of(sum));
    return 0;
}

int CBarcode_Code39FullASCII::filter_data(std::string data, std::string* out, const ObjectList&) {
    if (data.empty()) {
        *out = "<0>";
        return 0;
    }
    std::string kept;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) < 128) kept += data[i];
        else if (i % 2 == 1) kept += '0'; // the second byte of a double-byte character at an even position
    }
    *out = std::move(kept);
    return 0;
}

} // namespace printalk
