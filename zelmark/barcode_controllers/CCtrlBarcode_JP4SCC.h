#pragma once
// The controller of Japan Post 4-state customer code objects: three bars a character, capitals
// as a shift code and a digit, blanks as the pad character, a modulo-19 check character.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

namespace zelmark {

class CCtrlBarcode_JP4SCC : public CCtrlBarcode_RM4SCC {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    static constexpr const char* kStartBars = "csd";
    static constexpr const char* kStopBars = "sdsc";

    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;

    // The bars of a data character, each after a gap: a digit or '-' three bars, a blank the pad
    // CC4, a capital its shift code and digit; empty for any other character.
    static std::string get_char_pattern(char c);
    // The bars of a check code: '0'-'9' the digits, 'A' the hyphen, 'B'-'I' CC1-CC8.
    static std::string get_check_pattern(char code);
    // The value a data character adds to the check sum.
    static int char_value(char c);
    // The check code of the encodable text (pads included).
    static char calc_check_char(const CBarcode_JP4SCC& object);
    // The patterns of the symbol: start bars, characters, check code, stop bars. Unless it is
    // hidden the check code takes the place of the first pad in the encodable text.
    static std::vector<std::string> symbol_patterns(CBarcode_JP4SCC& object);

    void encode_and_draw(CBarcode_JP4SCC& object, double zoom);
};

} // namespace zelmark
