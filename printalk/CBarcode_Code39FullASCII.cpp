/*
 * Adapts Code 39 to full ASCII: the check character is computed by the full ASCII rule, the
 * drawing uses another key, and the data filter keeps ASCII bytes and adds no check character. The
 * readable text and the choice between record and bitmap are inherited.
 */
#include "printalk/CBarcode_Code39FullASCII.h"

#include "zelmark/rules/CCheckCharacters.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code39FullASCII, CBarcode_Code39)

CBarcode_Code39FullASCII::~CBarcode_Code39FullASCII() = default;

int CBarcode_Code39FullASCII::get_check_character(std::string* out, std::string) {
    *out = std::string(1, zelmark::CCheckCharacters::code39_full_ascii(print_data));
    return 0;
}

int CBarcode_Code39FullASCII::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn,
                                          const ObjectList& objects, Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "a");
}

int CBarcode_Code39FullASCII::filter_data(std::string data, std::string* out, const ObjectList&) {
    if (data.empty()) {
        *out = "<0>";
        return 0;
    }
    std::string kept;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Of two bytes above 127, one at an even and one at an odd index, just the odd one leaves
        // a "0", so the pair shows as a single "0".
        if (static_cast<unsigned char>(data[i]) < 128) kept += data[i];
        else if (i % 2 == 1) kept += '0'; // the second byte of a double-byte character at an even position
    }
    *out = std::move(kept);
    return 0;
}

} // namespace printalk
