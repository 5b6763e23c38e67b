// New objects are named with the translated kind word whatever its length.
#include <gtest/gtest.h>

#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawLine.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/tests/EditingTestSupport.h"

using namespace zelmark;

TEST(TranslatedNames, LongTranslationsAreKeptWhole) {
    editingtest::PinnedMetrics pinned;
    platform::ScopedFontMetrics metrics_guard(&pinned);
    editingtest::Environment env;
    const std::string word(600, 'W');
    testsupport::write_file(env.home / "zelmark.ini", "[Main]\r\nLanguage=2052\r\n");
    testsupport::write_file(env.home / "Long.lng", "[Language]\r\nLanguage=2052\r\n[00000]\r\nLine=" + word +
                                                       "\r\nSample text=" + word + "\r\n");
    ASSERT_EQ(zelfeed::CLanguage::Initialize(nullptr, 30058), 2052);
    editingtest::Label label(env);
    editingtest::Canvas canvas(100, 100);
    CCtrlDrawLine lines;
    lines.on_create_button_down(&canvas.dc, &label.view, {10, 10});
    lines.on_create_button_up(&canvas.dc, &label.view, {50, 10});
    CCtrlDrawText texts;
    texts.on_create_button_down(&canvas.dc, &label.view, {50, 50});
    zelfeed::CLanguage::m_tzFileName[0] = 0; // back to the built-in texts
    ASSERT_NE(lines.current_object, nullptr);
    EXPECT_EQ(lines.current_object->name, word + "1");
    // The frame is laid round the whole translated sample: 600 characters of 21 units.
    auto* text = static_cast<CText*>(texts.current_object);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->corners[1].x - text->corners[0].x, 600 * 21);
}
