// Zelfeed is a shared library with its own copy of the platform layer: its boxes reach the
// program's sink only once installed there too.
#include "zelfeed/translation/CGlobal.h"
#include "zelfeed/translation/SetMessageSink.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

TEST(ZelfeedMessageSink, InstalledSinkReceivesZelfeedsBoxes) {
    testsupport::TempHome home;
    testsupport::RecordingMessages rec;
    testing::internal::CaptureStderr();
    zelfeed::CGlobal::show_error(0xE80005A1u, "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the error code : 0X000005A1"), std::string::npos);
    EXPECT_TRUE(rec.messages.empty());

    platform::MessageSink* before = zelfeed::SetMessageSink(&rec);
    zelfeed::CGlobal::show_error(0xE80005A1u, "");
    EXPECT_EQ(zelfeed::SetMessageSink(before), &rec);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].caption, "internal error : 003");
}
