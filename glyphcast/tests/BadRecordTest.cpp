// Records Glyphcast cannot draw: unknown keys, empty data, sizes and resolutions no printer has.
// Each gives its failure result and an error box where the drawing refuses, never a crash.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"

using glyphtest::record;
using Param = glyphcast::_s_displaybarcode_param;

namespace {

const char* const kKeys[] = {"MicroQr", "W1c", "MSIPLESSEY", "POSTNET", "AP4SCC", "RM4SCC", "KIX4SCC", "JP4SCC",
                             "QrCode",  "e",   "o",          "i",       "a",      "g",      "f",       "b",
                             "c",       "j",   "d",          "m",       "n",      "t",      "u"};

} // namespace

TEST(GlyphcastBadRecord, KeyOfNoSymbologyDrawsNothing) {
    testsupport::RecordingMessages messages;
    for (const char* key : {"z", "k", "W1D", "", "qrcode", "B", "G", "Z", "E", "MSI"}) {
        const glyphtest::Drawn d = glyphtest::draw(record(key, "12345"));
        EXPECT_EQ(d.result, -1) << key;
        glyphtest::Label blank(d.image.width(), d.image.height());
        EXPECT_TRUE(d.image == blank.image) << key;
    }
    EXPECT_EQ(glyphcast::draw(nullptr, nullptr), -1);
    EXPECT_TRUE(messages.messages.empty());
}

// Empty data draws nothing and is no refusal; data a symbology cannot carry is drawn or refused,
// a refusal told to the caller with the symbology and the reason, in no message box.
TEST(GlyphcastBadRecord, EmptyAndForeignDataInEverySymbology) {
    testsupport::RecordingMessages messages;
    for (const char* key : kKeys) {
        const glyphtest::Drawn empty = glyphtest::draw(record(key, ""));
        EXPECT_EQ(empty.result, 0) << key;
        EXPECT_TRUE(empty.image == glyphtest::Label(empty.image.width(), empty.image.height()).image) << key;
        EXPECT_EQ(glyphtest::font_start(record(key, "")).result, 0) << key;
        for (const std::string& data : {std::string("\xE4\xB8\xAD\xE6\x96\x87 \x01\x7F~"), std::string(3000, '9')}) {
            const glyphtest::Drawn d = glyphtest::draw(record(key, data));
            EXPECT_TRUE(d.result == 0 || d.result == glyphcast::kRefused) << key << " " << data.size();
            EXPECT_EQ(d.refusal.symbology.empty(), d.result == 0) << key << " " << data.size();
            EXPECT_EQ(d.refusal.reason.empty(), d.result == 0) << key << " " << data.size();
            EXPECT_EQ(glyphtest::font_start(record(key, data)).result, 0) << key;
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// A record no printer can have is refused with an error box: nothing drawn, no start written.
TEST(GlyphcastBadRecord, SizesAndResolutionsNoPrinterHasAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Param&)> spoil;
        bool bars_only = false; // 2-D symbols take no bar height
    } cases[] = {
        {"dpi 0", [](Param& p) { p.dpi = 0; }},
        {"negative dpi", [](Param& p) { p.dpi = -203; }},
        {"dpi of a million", [](Param& p) { p.dpi = 1000000; }},
        {"smallest dpi", [](Param& p) { p.dpi = INT_MIN; }},
        {"narrow 0", [](Param& p) { p.NarrowBarWidth = "0"; }},
        {"empty narrow", [](Param& p) { p.NarrowBarWidth = ""; }},
        {"negative narrow", [](Param& p) { p.NarrowBarWidth = "-2"; }},
        {"huge narrow", [](Param& p) { p.NarrowBarWidth = "99999"; }},
        {"negative wide", [](Param& p) { p.WideBarWidth = "-5"; }},
        {"bar height 0", [](Param& p) { p.BarcodeHeight = "0000"; }, true},
        {"negative bar height", [](Param& p) { p.BarcodeHeight = "-50"; }},
        {"bar height of a mile", [](Param& p) { p.BarcodeHeight = "6336000"; }},
        {"negative font size", [](Param& p) { p.ReadableFontSize = "-10"; }},
        {"huge font size", [](Param& p) { p.ReadableFontSize = "99999999999"; }},
        {"infinite offset", [](Param& p) { p.ReadableHOffset = "1e999"; }},
        {"offset not a number", [](Param& p) { p.ReadableVOffset = "nan"; }},
        {"address far off the label", [](Param& p) { p.ColumnAddress = "ZZZZZZZZ"; }},
    };
    for (const char* key : {"e", "a", "QrCode", "POSTNET", "u"}) {
        for (const Case& c : cases) {
            if (c.bars_only && (key[0] == 'u' || key[0] == 'Q')) continue;
            auto p = record(key, "12345", key[0] == 'u' ? "4" : "");
            c.spoil(p);
            testsupport::RecordingMessages messages;
            const glyphtest::Drawn d = glyphtest::draw(p, 800, 480);
            EXPECT_EQ(d.result, 0) << key << ": " << c.what;
            EXPECT_TRUE(d.image == glyphtest::Label(800, 480).image) << key << ": " << c.what;
            const glyphtest::FontStart f = glyphtest::font_start(p);
            EXPECT_EQ(f.result, 0) << key << ": " << c.what;
            EXPECT_EQ(f.row, "row") << key << ": " << c.what;
            EXPECT_EQ(messages.messages.size(), 2u) << key << ": " << c.what;
        }
    }
}

// 2-D symbols take no bar height: 0 draws them.
TEST(GlyphcastBadRecord, TwoDimensionalSymbolsNeedNoBarHeight) {
    testsupport::RecordingMessages messages;
    auto p = record("QrCode", "NO HEIGHT", "0M00");
    p.BarcodeHeight = "0000";
    p.NarrowBarWidth = "3";
    EXPECT_EQ(glyphtest::decode(glyphtest::draw(p).image, ZXing::BarcodeFormat::QRCode), "NO HEIGHT");
    EXPECT_TRUE(messages.messages.empty());
}

// Option strings out of every shape: short, long, unknown keywords, impossible sizes.
TEST(GlyphcastBadRecord, OddOptionStrings) {
    testsupport::RecordingMessages messages;
    for (const char* key : kKeys)
        for (const char* special : {"", "S", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "999999", "!!!!!!",
                                    "0BORDERSTYLE_BSRECTANGEL9999", "_z119CHARACTOR", "99USER3", "\xFF\xFE"})
            EXPECT_NE(glyphtest::draw(record(key, "1234", special)).result, -1) << key << " " << special;
}
