#pragma once
// The controller of MSI Plessey objects: start, digits, one or two check digits by one of four
// methods, and stop.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_MSI : public CCtrlBarcodeBase {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    static constexpr const char* kStart = "bbs";
    static constexpr const char* kStop = "bssb";

    int query_option(int* answer, CDrawBase* object) override;
    void set_target_dc(platform::CDC* dc, int unused, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    // The twelve modules of a digit; empty for any other character.
    static std::string get_digit_pattern(char c);
    // Check values of a digit text: modulo 10 (0-9) and modulo 11 (0-10).
    static int calc_mod10(const std::string& digits);
    static int calc_mod11(const std::string& digits);
    // The digits a check value is painted as: one digit, or "10" for the modulo-11 value 10.
    static std::string check_digits(int value);
    // The patterns of the symbol (start, data, checks, stop) for the encodable text; the check
    // digits the readable line shows enter the encodable text.
    static std::vector<std::string> symbol_patterns(CBarcode_MSI& object);

    void encode_and_draw(CBarcode_MSI& object, double zoom);
};

} // namespace zelmark
