#pragma once
// The resident fonts of the label printer: a constant table of 171 rows (face, weight word or the
// CJK font code, point size at 300 and at 203 dpi, printer code) and the rules that turn a face,
// bold flag and point size into the selector of a resident font. Every search walks the rows in
// table order.
#include <array>
#include <string>
#include <vector>

namespace zelmark {

// The five parts of a printer font selector; an empty part is one the mapping did not fill.
struct CPrinterFontSelector {
    std::string font_id;   // one character; ESC (0x1B) for the CJK face
    std::string size_code; // three characters, as "A12" or "000"
    std::string hexp;      // width multiplier, one character
    std::string vexp;      // height multiplier, one character
    std::string prefix;    // the CJK font code, "KC16" or "KC24"
    bool found() const { return !font_id.empty(); }
};

class CPrinterFontTable {
public:
    struct Row {
        const char* face;
        const char* weight; // "NORMAL", "BOLD", or the CJK rows' font code
        double size_300;    // points at 300 dpi; 0 when not offered
        double size_203;
        const char* code; // font id, multipliers and size field (five characters in the CJK rows)
    };
    static constexpr const char* kChineseFace = "Zadorev Chinese GB";
    static constexpr std::size_t kRows = 171;

    static const std::array<Row, kRows>& rows();

    // The table size to look for at resolution r for face f and size s; 0 when there is none.
    static double match_printer_font_size(int resolution, const std::string& face, double size);
    // 0 with the selector filled when the face is one of `device_fonts` and a row of it fits the
    // resolution, the weight and the snapped size; 1 otherwise (the selector is left as it was).
    static int map_printer_font(const std::vector<std::string>& device_fonts, int resolution, int weight,
                                const std::string& face, double size, CPrinterFontSelector* out);
    // The row whose 300-dpi size is nearest to `size` (the distance's whole part, first row wins);
    // fills identifier, size field and multipliers, never the CJK code. Always 0.
    static int nearest_printer_font_size(double size, CPrinterFontSelector* out);
};

} // namespace zelmark
