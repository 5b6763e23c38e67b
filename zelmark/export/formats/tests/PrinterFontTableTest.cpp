// Printer font mapping: size snapping, bold rows, the CJK face and its font codes, resolutions, the
// nearest-size rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelmark/export/formats/CPrinterFontTable.h"

namespace zelmark {
namespace {

// Checks how a face, size, boldness and resolution become a printer font selector, using a short
// list of device faces. Every case maps into a new selector, so a refused mapping must return 1
// and leave all of its strings empty. The nearest-size test instead passes one selector through
// three calls, so a later call has to replace what an earlier one stored.
const std::string kTri = "Zadorev CG Triumvirate";
const std::string kCjk = "Zadorev Chinese GB";
const std::vector<std::string> kDevice = {kTri, kCjk, "Zadorev Font 2"};

struct MapCase {
    std::string face;
    int dpi;
    int bold;
    double size;
    int result;
    std::string id, hexp, vexp, size_code, prefix;
};

// Row 0's code starts with 110, the same id and expansions that the nearest-size test expects for
// a size of 0.5.
TEST(PrinterFontTable, HasItsRows) {
    const auto& rows = CPrinterFontTable::rows();
    EXPECT_EQ(std::string(rows[0].code), "11000");
    EXPECT_EQ(std::string(rows[169].face), "Zadorev OCR-A");
    EXPECT_EQ(std::string(rows[170].code), "811000");
}

TEST(PrinterFontTable, MapsBySizeBoldnessFaceAndResolution) {
    // The size code times the expansion gives the size reached. Between 10 and 12 the midpoint is
    // 11, so 11 goes up to A12 and 10.9 down to A10; 200 ends at A72 doubled, the largest size
    // expected here.
    const MapCase cases[] = {
        {kTri, 300, 0, 12, 0, "9", "1", "1", "A12", ""},
        {kTri, 300, 0, 11, 0, "9", "1", "1", "A12", ""}, // the middle takes the upper size
        {kTri, 300, 0, 10.9, 0, "9", "1", "1", "A10", ""},
        {kTri, 300, 0, 55, 0, "9", "2", "2", "A36", ""}, // 72: the 203-only row resets the lower size
        {kTri, 203, 0, 3, 0, "9", "1", "1", "A06", ""},
        {kTri, 203, 0, 200, 0, "9", "2", "2", "A72", ""},
        {kTri, 300, 1, 12, 0, "9", "1", "1", "C12", ""},
        {kTri, 203, 1, 12, 1, "", "", "", "", ""}, // no bold row at 203 dpi
        {kTri, 300, 1, 72, 1, "", "", "", "", ""}, // 72 normal, no bold row of 72
        {kTri, 600, 0, 12, 1, "", "", "", "", ""},
        {kCjk, 203, 0, 10, 0, "\x1b", "2", "2", "000", "KC16"},
        {kCjk, 203, 0, 8.5, 0, "\x1b", "1", "1", "000", "KC24"},
        {kCjk, 300, 0, 10, 1, "", "", "", "", ""},
        {"Zadorev Font 2", 300, 0, 13, 0, "2", "2", "2", "000", ""},
        {"Zadorev Font 1", 300, 0, 9, 1, "", "", "", "", ""}, // listed, but not among the device fonts
        {"Arial", 300, 0, 12, 1, "", "", "", "", ""},
    };
    for (const MapCase& c : cases) {
        // A selector declared outside the loop would carry strings from a mapped case into a
        // refused one, which expects them empty.
        CPrinterFontSelector s;
        EXPECT_EQ(CPrinterFontTable::map_printer_font(kDevice, c.dpi, c.bold, c.face, c.size, &s), c.result)
            << c.face << " " << c.size << " at " << c.dpi;
        EXPECT_EQ(s.font_id, c.id) << c.face << " " << c.size;
        EXPECT_EQ(s.hexp, c.hexp);
        EXPECT_EQ(s.vexp, c.vexp);
        EXPECT_EQ(s.size_code, c.size_code);
        EXPECT_EQ(s.prefix, c.prefix);
    }
}

TEST(PrinterFontTable, NearestSizeLooksAtThe300DpiSizesOnly) {
    CPrinterFontSelector s;
    EXPECT_EQ(CPrinterFontTable::nearest_printer_font_size(12.7, &s), 0);
    EXPECT_EQ(s.font_id + s.hexp + s.vexp + s.size_code, "911A12");
    EXPECT_TRUE(s.prefix.empty());
    CPrinterFontTable::nearest_printer_font_size(0.5, &s);
    EXPECT_EQ(s.font_id + s.hexp + s.vexp, "110"); // row 0
    // A72 doubled both ways is 144, the nearest to 144.2.
    CPrinterFontTable::nearest_printer_font_size(144.2, &s);
    EXPECT_EQ(s.font_id + s.hexp + s.vexp + s.size_code, "922A72");
}

} // namespace
} // namespace zelmark
