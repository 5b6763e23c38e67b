// Every symbology drawn through `draw` into a label image and read back: by ZXing, or module by
// module against zint's bars for MSI, Telepen, the EAN/UPC add-ons and the postal codes.
#include <gtest/gtest.h>

#include <thread>

#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"

using glyphtest::record;
using ZXing::BarcodeFormat;

namespace {

struct DecodeCase {
    const char* key;
    std::string data;
    std::string special;
    BarcodeFormat format;
    std::string expected;
    glyphtest::DecodeOptions options = {};
    const char* narrow = "2";
};

std::vector<DecodeCase> decode_cases() {
    const std::string GS = "\x1d";
    return {
        {"e", "Glyph-128 ab", "AUTOSET", BarcodeFormat::Code128, "Glyph-128 ab"},
        {"e", "1234567890", "CODESETC", BarcodeFormat::Code128, "1234567890"},
        // DEL is code set B's value 95.
        {"e", "12345\t67890\x1F\x7F", "AUTOSET", BarcodeFormat::Code128, "12345\t67890\x1F\x7F"},
        // Keywords are upper case: this one leaves the automatic code sets.
        {"e", "abc12", "codeseta", BarcodeFormat::Code128, "abc12"},
        {"o", "CODE93 TEST", "", BarcodeFormat::Code93, "CODE93 TEST"},
        {"i", "1234-56:78", "bc1", BarcodeFormat::Codabar, "1234-56:78"},
        {"a", "Glyph a+b!", "  1  ", BarcodeFormat::Code39, "Glyph a+b!", {true, false}},
        {"g", "1234567", "", BarcodeFormat::EAN8, "12345670"},
        {"f", "590123412345", "", BarcodeFormat::EAN13, "5901234123457"},
        {"b", "03600029145", "", BarcodeFormat::UPCA, "036000291452"},
        {"c", "123456", "", BarcodeFormat::UPCE, "01234565"},
        {"j", "12345678", "00", BarcodeFormat::ITF, "12345678"},
        {"d", "1234567", "10", BarcodeFormat::ITF, "12345670"},
        {"QrCode", "Glyphcast QR 123", "0M00", BarcodeFormat::QRCode, "Glyphcast QR 123", {}, "3"},
        {"QrCode", "HIGH LEVEL", "0H00", BarcodeFormat::QRCode, "HIGH LEVEL", {}, "3"},
        {"MicroQr", "12345", "0L00", BarcodeFormat::MicroQRCode, "12345", {}, "3"},
        {"W1c", "Glyphcast DM", "AUTOSQ", BarcodeFormat::DataMatrix, "Glyphcast DM", {}, "3"},
        {"W1c", "AB12", "018008", BarcodeFormat::DataMatrix, "AB12", {}, "3"},
        {"u", "Glyphcast MaxiCode 4", "4", BarcodeFormat::MaxiCode, "Glyphcast MaxiCode 4\x04", {false, true}},
    };
}

} // namespace

TEST(GlyphcastDraw, EverySymbologyReadsBack) {
    testsupport::RecordingMessages messages;
    for (const DecodeCase& c : decode_cases()) {
        auto p = record(c.key, c.data, c.special);
        p.NarrowBarWidth = c.narrow;
        const glyphtest::Drawn d = glyphtest::draw(p);
        EXPECT_EQ(d.result, 0) << c.key;
        EXPECT_EQ(glyphtest::decode(d.image, c.format, c.options), c.expected) << c.key << " " << c.data;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

// The anchor, in dots from the label's top-left corner, from the printer addresses: 0.20 inch
// from the left, the symbol's bottom 1.00 inch above the bottom of a 50 mm label, 0.50 inch of
// bars: x = 40, y = 203 x (50 / 25.4 - 1.50) = 95, and 101 dots of bars.
TEST(GlyphcastDraw, AnchorAndBarHeightInPrinterDots) {
    auto p = record("e", "ANCHOR", "AUTOSET");
    p.label_height_mm = 50;
    glyphtest::Label label(800, 480);
    ASSERT_EQ(glyphcast::draw(&label.dc, &p), 0);
    const platform::CRect bars = label.dark_box({0, 0, 800, 196});
    EXPECT_EQ(bars.left, 40);
    EXPECT_EQ(bars.top, 95);
    EXPECT_EQ(bars.bottom, 196);
    // Code 128 starts with a 2-module bar: 4 dots.
    EXPECT_EQ(glyphtest::bar_row(label.image, 40, 150, 1).substr(0, 5), "11110");
}

// The turned symbols read back, and the three fields the drawing does not use change nothing.
TEST(GlyphcastDraw, TurnedSymbolsAndUnusedFields) {
    testsupport::RecordingMessages messages;
    for (const char* rotation : {"1", "2", "3", "4"}) {
        for (const DecodeCase& c :
             {DecodeCase{"e", "TURN 128", "AUTOSET", BarcodeFormat::Code128, "TURN 128"},
              DecodeCase{"QrCode", "TURN QR", "0Q00", BarcodeFormat::QRCode, "TURN QR", {}, "3"}}) {
            auto p = record(c.key, c.data, c.special);
            p.NarrowBarWidth = c.narrow;
            p.RotationAngle = rotation;
            p.label_height_mm = 100;
            p.RowAddress = "0200";
            p.ColumnAddress = "0200";
            const glyphtest::Drawn d = glyphtest::draw(p, 800, 800);
            EXPECT_EQ(glyphtest::decode(d.image, c.format), c.expected) << c.key << " rotation " << rotation;
            auto q = p;
            q.label_width_mm = -7;
            q.BarcodeType = "Z";
            q.LabelDirection = 12345;
            EXPECT_TRUE(glyphtest::draw(q, 800, 800).image == d.image) << c.key << " rotation " << rotation;
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

namespace {

// zint's bars, one letter a bar: POSTNET 'b' full and 's' half; 4-state 'c' full, 'a' ascender,
// 'd' descender, 't' tracker.
std::string zint_postal(int symbology, const std::string& data) {
    const std::vector<std::string> rows = glyphtest::zint_rows(symbology, data);
    std::string bars;
    if (rows.size() == 2) {
        for (std::size_t x = 0; x < rows[1].size(); ++x)
            if (rows[1][x] == '1') bars += x < rows[0].size() && rows[0][x] == '1' ? 'b' : 's';
        return bars;
    }
    if (rows.size() != 3) return "zint: unexpected dump";
    for (std::size_t x = 0; x < rows[1].size(); ++x) {
        if (rows[1][x] != '1') continue;
        const bool up = x < rows[0].size() && rows[0][x] == '1', down = x < rows[2].size() && rows[2][x] == '1';
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// The bars of an upright postal symbol inside `box`, read as zint_postal spells them.
std::string drawn_postal(const glyphtest::Label& label, platform::CRect box, bool postnet) {
    std::string bars;
    const int band = postnet ? box.bottom - 1 : (box.top + box.bottom) / 2;
    for (int x = box.left; x < box.right; ++x) {
        if (!label.dark(x, band)) continue;
        const bool up = label.dark(x, box.top), down = label.dark(x, box.bottom - 1);
        if (postnet) bars += up ? 'b' : 's';
        else bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
        while (x < box.right && label.dark(x, band)) ++x;
    }
    return bars;
}

} // namespace

TEST(GlyphcastDraw, PostalBarsEqualZint) {
    testsupport::RecordingMessages messages;
    struct Postal {
        const char* key;
        std::string data, special;
        int zint;
        std::string zint_data;
        int left; // KIX starts with a gap of one module
    } cases[] = {
        {"POSTNET", "12345", "00", 40, "12345", 40},
        {"RM4SCC", "SN34RD1A", "00", 70, "SN34RD1A", 40},
        {"KIX4SCC", "1231FZ13XHS", "00", 90, "1231FZ13XHS", 42},
        {"JP4SCC", "15400233-16-4-205", "00", 76, "15400233-16-4-205", 40},
        {"AP4SCC", "96184209", "00STANDUSER", 63, "96184209", 40},
    };
    for (const Postal& c : cases) {
        auto p = record(c.key, c.data, c.special);
        p.ReadablePosition = "OVER_BARCODE";
        glyphtest::Label label(800, 480);
        ASSERT_EQ(glyphcast::draw(&label.dc, &p), 0) << c.key;
        // The bars lie between the anchor (row 175) and 101 dots below it.
        const platform::CRect box = label.dark_box({0, 175, 800, 277});
        ASSERT_FALSE(box.IsRectEmpty()) << c.key;
        EXPECT_EQ(box.left, c.left) << c.key;
        EXPECT_EQ(drawn_postal(label, box, c.zint == 40), zint_postal(c.zint, c.zint_data)) << c.key;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

// The command XML of a barcode whose readable line is hidden has no readable keys: its record draws
// the bars alone, as the label shows them.
TEST(GlyphcastDraw, ARecordWithoutReadableKeysDrawsNoReadableLine) {
    testsupport::RecordingMessages messages;
    for (const char* key : {"e", "MSIPLESSEY", "RM4SCC"}) {
        auto shown = record(key, "1234", "AUTOSET");
        auto hidden = shown;
        hidden.ReadablePosition = hidden.ReadableAlign = hidden.ReadableFontName = hidden.ReadableFontSize = "";
        hidden.ReadableHOffset = hidden.ReadableVOffset = hidden.IsUnderLine = hidden.IsStrikeOut = "";
        hidden.IsReverse = "";
        glyphtest::Label with(800, 480), without(800, 480);
        ASSERT_EQ(glyphcast::draw(&with.dc, &shown), 0) << key;
        ASSERT_EQ(glyphcast::draw(&without.dc, &hidden), 0) << key;
        // The bars end 101 dots below the anchor (row 175); the readable line lies below them.
        const platform::CRect bars = without.dark_box();
        ASSERT_FALSE(bars.IsRectEmpty()) << key;
        EXPECT_LE(bars.bottom, 277) << key;
        EXPECT_GT(with.dark_box().bottom, 280) << key;
        EXPECT_EQ(without.dark_box({0, 0, 800, 277}), with.dark_box({0, 0, 800, 277})) << key;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

TEST(GlyphcastDraw, MsiTelepenAndAddOnModulesEqualZint) {
    testsupport::RecordingMessages messages;
    struct Modules {
        const char* key;
        std::string data, special;
        int zint;
        std::string zint_data, zint_extra;
    } cases[] = {
        {"MSIPLESSEY", "80523", "01", 47, "80523", ""},
        {"MSIPLESSEY", "80523", "11", 47, "80523", "--vers=1"},
        {"MSIPLESSEY", "4711", "31", 47, "4711", "--vers=3"},
        // Modulo 11 of ten digits: the weights 2 to 9 repeat (zint's NCR weighting).
        {"MSIPLESSEY", "1234567890", "31", 47, "1234567890", "--vers=5"},
        {"t", "Glyph", "_z110CHARACTOR", 32, "Glyph", ""},
        {"t", "123456", "_z110DIGIT", 87, "123456", ""},
        {"m", "12", "", 13, "12", ""},
        {"n", "52495", "", 13, "52495", ""},
    };
    for (const Modules& c : cases) {
        auto p = record(c.key, c.data, c.special);
        p.ReadablePosition = "OVER_BARCODE";
        const glyphtest::Drawn d = glyphtest::draw(p);
        EXPECT_EQ(d.result, 0) << c.key;
        const std::vector<std::string> zint = glyphtest::zint_rows(c.zint, c.zint_data, c.zint_extra);
        // A row through the middle of the bars, two dots a module.
        EXPECT_EQ(glyphtest::bar_row(d.image, 40, 250, 2), zint.back()) << c.key << " " << c.data << " " << c.special;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

// A thread draws every symbology with the objects of its earlier drawings: a record drawn after
// another one with other options, turn, alignment and template gives what it gives drawn first
// on a thread of its own.
TEST(GlyphcastDraw, ARecordDrawnAfterAnotherEqualsItDrawnFirst) {
    testsupport::RecordingMessages messages;
    struct Pair {
        const char* key;
        std::string data_a, special_a, data_b, special_b;
    } pairs[] = {
        {"e", "ABC123", "CODESETA", "abc123", ""},
        {"i", "1234-56", "bc1", "987", ""},
        {"a", "Glyph a", "SS01C", "GLYPH", ""},
        {"o", "CODE93", "", "93 B", ""},
        {"g", "1234567", "", "7654321", ""},
        {"f", "590123412345", "", "400638133393", ""},
        {"b", "03600029145", "", "01234567890", ""},
        {"c", "123456", "", "654321", ""},
        {"m", "12", "", "34", ""},
        {"n", "52495", "", "12345", ""},
        {"j", "12345678", "11BORDERSTYLE_BSRECTANGEL0302", "1234", ""},
        {"MSIPLESSEY", "80523", "31", "4711", ""},
        {"t", "Glyph", "_z110CHARACTOR", "123456", ""},
        {"QrCode", "HIGH LEVEL", "0H00", "default level", ""},
        {"MicroQr", "12345", "0L00", "678", ""},
        {"W1c", "AB12", "018008", "Glyphcast DM", "AUTOSQ"},
        {"u", "Glyphcast MaxiCode 4", "4", "Second", "4"},
        {"POSTNET", "12345", "10", "98765", ""},
        {"RM4SCC", "SN34RD1A", "10", "LE28HS9Z", ""},
        {"KIX4SCC", "1231FZ13XHS", "10", "2500GG30250", ""},
        {"JP4SCC", "15400233-16-4-205", "10", "1060032", ""},
        {"AP4SCC", "96184209", "00USER2", "39987520", ""},
    };
    for (const Pair& c : pairs) {
        auto a = record(c.key, c.data_a, c.special_a);
        a.RotationAngle = "3";
        a.ReadableAlign = "RIGHT";
        a.ReadableTemplate = "?? ??";
        a.ReadablePosition = "OVER_BARCODE";
        a.NarrowBarWidth = "3";
        auto b = record(c.key, c.data_b, c.special_b);
        b.ReadableAlign = "";
        glyphtest::Drawn first;
        std::thread([&] { first = glyphtest::draw(b); }).join();
        glyphtest::draw(a);
        const glyphtest::Drawn after = glyphtest::draw(b);
        EXPECT_EQ(after.result, first.result) << c.key;
        EXPECT_TRUE(after.image == first.image) << c.key;
    }
}
