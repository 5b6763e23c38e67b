// Where get_font_start says the readable text starts, against where draw puts it; the texts it
// writes; and that its device context changes nothing.
#include <gtest/gtest.h>

#include <thread>

#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"

using glyphtest::record;

namespace {

// The dark pixels of `a` that are light in `b`.
platform::CRect only_in(const QImage& a, const QImage& b) {
    platform::CRect box(INT32_MAX, INT32_MAX, -1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qGray(a.pixel(x, y)) < 128 && qGray(b.pixel(x, y)) >= 128) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

int dots(const std::string& hundredths) { return std::stoi(hundredths) * glyphtest::kDpi / 100; }

} // namespace

// The start is the text's first character on its baseline (for a text above the bars, the
// bottom of its cell), in the printer's frame: columns from the left edge, rows from the bottom.
TEST(GlyphcastFontStart, MatchesTheDrawnText) {
    testsupport::RecordingMessages messages;
    constexpr int kSize = 800;
    for (const char* rotation : {"1", "2", "3", "4"}) {
        for (const char* position : {"UNDER_BARCODE", "OVER_BARCODE"}) {
            for (const char* align : {"LEFT", "CENTER", "RIGHT"}) {
                auto p = record("e", "88888888", "CODESETC");
                p.label_width_mm = p.label_height_mm = 100;
                p.RowAddress = p.ColumnAddress = "0200";
                p.RotationAngle = rotation;
                p.ReadablePosition = position;
                p.ReadableAlign = align;
                p.ReadableFontSize = "12";
                p.ReadableHOffset = "1.5";
                // The text drawn at two distances from the bars: the pixels only the first
                // drawing has are its text.
                p.ReadableVOffset = "2";
                const glyphtest::Drawn near = glyphtest::draw(p, kSize, kSize);
                const glyphtest::FontStart f = glyphtest::font_start(p);
                auto far = p;
                far.ReadableVOffset = "9";
                const platform::CRect text = only_in(near.image, glyphtest::draw(far, kSize, kSize).image);
                const std::string what = std::string("rotation ") + rotation + " " + position + " " + align +
                                         ", start " + f.column + "/" + f.row + ", text " + std::to_string(text.left) +
                                         "," + std::to_string(text.top) + "," + std::to_string(text.right) + "," +
                                         std::to_string(text.bottom);
                ASSERT_EQ(f.result, 0) << what;
                ASSERT_FALSE(text.IsRectEmpty()) << what;
                ASSERT_EQ(f.row.size(), 4u) << what;
                const int x = dots(f.column);
                const int hd = static_cast<int>(100 / 25.4 * glyphtest::kDpi);
                const int y_dev = hd - dots(f.row);
                // Hundredths of an inch are 2 dots; a glyph's side bearing a few more.
                constexpr int kAlong = 6;
                // Digits sit on the baseline; a cell bottom is the font's descent (about 7 dots)
                // further.
                const int across_low = -3, across_high = position[0] == 'O' ? 12 : 3;
                switch (rotation[0]) {
                case '1':
                    EXPECT_NEAR(x, text.left, kAlong) << what;
                    EXPECT_GE(y_dev - text.bottom, across_low) << what;
                    EXPECT_LE(y_dev - text.bottom, across_high) << what;
                    break;
                case '4': // 90 degrees: the text reads upward, its baseline on the right
                    EXPECT_NEAR(y_dev, text.bottom, kAlong) << what;
                    EXPECT_GE(x - text.right, across_low) << what;
                    EXPECT_LE(x - text.right, across_high) << what;
                    break;
                case '3': // 180 degrees: leftward, upside down
                    EXPECT_NEAR(x, text.right, kAlong) << what;
                    EXPECT_GE(text.top - y_dev, across_low) << what;
                    EXPECT_LE(text.top - y_dev, across_high) << what;
                    break;
                case '2': // 270 degrees: downward, its baseline on the left
                    EXPECT_NEAR(y_dev, text.top, kAlong) << what;
                    EXPECT_GE(text.left - x, across_low) << what;
                    EXPECT_LE(text.left - x, across_high) << what;
                    break;
                }
            }
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

TEST(GlyphcastFontStart, FourDigitTextsWithZeroesForBlanks) {
    struct Case {
        const char* column;
        const char* h_offset;
        const char* expected;
    } cases[] = {
        {"0052", "0", "0052"},
        {"0113", "0", "0113"},
        {"12345", "0", "12345"},
        {"0000", "-1.27", "00-5"},
        // 1.5 mm are 5.9 dots: offsets truncate to whole dots.
        {"0000", "1.5", "0005"},
    };
    for (const Case& c : cases) {
        // At 100 dpi a dot is a hundredth of an inch.
        auto p = record("e", "12345", "AUTOSET");
        p.dpi = 100;
        p.ColumnAddress = c.column;
        p.ReadableHOffset = c.h_offset;
        const glyphtest::FontStart f = glyphtest::font_start(p);
        EXPECT_EQ(f.result, 0);
        EXPECT_EQ(f.column, c.expected) << c.column << " " << c.h_offset;
    }
}

TEST(GlyphcastFontStart, DeviceContextAndTextEffectsChangeNothing) {
    for (const char* key : {"e", "f", "POSTNET", "t"}) {
        auto p = record(key, "12345678", "");
        p.ReadablePosition = "OVER_BARCODE";
        p.ReadableAlign = "CENTER";
        const glyphtest::FontStart without = glyphtest::font_start(p);
        glyphtest::Label label(100, 100);
        const glyphtest::FontStart with = glyphtest::font_start(p, &label.dc);
        EXPECT_EQ(without.result, 0) << key;
        EXPECT_EQ(with.row, without.row) << key;
        EXPECT_EQ(with.column, without.column) << key;
        // Nothing is drawn into the caller's device context.
        EXPECT_TRUE(label.dark_box().IsRectEmpty()) << key;
    }
}

TEST(GlyphcastFontStart, DrawingsOfOtherRecordsBeforeChangeNothing) {
    // A drawing keeps no measures of its readable text: the start found on a thread that drew
    // other texts in other sizes before is the one found on a thread that drew nothing.
    for (const char* key : {"e", "RM4SCC", "t"}) {
        auto p = record(key, "12345678", "");
        p.ReadablePosition = "OVER_BARCODE";
        p.ReadableAlign = "RIGHT";
        glyphtest::FontStart first, after;
        std::thread([&] { first = glyphtest::font_start(p); }).join();
        std::thread([&] {
            for (const char* size : {"20", "5"}) {
                auto other = record(key, "9999999999", "");
                other.ReadablePosition = "OVER_BARCODE";
                other.ReadableAlign = "RIGHT";
                other.ReadableFontSize = size;
                glyphtest::draw(other, 600, 600);
            }
            after = glyphtest::font_start(p);
        }).join();
        EXPECT_EQ(first.result, 0) << key;
        EXPECT_EQ(after.row, first.row) << key;
        EXPECT_EQ(after.column, first.column) << key;
    }
}

TEST(GlyphcastFontStart, UnknownKeyLeavesTheOutputs) {
    for (const char* key : {"z", "k", "W1D", "", "qrcode"}) {
        const glyphtest::FontStart f = glyphtest::font_start(record(key, "123", ""));
        EXPECT_EQ(f.result, -1) << key;
        EXPECT_EQ(f.row, "row") << key;
        EXPECT_EQ(f.column, "column") << key;
    }
}
