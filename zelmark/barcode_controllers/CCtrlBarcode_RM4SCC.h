#pragma once
// The controller of Royal Mail 4-state customer code objects and the base of the other 4-state
// controllers: the 4-state defaults, the pasted-object placement and the 4-state painter.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_RM4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_PostNet.h"

namespace zelmark {

class CCtrlBarcode_RM4SCC : public CCtrlBarcode_PostNet {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    static constexpr const char* kStartBar = "a";
    static constexpr const char* kStopBar = "sc";
    // The characters of the 6 x 6 grid, row by row (row = top value, column = bottom value).
    static constexpr const char* kGrid = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Where the tracker band begins, as a share of the full bar from the pen line.
    static constexpr double kTrackerStart = 0.373;

    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    // The eight elements of '0'-'9' or 'A'-'Z': a gap before each of four bars, 'c' full bar,
    // 'a' ascender, 'd' descender, 't' tracker; empty for any other character.
    static std::string get_char_pattern(char c);
    // The check character of the encodable text.
    static char calc_check_char(const CBarcode_RM4SCC& object);
    // The grid character of row `top` and column `bottom` (0 stands for 6).
    static char check_char_from_values(int top, int bottom);
    // The patterns of the symbol: start bar, characters, check character, stop bar. The check
    // character enters the encodable text unless it is hidden.
    static std::vector<std::string> symbol_patterns(CBarcode_RM4SCC& object);

    void encode_and_draw(CBarcode_RM4SCC& object, double zoom);
    // Paints one 4-state pattern from the pen position and leaves the pen at its end.
    int draw_pattern(const std::string& pattern, CBarcode_RM4SCC& object);

protected:
    // The 4-state defaults; the KIX, Japan Post and Australia Post controllers start from them.
    void init_four_state(CBarcode_RM4SCC& object, platform::CDC* dc, int x, int y, double zoom);
    // Paints every pattern in turn.
    void draw_patterns(const std::vector<std::string>& patterns, CBarcode_RM4SCC& object);
};

} // namespace zelmark
