#pragma once
// The controller of EAN-13 objects: the first digit carried by the parities of the left half,
// no long digit bars, and the EAN-13 check digit.
#include <string>

#include "zelmark/barcode/CBarcode_EAN13.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"

namespace zelmark {

class CCtrlBarcode_EAN13 : public CCtrlBarcode_UPCA {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    // The UPC-A defaults with type index 8.
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    void encode_and_draw(CBarcode_EAN13& object, double zoom);
    // The check digit of the twelve data digits, weighted 1, 3, 1, ... from the left.
    int calc_ean13_check_digit(CBarcode_EAN13& object);
    // Number sets A, B and C of a digit value 0-9; empty for another value.
    static std::string get_odd_pattern(int value);
    static std::string get_even_pattern(int value);
    static std::string get_right_pattern(int value);
    // 'O' or 'E' for the third to seventh digits by the first digit.
    static std::string get_parity_pattern(int first);
};

} // namespace zelmark
