/*
 * Checks that a recording sink takes the place of the current one within a scope, answers for it,
 * and gives the place back at the end.
 */
#include "platform/ui/MessageSink.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

TEST(MessageSink, RecorderCatchesBoxesAndRestoresPrevious) {
    // Compared by address at the end, outside the inner braces, because rec must be destroyed
    // before the previous sink is back.
    platform::MessageSink* before = &platform::message_sink();
    {
        testsupport::RecordingMessages rec;
        rec.answer = platform::IDYES;
        EXPECT_EQ(platform::message_box("text", "caption", platform::MB_YESNO), platform::IDYES);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, "text");
        EXPECT_EQ(rec.messages[0].caption, "caption");
        EXPECT_EQ(rec.messages[0].flags, unsigned(platform::MB_YESNO));
        bool ran = false;
        EXPECT_EQ(platform::message_sink().modal_dialog("dlg",
                                                        [&] {
                                                            ran = true;
                                                            return 5;
                                                        }),
                  platform::IDOK);
        // The dialog was answered from dialog_answer, still IDOK, without calling the function.
        EXPECT_FALSE(ran);
        rec.run_dialogs = true;
        EXPECT_EQ(platform::message_sink().modal_dialog("dlg",
                                                        [&] {
                                                            // The 5 is no MessageResult value, so seeing it
                                                            // proves that the answer came from this function.
                                                            ran = true;
                                                            return 5;
                                                        }),
                  5);
        EXPECT_TRUE(ran);
    }
    EXPECT_EQ(&platform::message_sink(), before);
}
