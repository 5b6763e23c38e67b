#pragma once
// The controller of Australia Post 4-state customer barcode objects: start bars, the format
// control code, the sorting code, the customer information of the format in the N or C table,
// four Reed-Solomon parity symbols and stop bars.
#include <array>
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

namespace zelmark {

class CCtrlBarcode_AP4SCC : public CCtrlBarcode_RM4SCC {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    static constexpr const char* kStartBars = "asts";
    static constexpr const char* kStopBars = "ast";
    static constexpr const char* kFiller = "ts";

    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;

    // The format control code of a format ("11", "59", "62", "45"); empty for an unknown format.
    static const char* format_code(int format);
    // Two bars of the N table, three of the C table, three of a parity symbol 0-63, each bar
    // followed by a gap; empty for a character or symbol outside the table.
    static std::string get_n_pattern(char c);
    static std::string get_c_pattern(char c);
    static std::string get_parity_pattern(int symbol);
    // The four parity symbols p0-p3 of the symbol's bar string. The encodable text then begins
    // with the format control code.
    void calc_parity(int* out, CBarcode_AP4SCC& object);
    // The patterns of the symbol. Unless the parity is hidden, the parity values follow the
    // encodable text, each after two blanks.
    std::vector<std::string> symbol_patterns(CBarcode_AP4SCC& object);

    void encode_and_draw(CBarcode_AP4SCC& object, double zoom);

    // The encodable text as the bars carry it, with the 'z' fillers of a text customer field.
    std::string bar_source_text;
    // 1: the customer information is in the N table; 0: in the C table.
    int numeric_info = 0;

private:
    // The customer information field of `n_length` N or `c_length` C characters.
    void customer_patterns(CBarcode_AP4SCC& object, std::size_t n_length, std::size_t c_length, bool filler_after_n,
                           std::vector<std::string>* patterns);
};

} // namespace zelmark
