// The postal controllers: the bars of POSTNET and the 4-state codes drawn and compared with zint,
// check characters, parity and readable lines, bar and module counts, whole-dot bars in print,
// the corner hit test and the resize that keeps the height at 6.3 module widths.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "tests/common/ControllerTestSupport.h"
#include "tests/common/ZintDump.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/services/CViewServices.h"

using namespace zelmark;
using ctrltest::Canvas;
using platform::CPoint;

namespace {

// These ids go to zint_dump, and zint_bars compares its symbology with this one to choose between
// the two-row and the three-row reading.
constexpr int kZintPostnet = 40;
// Standard, customer 2 and customer 3 symbols share this id. zint tells them apart by the length
// of the data, so the cases feed it 8, 13, 16, 18 or 23 characters and fill short text with 'z'.
constexpr int kZintAusPost = 63;
constexpr int kZintAusReply = 66;
constexpr int kZintRoyalMail = 70;
constexpr int kZintJapanPost = 76;
constexpr int kZintKix = 90;

// zint's bars, one letter a bar: POSTNET 'b' full and 's' half; 4-state 'c' full, 'a' ascender,
// 'd' descender, 't' tracker.
std::string zint_bars(int symbology, const std::string& data) {
    const std::vector<std::string> rows = testsupport::zint_dump(symbology, data);
    std::string bars;
    if (symbology == kZintPostnet) {
        // A dump of another shape comes back as this sentence, which no string of bar letters can
        // equal, so a comparison with drawn bars fails and shows the reason.
        if (rows.size() != 2) return "zint: unexpected dump";
        // Full and half bars both reach the lower row, so row 1 tells where a bar stands and row 0
        // whether it is full. A dark column counts as one bar, because the dump is one column a
        // module.
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') bars += rows[0][x] == '1' ? 'b' : 's';
        return bars;
    }
    if (rows.size() != 3) return "zint: unexpected dump";
    // The middle row is the tracker, the part common to the four kinds of bar, so it alone decides
    // whether a column holds a bar.
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        // The outer rows extend the tracker: dark above only gives 'a', dark below only gives 'd',
        // both give 'c' and neither gives 't'.
        const bool up = rows[0][x] == '1', down = rows[2][x] == '1';
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// A drawn symbol read back: its bars and where its columns start and end.
struct ReadBars {
    // The letters are those of zint_bars, so the two strings compare directly.
    std::string bars;
    std::vector<int> starts; // first column of each bar
    std::vector<int> widths; // columns of each bar
};

// Reads the bars of an upright symbol whose pen line is row `top` and whose full bars are `h`
// pixels: every bar crosses row `band`, and is classified by its first and last rows.
ReadBars read_bars(const Canvas& c, int top, int h, int band, bool postnet) {
    // The string and both vectors grow together, one entry a bar, so index i means the same bar in
    // all three.
    ReadBars r;
    for (int x = 0; x < c.image.width(); ++x) {
        if (!c.dark(x, band)) continue;
        // The run of dark columns along the band is the bar's width. Two bars that touched would
        // be read as one wide bar, which the width and count checks then show.
        int end = x;
        while (end < c.image.width() && c.dark(end, band)) ++end;
        // Only a full bar reaches the last row, top + h - 1. With h = 60 that is row 59 from the
        // pen line.
        const bool up = c.dark(x, top), down = c.dark(x, top + h - 1);
        // A 4-state descender stops one row above the end of a full bar, so it is looked for at
        // top + h - 2, row 58. Tested on row 59 it would be taken for a tracker.
        if (postnet) r.bars += up ? 'b' : 's';
        else r.bars += up && down ? 'c' : up ? 'a' : c.dark(x, top + h - 2) ? 'd' : 't';
        r.starts.push_back(x);
        r.widths.push_back(end - x);
        // Column `end` is light or past the image, so the loop's own increment can step over it
        // without losing a bar.
        x = end;
    }
    return r;
}

// The module widths (5 pixels) and bar height (60 pixels) the comparisons draw at; the tracker
// band is rows 22 to 36 below the pen line, the descender ends on row 58.
void drawing_size(CBarcodeBase& o) {
    // At zoom 1 a millimetre is 10 pixels: 0.5 mm gives the 5-pixel module and 6.0 mm the 60-pixel
    // full bar. kHeight and the pixel numbers in the tests depend on these two values.
    o.narrow_width_mm = 0.5;
    o.bar_height_mm = 6.0;
}

// The pen line of the symbols drawn by drawn_bars: it is both the origin's y given to the object
// and the top row given to read_bars.
constexpr int kTop = 20;
constexpr int kHeight = 60;

// The bars the controller draws for `data` at 5 pixels a module.
template <class O>
ReadBars drawn_bars(CCtrlBarcodeBase& controller, const std::string& data, std::function<void(O&)> setup = {}) {
    // The origin's x of 50 is subtracted again in CountsAndExtents, so the two must change
    // together.
    auto o = ctrltest::new_object<O>(controller, data, 50, kTop);
    drawing_size(*o);
    // The setup runs after the sizes are set and before drawing, so a case can choose the format
    // or an option and could also override the size.
    if (setup) setup(*o);
    // The widest symbols here have 133 modules: 50 + 133 * 5 = 715 columns, which fits in 800. A
    // longer symbol would need a wider canvas, or its last bars would be cut off.
    Canvas canvas(800, 120);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    // The type number decides, not a cast to CBarcode_PostNet, because a Royal Mail object is a
    // POSTNET object too and would pass such a cast.
    const bool postnet = o->type_index == 22;
    // The band must cross all kinds of bar. POSTNET half bars stand at the bottom, so the last row
    // is used; 4-state bars share the tracker, and row 30 lies inside its rows 22 to 36.
    return read_bars(canvas, kTop, kHeight, postnet ? kTop + kHeight - 1 : kTop + 30, postnet);
}

// The readable line a drawing leaves in the encodable text.
template <class O>
std::string drawn_readable(CCtrlBarcodeBase& controller, const std::string& data, std::function<void(O&)> setup = {}) {
    // The pixels are not looked at here. The drawing is needed because it is what fills
    // layout.encodable_text with the padded, filtered and checked characters.
    auto o = ctrltest::new_object<O>(controller, data);
    if (setup) setup(*o);
    Canvas canvas(600, 120);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    return o->layout.encodable_text;
}

// The format is captured by value, since the returned function runs after this call has ended. The
// cases use 0 for standard, 1 for customer 2, 2 for customer 3 and 3 for reply paid.
std::function<void(CBarcode_AP4SCC&)> ap_format(int format) {
    return [format](CBarcode_AP4SCC& o) { o.format = format; };
}

// Records the cursors asked for and answers a chosen edit mode.
struct TestView : CViewServices {
    // The tests write this field between hits to switch modes without a real view.
    int mode = 0;
    std::vector<HandleCursor> cursors;
    int edit_mode() override { return mode; }
    void set_cursor(HandleCursor c) override { cursors.push_back(c); }
};

} // namespace

// Compares the controllers with an independent encoder. A case gives the controller raw text and
// zint the text that should remain after filtering, padding and cutting, so equal bars prove both
// the encoding and the clean-up. "1234-567", for instance, loses its hyphen and is padded from 7
// digits to "001234567".
TEST(PostalBars, DrawnSymbolsEqualZint) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    CCtrlBarcode_JP4SCC japan;
    CCtrlBarcode_AP4SCC aus;
    // The lambdas hold references to the controllers above, so the controllers must outlive the
    // table. The cases of one symbology share a controller, so a state left behind by one drawing
    // would show in the next.
    struct Case {
        const char* what;
        std::function<ReadBars()> draw;
        int symbology;
        // The expected clean-up differs by symbology: POSTNET pads with zeros to 5, 9 or 11
        // digits, Royal Mail to 7 characters and KIX to 6. Royal Mail and Japan Post drop
        // lower-case letters, while KIX raises them to capitals.
        std::string zint_data;
    } cases[] = {
        {"POSTNET 5", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "12345"); }, kZintPostnet, "12345"},
        {"POSTNET padded to 9", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "1234-567"); }, kZintPostnet,
         "001234567"},
        {"POSTNET 11", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "55555123499"); }, kZintPostnet,
         "55555123499"},
        {"POSTNET padded to 5", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "9"); }, kZintPostnet, "00009"},
        {"Royal Mail", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "12345678"); }, kZintRoyalMail, "12345678"},
        {"Royal Mail letters", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "SN34RD1A"); }, kZintRoyalMail,
         "SN34RD1A"},
        {"Royal Mail padded, lower case dropped", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "ab12CD"); },
         kZintRoyalMail, "00012CD"},
        {"Royal Mail 12", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "ZZZZZZ999999"); }, kZintRoyalMail,
         "ZZZZZZ999999"},
        {"KIX", [&] { return drawn_bars<CBarcode_KIX4SCC>(kix, "2500GG30250"); }, kZintKix, "2500GG30250"},
        {"KIX lower case", [&] { return drawn_bars<CBarcode_KIX4SCC>(kix, "2500gg30250"); }, kZintKix, "2500GG30250"},
        {"KIX padded", [&] { return drawn_bars<CBarcode_KIX4SCC>(kix, "ab"); }, kZintKix, "0000AB"},
        {"Japan Post", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "12345678"); }, kZintJapanPost, "12345678"},
        {"Japan Post hyphen", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "15400233-16-4-205"); }, kZintJapanPost,
         "15400233-16-4-205"},
        {"Japan Post letters", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "0700033AKZ"); }, kZintJapanPost,
         "0700033AKZ"},
        {"Japan Post lower case dropped", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "1a2B"); }, kZintJapanPost,
         "12B"},
        {"Japan Post ten letters", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "ABCDEFGHIJK"); }, kZintJapanPost,
         "ABCDEFGHIJ"},
        {"Australia Post standard", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678"); }, kZintAusPost,
         "12345678"},
        {"Australia Post standard, ninth ignored", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "399875209"); },
         kZintAusPost, "39987520"},
        {"Australia Post reply paid", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "56439111", ap_format(3)); },
         kZintAusReply, "56439111"},
        {"Australia Post customer 2 N",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "1234567887654321", ap_format(1)); }, kZintAusPost,
         "1234567887654321"},
        {"Australia Post customer 2 C", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "32211324AbZ#9", ap_format(1)); },
         kZintAusPost, "32211324AbZ#9"},
        {"Australia Post customer 2 C with fillers",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678AB", ap_format(1)); }, kZintAusPost, "12345678ABzzz"},
        {"Australia Post customer 2 without information",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678", ap_format(1)); }, kZintAusPost, "12345678zzzzz"},
        {"Australia Post customer 3 N",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678123456789012345", ap_format(2)); }, kZintAusPost,
         "12345678123456789012345"},
        {"Australia Post customer 3 C",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "23456789Hello #42y", ap_format(2)); }, kZintAusPost,
         "23456789Hello #42y"},
        {"Australia Post customer 3 C with fillers",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678x", ap_format(2)); }, kZintAusPost,
         "12345678xzzzzzzzzz"},
        // E grave is "?" in code page 936: no digits of a GB18030 four-byte form reach the filters.
        {"POSTNET outside code page 936",
         [&] {
             // The literal is split because a hex escape takes all the hex digits that follow:
             // joined, \x88 and 5 would read as \x885. The "?" that replaces the letter is
             // filtered out, leaving five digits. A four-byte form has ASCII digits as its second
             // and fourth bytes, and these would pass the filter.
             return drawn_bars<CBarcode_PostNet>(postnet, "1234\xC3\x88"
                                                          "5");
         },
         kZintPostnet, "12345"},
        {"Royal Mail outside code page 936",
         [&] {
             // Four characters remain after the "?" is dropped, and padding to 7 puts three zeros
             // in front.
             return drawn_bars<CBarcode_RM4SCC>(royal, "12\xC3\x88"
                                                       "34");
         },
         kZintRoyalMail, "0001234"},
        {"KIX outside code page 936",
         [&] {
             // The same four characters need only two zeros here, because KIX pads to 6.
             return drawn_bars<CBarcode_KIX4SCC>(kix, "12\xC3\x88"
                                                      "34");
         },
         kZintKix, "001234"},
        {"Japan Post outside code page 936",
         [&] {
             // Japan Post adds no zeros: zint gets the bare "1234", and the free places are filled
             // with pad codes in the symbol.
             return drawn_bars<CBarcode_JP4SCC>(japan, "12\xC3\x88"
                                                       "34");
         },
         kZintJapanPost, "1234"},
        {"Australia Post outside code page 936",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678\xC3\x88", ap_format(1)); }, kZintAusPost,
         "12345678zzzzz"},
    };
    for (const Case& c : cases) {
        const ReadBars drawn = c.draw();
        // Whole strings are compared, so a missing, extra or swapped bar fails as well as one of
        // the wrong kind.
        EXPECT_EQ(drawn.bars, zint_bars(c.symbology, c.zint_data)) << c.what;
        // Every bar is one module wide, one module from the next.
        for (std::size_t i = 0; i < drawn.widths.size(); ++i) {
            EXPECT_EQ(drawn.widths[i], 5) << c.what << " bar " << i;
            if (i > 0) {
                // A start-to-start distance of 10 pixels is the 5-pixel bar and a gap of the same
                // width.
                EXPECT_EQ(drawn.starts[i] - drawn.starts[i - 1], 10) << c.what << " bar " << i;
            }
        }
    }
}

// Checks the structure without zint. With a gap of one module between bars, n bars span 2n - 1
// modules: 32 bars give 63 and 67 bars give 133. KIX starts one module late, so its 44 bars end at
// 1 + 87 = 88.
TEST(PostalBars, CountsAndExtents) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    CCtrlBarcode_JP4SCC japan;
    CCtrlBarcode_AP4SCC aus;
    struct Case {
        const char* what;
        std::function<ReadBars()> draw;
        // The counts follow from the make-up of each code. POSTNET has 5 bars for each digit and
        // the check digit plus two frame bars: 6 * 5 + 2 = 32. Royal Mail has 4 for each character
        // and the check plus start and stop: 9 * 4 + 2 = 38. Japan Post has 21 characters of 3
        // bars and two bars at each end: 67.
        std::size_t bars;
        // Zero for all but KIX, which has no start bar and leaves one empty module at the origin.
        int first_module; // of the first bar, from the origin
        int modules;      // from the origin to the end of the last bar
    } cases[] = {
        {"POSTNET 5 digits", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "12345"); }, 32, 0, 63},
        {"POSTNET 11 digits", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "12345678901"); }, 62, 0, 123},
        {"Royal Mail 8", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "12345678"); }, 38, 0, 75},
        {"Royal Mail check hidden, bars kept",
         [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "12345678", [](auto& o) { o.readable_option1 = 1; }); }, 38, 0,
         75},
        {"KIX 11, a gap first", [&] { return drawn_bars<CBarcode_KIX4SCC>(kix, "2500GG30250"); }, 44, 1, 88},
        {"Japan Post", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "12-3"); }, 67, 0, 133},
        {"Japan Post letters", [&] { return drawn_bars<CBarcode_JP4SCC>(japan, "ABCDEFGHIJ"); }, 67, 0, 133},
        {"Australia Post standard", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678"); }, 37, 0, 73},
        {"Australia Post reply paid", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "1", ap_format(3)); }, 37, 0, 73},
        {"Australia Post format 4", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "1", ap_format(4)); }, 37, 0, 73},
        {"Australia Post customer 2 N short",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678123", ap_format(1)); }, 52, 0, 103},
        {"Australia Post customer 2 C", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABC", ap_format(1)); },
         52, 0, 103},
        {"Australia Post customer 2 C cut",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABCDEFGH", ap_format(1)); }, 52, 0, 103},
        {"Australia Post customer 3 empty", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678", ap_format(2)); },
         67, 0, 133},
        {"Australia Post customer 3 C", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678A1", ap_format(2)); },
         67, 0, 133},
    };
    for (const Case& c : cases) {
        const ReadBars drawn = c.draw();
        // This must stop the test on a mismatch: front() and back() below are undefined on an
        // empty reading.
        ASSERT_EQ(drawn.bars.size(), c.bars) << c.what;
        EXPECT_EQ(drawn.starts.front() - 50, 5 * c.first_module) << c.what;
        // The end is the column after the last bar. For KIX that is 88 * 5 = 440 pixels from the
        // origin.
        EXPECT_EQ(drawn.starts.back() + drawn.widths.back() - 50, 5 * c.modules) << c.what;
    }
}

// Looks at the customer information alone, by position. Two start bars, 4 bars of format code and
// 16 bars of sorting code come first, so the information starts at bar 22 and, for customer 2, is
// 16 bars long.
TEST(PostalBars, AustraliaPostCustomerFields) {
    CCtrlBarcode_AP4SCC aus;
    // Information 123 is numeric: padded with five blanks, ten trackers after the digits.
    ReadBars n = drawn_bars<CBarcode_AP4SCC>(aus, "12345678123", ap_format(1));
    // Digits take two bars each: 1 is "ca", 2 is "cd" and 3 is "ac".
    EXPECT_EQ(n.bars.substr(22, 16), "cacdactttttttttt");
    // The six bars of 123 end at bar 28, so what is left of the field is 16 - 6 = 10 trackers.
    EXPECT_EQ(n.bars.substr(28, 10), "tttttttttt");
    // ABC is text: the C bars of A, B, C, two 'z' fillers and the filler tracker.
    ReadBars t = drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABC", ap_format(1));
    // Text takes three bars a character. Three letters and two fillers make 15, and one tracker
    // completes the field of 16.
    EXPECT_EQ(t.bars.substr(22, 16), "ccc"
                                     "cca"
                                     "ccd"
                                     "tttttt"
                                     "t");
    // An unknown format paints nothing.
    EXPECT_TRUE(drawn_bars<CBarcode_AP4SCC>(aus, "12345678", ap_format(9)).bars.empty());
}

// Reads check characters from the text a drawing leaves behind. POSTNET brings the digit sum up to
// a multiple of 10: 1+2+3+4+5 = 15 needs 5, and the padded 012345678 sums to 36 and needs 4. A sum
// that is already a multiple gives 0, not 10.
TEST(PostalChecks, CheckCharactersAndReadableLines) {
    CCtrlBarcode_PostNet postnet;
    // The Royal Mail check takes row and column values from 1 to 6, summed modulo 6. For
    // "12345678" the rows sum to 11 and the columns to 20, leaving 5 and 2, the place of P. Z
    // counts 0 in both, so seven of them give Z again.
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    // Japan Post brings the sum of 20 characters up to a multiple of 19, with a pad counting 14.
    // "12345678" sums to 36 + 12 * 14 = 204, which leaves 14, so the check is 5. "123445678" sums
    // to 40 + 11 * 14 = 194, which leaves 4, so the check is 15, shown as F.
    CCtrlBarcode_JP4SCC japan;
    // The generic parameter lets one lambda serve the different object classes. Option 1 hides the
    // check for Royal Mail and Japan Post; POSTNET shows its check digit regardless.
    const auto hidden = [](auto& o) { o.readable_option1 = 1; };
    struct Case {
        const char* what;
        std::function<std::string()> readable;
        std::string expected;
    } cases[] = {
        {"POSTNET check 5", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "12345"); }, "123455"},
        {"POSTNET sum a multiple of 10", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "55000"); }, "550000"},
        {"POSTNET check even when hidden", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "12345", hidden); },
         "123455"},
        {"POSTNET padded", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "12345678"); }, "0123456784"},
        {"Royal Mail check P", [&] { return drawn_readable<CBarcode_RM4SCC>(royal, "12345678"); }, "12345678P"},
        {"Royal Mail both sums multiples of 6", [&] { return drawn_readable<CBarcode_RM4SCC>(royal, "ZZZZZZZ"); },
         "ZZZZZZZZ"},
        {"Royal Mail hidden", [&] { return drawn_readable<CBarcode_RM4SCC>(royal, "12345678", hidden); }, "12345678"},
        {"KIX unchanged", [&] { return drawn_readable<CBarcode_KIX4SCC>(kix, "1231fa", hidden); }, "1231fa"},
        {"Japan Post check 5", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "12345678"); }, "123456785"},
        {"Japan Post check F", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "123445678"); }, "123445678F"},
        {"Japan Post sum a multiple of 19", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "0"); }, "00"},
        {"Japan Post hyphen counts 10", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "-"); }, "-9"},
        {"Japan Post no pad: appended", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "ABCDEFGHIJ"); },
         "ABCDEFGHIJG"},
        {"Japan Post hidden keeps the pads", [&] { return drawn_readable<CBarcode_JP4SCC>(japan, "12345678", hidden); },
         "12345678" + std::string(12, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(c.readable(), c.expected) << c.what;
}

// Reads the parity back from zint's bars as numbers and expects the same numbers in the readable
// line, so the line is held to an independent calculation. The bars themselves are compared in
// DrawnSymbolsEqualZint.
TEST(PostalChecks, AustraliaPostParityAndReadableLine) {
    CCtrlBarcode_AP4SCC aus;
    // The parity values shown are those of the parity bars zint draws.
    struct Case {
        const char* what;
        std::string data;
        int format, symbology;
        // The prefix is the two-digit format code followed by the data: 11 standard, 45 reply
        // paid, 59 customer 2, 62 customer 3. Fillers go to zint, because the parity covers them,
        // but do not appear in the readable line.
        std::string zint_data, prefix;
    } cases[] = {
        {"standard", "12345678", 0, kZintAusPost, "12345678", "1112345678"},
        {"reply paid", "56439111", 3, kZintAusReply, "56439111", "4556439111"},
        {"customer 2 N", "1234567887654321", 1, kZintAusPost, "1234567887654321", "591234567887654321"},
        {"customer 2 C", "12345678AB", 1, kZintAusPost, "12345678ABzzz", "5912345678AB"},
        {"customer 3 N", "12345678123456789012345", 2, kZintAusPost, "12345678123456789012345",
         "6212345678123456789012345"},
    };
    for (const Case& c : cases) {
        const std::string bars = zint_bars(c.symbology, c.zint_data);
        // The size is unsigned, so without this the subtraction of 14 below would wrap round for a
        // short string.
        ASSERT_GE(bars.size(), 14u) << bars;
        // The twelve parity bars before the stop bars: p3, p2, p1, p0.
        std::string expected = c.prefix;
        // Three bars form one base-4 number from 0 to 63, the position of a letter in "cadt" being
        // its digit: "adt" would be 1 * 16 + 2 * 4 + 3 = 27.
        for (std::size_t i = 0; i < 4; ++i) {
            std::size_t value = 0;
            for (std::size_t k = 0; k < 3; ++k)
                value = value * 4 + std::string("cadt").find(bars[bars.size() - 14 + 3 * i + k]);
            // Two spaces stand before each value, also before the first, and the values have no
            // leading zeros.
            expected += "  " + std::to_string(value);
        }
        EXPECT_EQ(drawn_readable<CBarcode_AP4SCC>(aus, c.data, ap_format(c.format)), expected) << c.what;
        // Only one setup can be passed, so this one has to choose the format as well as hide the
        // parity.
        auto hide = [&](CBarcode_AP4SCC& o) {
            o.format = c.format;
            o.readable_option1 = 1;
        };
        EXPECT_EQ(drawn_readable<CBarcode_AP4SCC>(aus, c.data, hide), c.prefix) << c.what;
    }
}

namespace {

// The runs of dark columns of a symbol drawn upright: for each bar its width and its first and
// last dark rows measured from the pen line (the topmost dark row).
struct Column {
    // `to` is one past the last dark row, so to - from is the bar's height, matching the [from,
    // to) extents in the print test.
    int width, from, to;
};

// Unlike read_bars this needs no known pen line or height, as the printed sizes are what is being
// measured. The pitch comes back as the common start-to-start distance, as 0 if the distances
// differ, and as -1 with fewer than two bars. Once 0 it stays 0, since a real distance is
// positive.
std::vector<Column> bar_columns(const Canvas& c, int* pitch_out) {
    // The search stops at the first row with a dark pixel. On a blank image the line stays -1 and
    // no bar is returned.
    int line = -1;
    for (int y = 0; y < c.image.height() && line < 0; ++y)
        for (int x = 0; x < c.image.width(); ++x)
            if (c.dark(x, y)) {
                line = y;
                break;
            }
    std::vector<Column> bars;
    int previous = -1;
    *pitch_out = -1;
    for (int x = 0; x < c.image.width(); ++x) {
        int from = -1, to = -1;
        for (int y = 0; y < c.image.height(); ++y)
            if (c.dark(x, y)) {
                if (from < 0) from = y;
                to = y;
            }
        if (from < 0) continue;
        // The width is measured along the bar's own first row, because short and long bars have no
        // known row in common here.
        int end = x;
        while (end < c.image.width() && c.dark(end, from)) ++end;
        if (previous >= 0) {
            // Every bar starts the same distance after the one before.
            if (*pitch_out < 0) *pitch_out = x - previous;
            else if (*pitch_out != x - previous) *pitch_out = 0;
        }
        previous = x;
        bars.push_back({end - x, from - line, to - line + 1});
        // The loop's increment moves on to `end` itself, so a bar that touches this one but starts
        // lower is still reported.
        x = end - 1;
    }
    return bars;
}

} // namespace

TEST(PostalPrint, WholeDotBarsAt203And300Dpi) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    struct Case {
        const char* what;
        CCtrlBarcodeBase* controller;
        // A factory rather than an object, so each resolution prints a fresh one.
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        int dpi, module;
        // The extents of the bar kinds, [from, to) dots from the pen line.
        std::vector<std::pair<int, int>> extents;
        std::size_t bars;
    };
    auto pn = [&] { return ctrltest::new_object<CBarcode_PostNet>(postnet, "12345"); };
    auto rm = [&] { return ctrltest::new_object<CBarcode_RM4SCC>(royal, "12345678"); };
    // POSTNET 3.17 mm on a module of 317/630 mm; 4-state 5.1 mm, ascender 62.7 %, tracker 25.5 %
    // from 37.3 %, module 51/88 mm: each length to the nearest dot of its view-unit value.
    const Case cases[] = {
        {"POSTNET 203", &postnet, pn, 203, 4, {{0, 25}, {15, 25}}, 32},
        {"POSTNET 300", &postnet, pn, 300, 6, {{0, 37}, {22, 37}}, 32},
        {"Royal Mail 203", &royal, rm, 203, 5, {{0, 41}, {0, 25}, {15, 40}, {15, 25}}, 38},
        {"Royal Mail 300", &royal, rm, 300, 7, {{0, 60}, {0, 37}, {22, 59}, {22, 37}}, 38},
    };
    for (const Case& c : cases) {
        auto o = c.make();
        Canvas canvas(900, 200);
        ASSERT_EQ(c.controller->draw_object_print(&canvas.dc, o.get(), {0, 0}, 1.0, c.dpi, nullptr, nullptr), 0);
        int pitch = 0;
        const std::vector<Column> bars = bar_columns(canvas, &pitch);
        ASSERT_EQ(bars.size(), c.bars) << c.what;
        // Bar and gap are both one module. The marks 0 and -1 from bar_columns fail here too.
        EXPECT_EQ(pitch, 2 * c.module) << c.what;
        // Checked both ways: each bar must match a listed extent, and each listed extent must turn
        // up in at least one bar. A kind that is never drawn would otherwise go unnoticed.
        std::vector<bool> seen(c.extents.size(), false);
        for (const Column& b : bars) {
            EXPECT_EQ(b.width, c.module) << c.what;
            bool known = false;
            for (std::size_t k = 0; k < c.extents.size(); ++k)
                if (b.from == c.extents[k].first && b.to == c.extents[k].second) known = seen[k] = true;
            EXPECT_TRUE(known) << c.what << " bar " << b.from << ".." << b.to;
        }
        for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << c.what << " kind " << k;
        // Printing in dots must be switched off again when the call returns, as the controller is
        // used for further work afterwards.
        EXPECT_EQ(c.controller->print_in_dots, 0);
    }
}

// Covers the four rotations for both bar systems, then the place of a half bar when upside down,
// then a module that is not a whole number of pixels.
TEST(PostalPaint, RotationsAndFractionalModules) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    for (int rotation : {0, 90, 180, 270}) {
        for (bool four_state : {false, true}) {
            std::unique_ptr<CBarcodeBase> o;
            if (four_state) o = ctrltest::new_object<CBarcode_RM4SCC>(royal, "SN34RD1A", 400, 400);
            else o = ctrltest::new_object<CBarcode_PostNet>(postnet, "12345", 400, 400);
            drawing_size(*o);
            o->rotation_degrees = rotation;
            // The canvas is square with the origin at its middle, so the symbol has room in the
            // four directions and a quarter turn keeps the image size.
            Canvas canvas(800, 800);
            (four_state ? static_cast<CCtrlBarcodeBase&>(royal) : postnet).draw_barcode(&canvas.dc, o.get(), 1.0);
            // Turned back upright, the symbol reads as zint's from the origin on.
            Canvas upright(800, 800);
            // Qt turns clockwise on screen, while the controller turns the symbol
            // counter-clockwise (at 90 it reads upwards), so the same angle undoes the rotation.
            upright.image = canvas.image.transformed(QTransform().rotate(rotation));
            // The turned image need not keep the pen line on row 400, so the topmost dark row is
            // searched for.
            int top = -1;
            for (int y = 0; y < upright.image.height() && top < 0; ++y)
                for (int x = 0; x < upright.image.width(); ++x)
                    if (upright.dark(x, y)) {
                        top = y;
                        break;
                    }
            const ReadBars r = read_bars(upright, top, kHeight, four_state ? top + 30 : top + kHeight - 1, !four_state);
            EXPECT_EQ(r.bars, four_state ? zint_bars(kZintRoyalMail, "SN34RD1A") : zint_bars(kZintPostnet, "12345"))
                << rotation;
            // The pen line passes through the origin: at 0 the bars hang below it, at 180 above.
            const bool pen_line_on_origin = rotation == 0     ? canvas.dark(400, 400) && !canvas.dark(400, 399)
                                            : rotation == 90  ? canvas.dark(400, 400) && !canvas.dark(399, 400)
                                            : rotation == 180 ? canvas.dark(400, 400) && !canvas.dark(400, 401)
                                                              : canvas.dark(400, 400) && !canvas.dark(401, 400);
            EXPECT_TRUE(pen_line_on_origin) << rotation;
        }
    }
    // At rotation 180 a half bar takes the upper 40 % of the height.
    auto o = ctrltest::new_object<CBarcode_PostNet>(postnet, "11111", 400, 400);
    // The sizes give a 60-pixel bar, of which a half bar keeps the part farthest from the pen
    // line: distances 36 to 59, that is 24 rows or 40 %. The pixels checked are both ends of that
    // stretch, the row next to it and the pen line.
    drawing_size(*o);
    o->rotation_degrees = 180;
    Canvas canvas(800, 800);
    postnet.draw_barcode(&canvas.dc, o.get(), 1.0);
    // The second bar (the first of digit 1) is a half bar, one bar pitch left of the origin.
    EXPECT_TRUE(canvas.dark(390, 400 - 59));
    EXPECT_TRUE(canvas.dark(390, 400 - 36));
    EXPECT_FALSE(canvas.dark(390, 400 - 35));
    EXPECT_FALSE(canvas.dark(390, 400));

    // A module of 2.5 pixels: the start bar covers pixels 0, 1 and 2; the next bar starts at 5.
    auto f = ctrltest::new_object<CBarcode_PostNet>(postnet, "12345", 50, 20);
    // Bars start at 0, 5 and 10 pixels, and a width of 2.5 covers three columns. That gives 111,
    // two light, 111, two light and the first column of the third bar.
    f->narrow_width_mm = 0.25;
    f->bar_height_mm = 6.0;
    Canvas fractional(400, 100);
    postnet.draw_barcode(&fractional.dc, f.get(), 1.0);
    std::string bottom;
    // Row 79 is the last of the 60 rows that start at 20; half and full bars are both dark there.
    for (int x = 50; x < 61; ++x) bottom += fractional.dark(x, 79) ? '1' : '0';
    EXPECT_EQ(bottom, "11100111001");
}

// Corners answer with a drag code and set the matching cursor, once per hit. New objects have the
// corner lock set, so the first two checks run before it is released.
TEST(PostalHandles, CornerHitTest) {
    CCtrlBarcode_PostNet postnet;
    TestView view;
    auto o = ctrltest::new_object<CBarcode_PostNet>(postnet, "12345", 100, 50);
    Canvas canvas(600, 200);
    postnet.draw_barcode(&canvas.dc, o.get(), 1.0);
    auto at = [&](int handle, int dx = 0, int dy = 0) {
        // The handles are placed anew before each hit, since the cases change the rotation on the
        // same object.
        o->update_handles(1.0, 0);
        const CPoint m = o->mark(handle);
        return postnet.hit_test_handles(o.get(), m.x + dx, m.y + dy, 1.0, view);
    };
    // With the corner lock set: no handle at all.
    EXPECT_EQ(at(1), -1);
    EXPECT_EQ(at(9), -1);
    o->corner_lock = 0;
    // The code belongs to the handle and stays the same at each rotation, while the diagonal of
    // the cursor swaps at 90 and 270 and is unchanged at 180.
    struct Case {
        int rotation, handle, code;
        HandleCursor cursor;
    } cases[] = {
        {0, 1, 0x1f, HandleCursor::size_nwse},   {0, 7, 0x21, HandleCursor::size_nesw},
        {0, 9, 0x23, HandleCursor::size_nwse},   {0, 3, 0x25, HandleCursor::size_nesw},
        {180, 1, 0x1f, HandleCursor::size_nwse}, {90, 1, 0x1f, HandleCursor::size_nesw},
        {90, 7, 0x21, HandleCursor::size_nwse},  {270, 9, 0x23, HandleCursor::size_nesw},
        {270, 3, 0x25, HandleCursor::size_nwse},
    };
    for (const Case& c : cases) {
        o->rotation_degrees = c.rotation;
        // Cleared for each case, so the size of 1 below proves that this hit set the cursor
        // exactly once.
        view.cursors.clear();
        EXPECT_EQ(at(c.handle), c.code) << c.rotation << " " << c.handle;
        ASSERT_EQ(view.cursors.size(), 1u);
        EXPECT_EQ(view.cursors[0], c.cursor) << c.rotation << " " << c.handle;
    }
    o->rotation_degrees = 0;
    // The box: 4 before the point inside, 4 after outside; edge middles never answer.
    EXPECT_EQ(at(1, -4, -4), 0x1f);
    // The box is half-open: offsets from -4 to 3 hit, 4 and -5 miss.
    EXPECT_EQ(at(1, 3, 3), 0x1f);
    EXPECT_EQ(at(1, 4, 0), -1);
    EXPECT_EQ(at(1, 0, -5), -1);
    for (int h : {2, 4, 6, 8}) EXPECT_EQ(at(h), -1) << h;
    // Rotate and data-edit modes: a rotating drag, the cursor untouched.
    for (int mode : {1, 2}) {
        view.mode = mode;
        view.cursors.clear();
        EXPECT_EQ(at(9), 4);
        EXPECT_TRUE(view.cursors.empty());
    }
}

// A drag changes the module by at most one printer dot. With 63 modules and a dot of 1.25 pixels,
// one dot more widens the symbol by 78.75 pixels, and half of that, 39.375, is the threshold: 39
// pixels change nothing and 40 pixels give 0.5 + 0.125 = 0.625 mm.
TEST(PostalHandles, ResizeKeepsTheHeightAtTheModuleRatio) {
    CCtrlBarcode_PostNet postnet;
    struct Case {
        const char* what;
        int rotation, hit;
        int dx, dy; // the mouse from the far end (0x23, 0x25) or the origin (0x1f, 0x21)
        double module;
        // Dragging the origin corner keeps the far end in place. The far end is at 100 + 315 = 415
        // and the new width is 393.75, so the origin moves to 21.25, expected as 21. At rotation
        // 90 the far end is at 50 - 315 = -265 and the origin moves to 128.75, expected as 128.
        int origin_x, origin_y;
        double start_module = 0.5;
    } cases[] = {
        {"far corner, under half a dot per module", 0, 0x23, 39, 0, 0.5, 100, 50},
        {"far corner, one dot more", 0, 0x23, 40, 0, 0.625, 100, 50},
        {"far corner, far more: still one dot", 0, 0x25, 400, 0, 0.625, 100, 50},
        {"far corner, one dot less", 0, 0x23, -40, 0, 0.375, 100, 50},
        {"never below a dot", 0, 0x23, -300, 0, 0.125, 100, 50, 0.125},
        {"origin corner moves the origin", 0, 0x1f, -40, 0, 0.625, 21, 50},
        {"origin corner, bottom", 0, 0x21, -40, 0, 0.625, 21, 50},
        {"rotation 180, far corner", 180, 0x23, -40, 0, 0.625, 100, 50},
        {"rotation 90, far corner", 90, 0x23, 0, -40, 0.625, 100, 50},
        {"rotation 90, origin corner", 90, 0x1f, 0, 40, 0.625, 100, 128},
        {"rotation 270, far corner", 270, 0x25, 0, 40, 0.625, 100, 50},
        {"edge middle changes nothing", 0, 0x24, 400, 0, 0.5, 100, 50},
    };
    for (const Case& c : cases) {
        auto o = ctrltest::new_object<CBarcode_PostNet>(postnet, "12345", 100, 50);
        o->narrow_width_mm = c.start_module;
        // A height that is not 6.3 modules, so the check below can tell a recalculated height from
        // an untouched one.
        o->bar_height_mm = 4.0;
        o->dot_size_mm = 0.125;
        o->rotation_degrees = c.rotation;
        Canvas canvas(100, 100);
        postnet.draw_barcode(&canvas.dc, o.get(), 1.0); // 63 modules with the check digit
        ASSERT_EQ(o->get_module_count(), 63);
        o->update_handles(1.0, 0);
        const CMark start = o->marks();
        // These flags and the impossible saved origin are set so that the checks can see which of
        // them the resize writes.
        o->deleted = 1;
        o->controller_hidden = 1;
        o->saved_origin = CPoint(-1, -1);
        const int w = o->layout.measures.symbol_width;
        // The edge-middle code counts as far too, so its mouse position is also given from the far
        // end.
        const bool far = c.hit == 0x23 || c.hit == 0x25 || c.hit == 0x24;
        // The far end lies W along the reading direction.
        int x = 100, y = 50;
        if (far) {
            if (c.rotation == 0) x += w;
            if (c.rotation == 180) x -= w;
            if (c.rotation == 90) y -= w;
            if (c.rotation == 270) y += w;
        }
        x += c.dx, y += c.dy;
        // Quarter turns have their own entry point, because there the drag is measured along y.
        if (c.rotation == 90 || c.rotation == 270)
            postnet.resize_by_handle_rotated(c.hit, o.get(), start, &canvas.dc, x, y, 1.0, 0, {});
        else postnet.resize_by_handle(c.hit, o.get(), start, &canvas.dc, x, y, 1.0, 0, {});
        EXPECT_DOUBLE_EQ(o->narrow_width_mm, c.module) << c.what;
        EXPECT_EQ(o->layout.origin, CPoint(c.origin_x, c.origin_y)) << c.what;
        // The saved origin and rotation are written even when the edge middle is dragged, which
        // changes nothing else.
        EXPECT_EQ(o->saved_origin, o->layout.origin) << c.what;
        EXPECT_EQ(o->saved_rotation, c.rotation) << c.what;
        if (c.hit == 0x24) {
            EXPECT_DOUBLE_EQ(o->bar_height_mm, 4.0) << c.what;
            EXPECT_EQ(o->deleted, 1) << c.what;
        } else {
            // The height is recalculated on a corner drag even if the module stays the same: 0.5 *
            // 6.3 = 3.15 mm replaces the 4.0 set above.
            EXPECT_DOUBLE_EQ(o->bar_height_mm, c.module * 6.3) << c.what;
            EXPECT_EQ(o->deleted, 0) << c.what;
            EXPECT_EQ(o->controller_hidden, 0) << c.what;
        }
    }
}

// Makes each postal type through the symbology table and checks what init_new_barcode writes. The
// text is "12345678" for all five, while the laid-out data is the type's own sample.
TEST(PostalDefaults, NewObjectsAndTheSymbologyTable) {
    struct Case {
        int type;
        std::string data;
        double height_mm, module_mm;
        // Zoom 2 is 20 pixels a millimetre: 3.17 mm is 63.4 pixels, kept as 63, and 5.1 mm is 102.
        // The module width, by contrast, stays a fraction.
        int height_px; // at zoom 2
    } cases[] = {
        {22, "12345", 3.17, 317.0 / 630, 63},   {18, "123445678", 5.1, 51.0 / 88, 102},
        {13, "123445678", 5.1, 51.0 / 88, 102}, {12, "123445678", 5.1, 51.0 / 88, 102},
        {0, "123445678", 5.1, 51.0 / 88, 102},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(c.type);
        ASSERT_TRUE(controller) << c.type;
        std::unique_ptr<CBarcodeBase> made;
        // The object's class has to match the controller for the type, as a controller refuses
        // objects of a class it does not know.
        switch (c.type) {
        case 22: made = std::make_unique<CBarcode_PostNet>(); break;
        case 18: made = std::make_unique<CBarcode_RM4SCC>(); break;
        case 13: made = std::make_unique<CBarcode_KIX4SCC>(); break;
        case 12: made = std::make_unique<CBarcode_JP4SCC>(); break;
        default: made = std::make_unique<CBarcode_AP4SCC>(); break;
        }
        CBarcodeBase* o = made.get();
        // Set before the call and checked after it: initialising must leave a chosen format alone.
        if (auto* ap = dynamic_cast<CBarcode_AP4SCC*>(o)) ap->format = 2;
        controller->init_new_barcode(o, nullptr, 30, 40, 2.0);
        EXPECT_EQ(o->type_index, c.type);
        EXPECT_EQ(o->data_sources.get_text(), "12345678") << c.type;
        EXPECT_EQ(o->layout.data_text, c.data) << c.type;
        EXPECT_EQ(o->layout.encodable_text, c.data) << c.type;
        EXPECT_DOUBLE_EQ(o->bar_height_mm, c.height_mm) << c.type;
        EXPECT_DOUBLE_EQ(o->narrow_width_mm, c.module_mm) << c.type;
        EXPECT_EQ(o->layout.measures.bar_height, c.height_px) << c.type;
        EXPECT_DOUBLE_EQ(o->layout.measures.narrow_width, 20 * c.module_mm) << c.type;
        EXPECT_DOUBLE_EQ(o->ratio, 2.0);
        // This cast is unchecked, so a type added to the table needs an object class derived from
        // CBarcode_PostNet.
        EXPECT_EQ(static_cast<CBarcode_PostNet*>(o)->corner_lock, 1);
        EXPECT_EQ(o->layout.origin, CPoint(30, 40));
        EXPECT_DOUBLE_EQ(o->reference_scale, 2.0);
        EXPECT_EQ(o->readable_hidden, 0);
        EXPECT_EQ(o->readable_position, CBarcodeBase::kAbove);
        EXPECT_EQ(o->readable_align, CBarcodeBase::kAlignCentre);
        EXPECT_EQ(o->readable_template, "(?->?-]?-]?]-?000111222333");
        EXPECT_EQ(o->template_on, 0);
        if (auto* rm = dynamic_cast<CBarcode_RM4SCC*>(o)) {
            EXPECT_DOUBLE_EQ(rm->ascender_height_mm, 0.627 * 5.1);
            EXPECT_DOUBLE_EQ(rm->tracker_height_mm, 0.255 * 5.1);
            EXPECT_EQ(rm->ascender_height(), 64); // 63.954 rounded
            EXPECT_EQ(rm->tracker_height(), 26);  // 26.01
        }
        if (auto* ap = dynamic_cast<CBarcode_AP4SCC*>(o)) {
            EXPECT_EQ(ap->format, 2);
        }
        // Starts at 1, so a query that wrote nothing would fail the check.
        int answer = 1;
        controller->query_option(&answer, o);
        EXPECT_EQ(answer, 0) << c.type;
    }
}

TEST(PostalDefaults, ObjectsOfAnotherClass) {
    // Declared before anything is drawn, so that it records the messages the controllers send.
    testsupport::RecordingMessages messages;
    CCtrlBarcode_JP4SCC japan;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_PostNet postnet;
    CBarcode_KIX4SCC kix;
    CBarcode_PostNet plain;
    Canvas canvas(100, 100);
    japan.draw_barcode(&canvas.dc, &kix, 1.0);
    // A plain POSTNET object lacks the Royal Mail part, so the derived controller refuses the base
    // object.
    royal.draw_barcode(&canvas.dc, &plain, 1.0);
    postnet.draw_barcode(&canvas.dc, nullptr, 1.0);
    ASSERT_EQ(messages.messages.size(), 3u);
    // The codes identify the controller that refused, in the order of the calls; a null object is
    // reported like one of the wrong class.
    EXPECT_NE(messages.messages[0].text.find("011D"), std::string::npos);
    EXPECT_NE(messages.messages[1].text.find("0135"), std::string::npos);
    EXPECT_NE(messages.messages[2].text.find("012A"), std::string::npos);
    // A Royal Mail object is a POSTNET object: its controller base takes it.
    CBarcode_RM4SCC rm;
    postnet.draw_barcode(&canvas.dc, &rm, 1.0);
    // Still three messages: the last drawing was accepted without a report.
    EXPECT_EQ(messages.messages.size(), 3u);
}
