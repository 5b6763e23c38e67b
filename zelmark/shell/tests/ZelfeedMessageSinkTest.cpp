// The platform layer is one shared library: the sink the program installs is the one Zelfeed's
// boxes reach.
#include "zelfeed/translation/CGlobal.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

TEST(ZelfeedMessageSink, ProgramsSinkReceivesZelfeedsBoxes) {
    testsupport::TempHome home;
    {
        testsupport::RecordingMessages rec;
        zelfeed::CGlobal::show_error(0xE80005A1u, "");
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].caption, "internal error : 003");
        EXPECT_NE(rec.messages[0].text.find("the error code : 0X000005A1"), std::string::npos);
    }
    // With the sink removed, the default one writes to stderr.
    testing::internal::CaptureStderr();
    zelfeed::CGlobal::show_error(0xE80005A1u, "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the error code : 0X000005A1"), std::string::npos);
}
