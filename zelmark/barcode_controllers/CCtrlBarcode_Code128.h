#pragma once
// The controller of Code 128 objects: the start character, the message in one of five code-set
// modes, the modulo-103 check character, and start, data, check and stop painted module by module.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Code128 : public CCtrlBarcodeBase {
public:
    // Printer-command export: the field formats of the symbol.
    int create_field_format(CDrawBase* object, FieldFormats* out) override;
    int fill_field_format(CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x, int origin_y,
                          int extent, int label_height, double zoom) override;
    // The keyword of a code-set mode: "CODESETA", "CODESETB", "CODESETC", "AUTOSET", "AUTOSETA", else "".
    static std::string get_code_set_keyword(int mode);
    enum { kSetA = 'A', kSetB = 'B', kSetC = 'C' };
    enum {
        kShift = 98,
        kCodeC = 99,
        kCodeB = 100,
        kCodeA = 101,
        kFnc1 = 102,
        kStartA = 103,
        kStartB = 104,
        kStartC = 105,
        kStop = 106
    };

    void set_target_dc(platform::CDC* dc, int unused, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) override;

    // The encoding of a text: its symbol values from the start character to the stop character,
    // the readable form with the code changes marked, and the count of symbol characters
    // between start and check. No values when nothing can be drawn.
    struct Encoding {
        std::vector<int> values;
        std::string marked;
        int count = 0;
    };
    static Encoding encode(int mode, const std::string& text);

    // 103, 104 or 105, or 0 for an empty text or another mode.
    static int choose_start(int mode, const std::string& text);
    // The message bytes: the text, with the code changes of the automatic modes. 1 for a mode
    // outside 0-4.
    static int build_message(int set, int mode, const std::string& text, std::string* message, std::string* marked);
    // The check value 0-102 of a message begun in `set`.
    static int calc_check(int set, const std::string& message);
    // The modules of a value 0-106 ('b' bar, 's' space); empty for other values.
    static const std::string& get_pattern(int value);
    // The value of a message byte in set A or B; -1 when it has none there.
    static int value_in_set(int set, unsigned char byte);

    static bool in_set_a(char c) { return c >= 0 && c <= 95; }
    static bool in_set_b(char c) { return c >= 32; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static int count_digits_from(const std::string& text, std::size_t i);
    static int find_first_control(const std::string& text);
    static int find_first_lower(const std::string& text);

    void encode_and_draw(CBarcode_Code128& object, double zoom);

private:
    // Walks a message as the symbol carries it: `emit` gets each symbol value in order.
    template <class Emit> static void walk_message(int set, const std::string& message, Emit&& emit);
};

} // namespace zelmark
