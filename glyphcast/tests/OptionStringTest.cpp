// Option strings read as the printer-command writer and Printalk read them.
#include <gtest/gtest.h>

#include <memory>

#include "tests/common/GlyphcastTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

// Position 3 of a Telepen option string is the writer's check flag: Printalk leaves the check
// character out of the symbol's data and readable text for "0" and adds it otherwise. Glyphcast
// always draws the check character and, alike, shows it in the readable text unless the flag is
// "0": the bars stay the same, the readable line gains one character ("Glyph" + "w").
TEST(GlyphcastOptions, TelepenCheckFlagShowsTheCheckCharacterInTheReadableText) {
    testsupport::RecordingMessages messages;
    auto drawn = [](const char* special) {
        auto label = std::make_unique<glyphtest::Label>(800, 480);
        auto p = glyphtest::record("t", "Glyph", special);
        EXPECT_EQ(glyphcast::draw(&label->dc, &p), 0) << special;
        return label;
    };
    const auto hidden = drawn("_z100CHARACTOR"), shown = drawn("_z110CHARACTOR");
    // The bars lie between rows 175 and 277; the readable line below them.
    const platform::CRect bars = hidden->dark_box({0, 175, 800, 277});
    ASSERT_FALSE(bars.IsRectEmpty());
    EXPECT_EQ(bars, shown->dark_box({0, 175, 800, 277}));
    const platform::CRect text_hidden = hidden->dark_box({0, 278, 800, 480});
    const platform::CRect text_shown = shown->dark_box({0, 278, 800, 480});
    ASSERT_FALSE(text_hidden.IsRectEmpty());
    EXPECT_EQ(text_hidden.left, text_shown.left);
    EXPECT_GT(text_shown.right, text_hidden.right + 3);
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
