#pragma once
// The controller of full-ASCII Code 39 objects: every character 0-127 painted as its one or two
// Code 39 characters.
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

namespace zelmark {

class CCtrlBarcode_Code39_allASCII : public CCtrlBarcode_Code39 {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    std::vector<std::string> symbol_patterns(CBarcode_Code39& object) override;

    // The patterns of a character's full-ASCII form; empty for codes outside 0-127.
    static std::string full_ascii_pattern(char c);
    // The check character: appended to the encodable text, its single Code 39 pattern returned,
    // and the symbol width grown by one character.
    std::string paint_full_ascii_check(CBarcode_Code39_allASCII& object);
    // With the plain-readable flag cleared, the readable line shows the full-ASCII forms.
    static void expand_to_full_ascii(CBarcode_Code39_allASCII& object);
};

} // namespace zelmark
