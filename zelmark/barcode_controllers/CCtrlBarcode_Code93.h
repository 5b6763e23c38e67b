#pragma once
// The controller of Code 93 objects: start, one or two symbol characters per data character,
// the check characters C and K, and the stop character with its termination bar.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Code93 : public CCtrlBarcodeBase {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    static constexpr int kStart = 47;
    static constexpr int kStop = 48;

    void set_target_dc(platform::CDC* dc, int unused, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    // The modules of a symbol value 0-48 ('b' bar, 's' space); empty for other values.
    static const std::string& get_pattern(int value);
    // The symbol values of a data text in painting order: start, data, C, K, stop. Bytes of 128
    // and above carry no Code 93 character and are left out.
    static std::vector<int> symbol_values(const std::string& data);
    // The check values C and K of the data's symbol characters.
    static void draw_checks(const std::vector<int>& data_values, int* c, int* k);

    void encode_and_draw(CBarcode_Code93& object, double zoom);
};

} // namespace zelmark
