#pragma once
// The controller of Telepen objects: start, the data in ASCII or numeric mode, the modulo-127
// check character and stop.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

namespace zelmark {

class CCtrlBarcode_Telepen : public CCtrlBarcode_Code39 {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    // The sixteen modules of an ASCII value 0-127; empty for other values.
    static std::string get_char_pattern(int value);
    // The numeric mode's characters: digit pairs as value + 27 ("0" first for an odd count, in
    // the object's encodable text itself).
    static std::string to_numeric(CBarcode_Telepen& object);
    static int pair_to_char(int value) { return value + 27; }
    // The check character of the characters a symbol carries (those of 0-127).
    static int calc_check(const std::string& text);
    // The patterns of the symbol: start, characters, check, stop; the check character enters the
    // encodable text unless it is hidden.
    static std::vector<std::string> symbol_patterns(CBarcode_Telepen& object);

    void encode_and_draw(CBarcode_Telepen& object, double zoom);
};

} // namespace zelmark
