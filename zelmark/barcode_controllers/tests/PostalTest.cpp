// The postal controllers: the bars of POSTNET and the 4-state codes drawn and compared with zint,
// check characters, parity and readable lines, bar and module counts, whole-dot bars in print,
// the corner hit test and the resize that keeps the height at 6.3 module widths.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"
#include "zelmark/barcode/encoders/CReedSolomon.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CViewServices.h"

using namespace zelmark;
using ctrltest::Canvas;
using platform::CPoint;

namespace {

constexpr int kZintPostnet = 40;
constexpr int kZintAusPost = 63;
constexpr int kZintAusReply = 66;
constexpr int kZintRoyalMail = 70;
constexpr int kZintJapanPost = 76;
constexpr int kZintKix = 90;

// The rows of `zint --dump` as '0'/'1' texts; one message row starting with "zint:" on failure.
std::vector<std::string> zint_rows(int symbology, const std::string& data) {
    const std::string cmd = "zint -b " + std::to_string(symbology) + " --dump -d '" + data + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return {"zint: popen failed"};
    std::vector<std::string> rows;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string bits;
        for (const char* p = line; *p; ++p) {
            int v = -1;
            if (*p >= '0' && *p <= '9') v = *p - '0';
            else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
            else if (*p == ' ' || *p == '\n') continue;
            else return {std::string("zint: ") + line};
            for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
        }
        rows.push_back(bits);
    }
    return rows;
}

// zint's bars, one letter a bar: POSTNET 'b' full and 's' half; 4-state 'c' full, 'a' ascender,
// 'd' descender, 't' tracker.
std::string zint_bars(int symbology, const std::string& data) {
    const std::vector<std::string> rows = zint_rows(symbology, data);
    std::string bars;
    if (symbology == kZintPostnet) {
        if (rows.size() != 2) return "zint: unexpected dump";
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') bars += rows[0][x] == '1' ? 'b' : 's';
        return bars;
    }
    if (rows.size() != 3) return "zint: unexpected dump";
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        const bool up = rows[0][x] == '1', down = rows[2][x] == '1';
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// A drawn symbol read back: its bars and where its columns start and end.
struct ReadBars {
    std::string bars;
    std::vector<int> starts;  // first column of each bar
    std::vector<int> widths;  // columns of each bar
};

// Reads the bars of an upright symbol whose pen line is row `top` and whose full bars are `h`
// pixels: every bar crosses row `band`, and is classified by its first and last rows.
ReadBars read_bars(const Canvas& c, int top, int h, int band, bool postnet) {
    ReadBars r;
    for (int x = 0; x < c.image.width(); ++x) {
        if (!c.dark(x, band)) continue;
        int end = x;
        while (end < c.image.width() && c.dark(end, band)) ++end;
        const bool up = c.dark(x, top), down = c.dark(x, top + h - 1);
        if (postnet) r.bars += up ? 'b' : 's';
        else r.bars += up && down ? 'c' : up ? 'a' : c.dark(x, top + h - 2) ? 'd' : 't';
        r.starts.push_back(x);
        r.widths.push_back(end - x);
        x = end;
    }
    return r;
}

// The module widths (5 pixels) and bar height (60 pixels) the comparisons draw at; the tracker
// band is rows 22 to 36 below the pen line, the descender ends on row 58.
void drawing_size(CBarcodeBase& o) {
    o.narrow_width_mm = 0.5;
    o.bar_height_mm = 6.0;
}

constexpr int kTop = 20;
constexpr int kHeight = 60;

// The bars the controller draws for `data` at 5 pixels a module.
template <class O>
ReadBars drawn_bars(CCtrlBarcodeBase& controller, const std::string& data, std::function<void(O&)> setup = {}) {
    auto o = ctrltest::new_object<O>(controller, data, 50, kTop);
    drawing_size(*o);
    if (setup) setup(*o);
    Canvas canvas(800, 120);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    const bool postnet = o->type_index == 22;
    return read_bars(canvas, kTop, kHeight, postnet ? kTop + kHeight - 1 : kTop + 30, postnet);
}

// The readable line a drawing leaves in the encodable text.
template <class O>
std::string drawn_readable(CCtrlBarcodeBase& controller, const std::string& data, std::function<void(O&)> setup = {}) {
    auto o = ctrltest::new_object<O>(controller, data);
    if (setup) setup(*o);
    Canvas canvas(600, 120);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    return o->encodable_text;
}

std::function<void(CBarcode_AP4SCC&)> ap_format(int format) {
    return [format](CBarcode_AP4SCC& o) { o.format = format; };
}

// Records the cursors asked for and answers a chosen edit mode.
struct TestView : CViewServices {
    int mode = 0;
    std::vector<HandleCursor> cursors;
    int edit_mode() override { return mode; }
    void set_cursor(HandleCursor c) override { cursors.push_back(c); }
};

} // namespace

TEST(PostalBars, DrawnSymbolsEqualZint) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    CCtrlBarcode_JP4SCC japan;
    CCtrlBarcode_AP4SCC aus;
    struct Case {
        const char* what;
        std::function<ReadBars()> draw;
        int symbology;
        std::string zint_data;
    } cases[] = {
        {"POSTNET 5", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "12345"); }, kZintPostnet, "12345"},
        {"POSTNET padded to 9", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "1234-567"); }, kZintPostnet, "001234567"},
        {"POSTNET 11", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "55555123499"); }, kZintPostnet, "55555123499"},
        {"POSTNET padded to 5", [&] { return drawn_bars<CBarcode_PostNet>(postnet, "9"); }, kZintPostnet, "00009"},
        {"Royal Mail", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "12345678"); }, kZintRoyalMail, "12345678"},
        {"Royal Mail letters", [&] { return drawn_bars<CBarcode_RM4SCC>(royal, "SN34RD1A"); }, kZintRoyalMail, "SN34RD1A"},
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
        {"Australia Post standard", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678"); }, kZintAusPost, "12345678"},
        {"Australia Post standard, ninth ignored", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "399875209"); },
         kZintAusPost, "39987520"},
        {"Australia Post reply paid", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "56439111", ap_format(3)); },
         kZintAusReply, "56439111"},
        {"Australia Post customer 2 N",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "1234567887654321", ap_format(1)); }, kZintAusPost,
         "1234567887654321"},
        {"Australia Post customer 2 C",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "32211324AbZ#9", ap_format(1)); }, kZintAusPost,
         "32211324AbZ#9"},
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
    };
    for (const Case& c : cases) {
        const ReadBars drawn = c.draw();
        EXPECT_EQ(drawn.bars, zint_bars(c.symbology, c.zint_data)) << c.what;
        // Every bar is one module wide, one module from the next.
        for (std::size_t i = 0; i < drawn.widths.size(); ++i) {
            EXPECT_EQ(drawn.widths[i], 5) << c.what << " bar " << i;
            if (i > 0) {
                EXPECT_EQ(drawn.starts[i] - drawn.starts[i - 1], 10) << c.what << " bar " << i;
            }
        }
    }
}

TEST(PostalBars, CountsAndExtents) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    CCtrlBarcode_JP4SCC japan;
    CCtrlBarcode_AP4SCC aus;
    struct Case {
        const char* what;
        std::function<ReadBars()> draw;
        std::size_t bars;
        int first_module;  // of the first bar, from the origin
        int modules;       // from the origin to the end of the last bar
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
        {"Australia Post customer 2 C", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABC", ap_format(1)); }, 52,
         0, 103},
        {"Australia Post customer 2 C cut",
         [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABCDEFGH", ap_format(1)); }, 52, 0, 103},
        {"Australia Post customer 3 empty", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678", ap_format(2)); },
         67, 0, 133},
        {"Australia Post customer 3 C", [&] { return drawn_bars<CBarcode_AP4SCC>(aus, "12345678A1", ap_format(2)); }, 67,
         0, 133},
    };
    for (const Case& c : cases) {
        const ReadBars drawn = c.draw();
        ASSERT_EQ(drawn.bars.size(), c.bars) << c.what;
        EXPECT_EQ(drawn.starts.front() - 50, 5 * c.first_module) << c.what;
        EXPECT_EQ(drawn.starts.back() + drawn.widths.back() - 50, 5 * c.modules) << c.what;
    }
}

TEST(PostalBars, AustraliaPostCustomerFields) {
    using C = CCtrlBarcode_AP4SCC;
    CCtrlBarcode_AP4SCC aus;
    // N patterns: '0' is two full bars, a blank two trackers; C 'z' three trackers.
    EXPECT_EQ(C::get_n_pattern('0'), "cscs");
    EXPECT_EQ(C::get_n_pattern(' '), "tsts");
    EXPECT_EQ(C::get_n_pattern('A'), "");
    EXPECT_EQ(C::get_c_pattern('z'), "tststs");
    EXPECT_EQ(C::get_c_pattern('A'), "cscscs");
    EXPECT_EQ(C::get_c_pattern('!'), "");
    EXPECT_EQ(C::get_parity_pattern(0), "cscscs");
    EXPECT_EQ(C::get_parity_pattern(5), "csasas");
    EXPECT_EQ(C::get_parity_pattern(63), "tststs");
    EXPECT_EQ(C::get_parity_pattern(64), "");

    // Information 123 is numeric: padded with five blanks, ten trackers after the digits.
    ReadBars n = drawn_bars<CBarcode_AP4SCC>(aus, "12345678123", ap_format(1));
    EXPECT_EQ(n.bars.substr(22, 16), "cacdactttttttttt");
    EXPECT_EQ(n.bars.substr(28, 10), "tttttttttt");
    EXPECT_EQ(aus.numeric_info, 1);
    EXPECT_EQ(aus.bar_source_text, "12345678123     ");
    // ABC is text: the C bars of A, B, C, two 'z' fillers and the filler tracker.
    ReadBars t = drawn_bars<CBarcode_AP4SCC>(aus, "12345678ABC", ap_format(1));
    EXPECT_EQ(t.bars.substr(22, 16), "ccc" "cca" "ccd" "tttttt" "t");
    EXPECT_EQ(aus.numeric_info, 0);
    EXPECT_EQ(aus.bar_source_text, "12345678ABCzz");
    // One letter makes the whole field text.
    drawn_bars<CBarcode_AP4SCC>(aus, "123456781234A", ap_format(2));
    EXPECT_EQ(aus.numeric_info, 0);
    EXPECT_EQ(aus.bar_source_text, "123456781234Azzzzz");
    // Customer 3 with 20 digits keeps the first 15.
    drawn_bars<CBarcode_AP4SCC>(aus, "1234567801234567890123456789", ap_format(2));
    EXPECT_EQ(aus.bar_source_text, "12345678012345678901234");
    // An unknown format paints nothing.
    EXPECT_TRUE(drawn_bars<CBarcode_AP4SCC>(aus, "12345678", ap_format(9)).bars.empty());
}

TEST(PostalChecks, CheckCharactersAndReadableLines) {
    CCtrlBarcode_PostNet postnet;
    CCtrlBarcode_RM4SCC royal;
    CCtrlBarcode_KIX4SCC kix;
    CCtrlBarcode_JP4SCC japan;
    const auto hidden = [](auto& o) { o.readable_option1 = 1; };
    struct Case {
        const char* what;
        std::function<std::string()> readable;
        std::string expected;
    } cases[] = {
        {"POSTNET check 5", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "12345"); }, "123455"},
        {"POSTNET sum a multiple of 10", [&] { return drawn_readable<CBarcode_PostNet>(postnet, "55000"); }, "550000"},
        {"POSTNET check even when hidden",
         [&] { return drawn_readable<CBarcode_PostNet>(postnet, "12345", hidden); }, "123455"},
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

    // Check values of the grid and the Japan Post codes.
    EXPECT_EQ(CCtrlBarcode_RM4SCC::check_char_from_values(5, 2), 'P');
    EXPECT_EQ(CCtrlBarcode_RM4SCC::check_char_from_values(0, 0), 'Z');
    EXPECT_EQ(CCtrlBarcode_RM4SCC::check_char_from_values(1, 1), '0');
    EXPECT_EQ(CCtrlBarcode_RM4SCC::get_char_pattern('0'), "ststscsc");
    EXPECT_EQ(CCtrlBarcode_RM4SCC::get_char_pattern('A'), "sdsasdsa");
    EXPECT_EQ(CCtrlBarcode_RM4SCC::get_char_pattern('Z'), "scscstst");
    EXPECT_EQ(CCtrlBarcode_RM4SCC::get_char_pattern('a'), "");
    EXPECT_EQ(CCtrlBarcode_KIX4SCC::get_char_pattern('a'), CCtrlBarcode_RM4SCC::get_char_pattern('A'));
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_char_pattern('A'), "sdsast" "scstst");  // CC1 then 0
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_char_pattern('-'), "stscst");
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_check_pattern('5'), "scstsc");
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_check_pattern('F'), "sastsd");
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_check_pattern('0'), "scstst");
    EXPECT_EQ(CCtrlBarcode_JP4SCC::get_check_pattern('J'), "");
    EXPECT_EQ(CCtrlBarcode_PostNet::get_digit_pattern('x'), "");
}

TEST(PostalChecks, AustraliaPostParityAndReadableLine) {
    CCtrlBarcode_AP4SCC aus;
    // The parity values shown are those of the parity bars zint draws.
    struct Case {
        const char* what;
        std::string data;
        int format, symbology;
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
        ASSERT_GE(bars.size(), 14u) << bars;
        // The twelve parity bars before the stop bars: p3, p2, p1, p0.
        std::string expected = c.prefix;
        for (int i = 0; i < 4; ++i) {
            int value = 0;
            for (int k = 0; k < 3; ++k) value = value * 4 + std::string("cadt").find(bars[bars.size() - 14 + 3 * i + k]);
            expected += "  " + std::to_string(value);
        }
        EXPECT_EQ(drawn_readable<CBarcode_AP4SCC>(aus, c.data, ap_format(c.format)), expected) << c.what;
        auto hide = [&](CBarcode_AP4SCC& o) {
            o.format = c.format;
            o.readable_option1 = 1;
        };
        EXPECT_EQ(drawn_readable<CBarcode_AP4SCC>(aus, c.data, hide), c.prefix) << c.what;
    }
    // The standard example: the parity symbols straight from the object.
    auto o = ctrltest::new_object<CBarcode_AP4SCC>(aus, "12345678");
    o->data_text = o->data_sources.get_text();
    o->filter_data();
    aus.bar_source_text = o->encodable_text;
    int p[4] = {-1, -1, -1, -1};
    aus.calc_parity(p, *o);
    EXPECT_EQ(o->encodable_text, "1112345678");
    const CApBars bars = CReedSolomon::encode_standard("11", "12345678");
    const std::array<int, 4> expected = CReedSolomon::add_parity(bars.bars);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], expected[static_cast<std::size_t>(i)]);
}
