#include "tests/common/TestSupport.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"

#include <gtest/gtest.h>

using zelmark::CGlobal;

TEST(CGlobalErrorBox, TranslatedWithALanguageFile) {
    testsupport::TempHome home;
    testsupport::write_file(home / "zelmark.ini", "[Main]\r\nLanguage=2052\r\n");
    testsupport::write_file(home / "Chinese.lng",
                            "[Language]\r\nLanguage=2052\r\n"
                            "[00000]\r\ninternal error=\xE5\x86\x85\xE9\x83\xA8\xE9\x94\x99\xE8\xAF\xAF\r\n"
                            "Error code=\xE9\x94\x99\xE8\xAF\xAF\xE4\xBB\xA3\xE7\xA0\x81\r\n");
    ASSERT_EQ(zelfeed::CLanguage::Initialize(nullptr, 30058), 2052);
    testsupport::RecordingMessages rec;
    CGlobal::show_error(0xE4000263u, "");
    CGlobal::show_error(2u, "");
    zelfeed::CLanguage::m_tzFileName[0] = 0; // back to the built-in texts
    ASSERT_EQ(rec.messages.size(), 2u);
    // Both words translated; the category digits and " : " never are.
    EXPECT_EQ(rec.messages[0].text, "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBB\xA3\xE7\xA0\x81 : 0X00000263");
    EXPECT_EQ(rec.messages[0].caption, "\xE5\x86\x85\xE9\x83\xA8\xE9\x94\x99\xE8\xAF\xAF : 001");
    EXPECT_EQ(rec.messages[1].text, "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBB\xA3\xE7\xA0\x81 : ");
    EXPECT_EQ(rec.messages[1].caption, " : No such file or directory");
}
