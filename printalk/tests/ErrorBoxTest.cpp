// Printalk's error box and its print counters.
#include <gtest/gtest.h>

#include "printalk/CGlobal.h"
#include "printalk/CPrint_ControlInfo.h"
#include "tests/common/TestSupport.h"

namespace {

using printalk::CGlobal;

TEST(PrintalkErrorBox, CaptionAndTextByCode) {
    struct Case {
        std::uint32_t code;
        std::string location, caption, text;
    };
    // The leading byte picks the caption number: E8 gives 003, E4 gives 001 and E2 gives 002. The
    // text shows the rest of the code, so 0xE8000642 reads 0X00000642. For 0xEFFFFFFF the location
    // takes the place of the code. A plain system error such as 5 gets its system message as
    // caption and leaves the text without a number.
    const Case cases[] = {
        {0xE8000642u, "", "internal error  : 003", "the error code : 0X00000642"},
        {0xE400036Au, "", "internal error  : 001", "the error code : 0X0000036A"},
        {0xEFFFFFFFu, "000003f8", "internal error  : 000", "the error code : 000003f8"},
        {0xE2000001u, "", "internal error  : 002", "the error code : 0X00000001"},
        {5u, "", " : Input/output error", "the error code : "},
    };
    for (const Case& c : cases) {
        // Made inside the loop so that the count starts at zero for each code.
        testsupport::RecordingMessages messages;
        CGlobal::show_error(c.code, c.location);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].caption, c.caption) << std::hex << c.code;
        EXPECT_EQ(messages.messages[0].text, c.text) << std::hex << c.code;
        EXPECT_EQ(messages.messages[0].flags, 0u);
    }
}

TEST(PrintalkErrorBox, GuardShowsCodesWithoutAndOtherFailuresWithTheLocation) {
    testsupport::RecordingMessages messages;
    // A call that does not throw returns true and shows no box, so the three calls below leave two
    // messages.
    EXPECT_TRUE(CGlobal::guard("00000401", [] {}));
    EXPECT_FALSE(CGlobal::guard("00000401", [] { platform::throw_code(0xE8000663u); }));
    // An exception that carries no code cannot name its cause, so the box shows the location
    // passed to guard().
    EXPECT_FALSE(CGlobal::guard("00000401", [] { throw std::runtime_error("x"); }));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "the error code : 0X00000663");
    EXPECT_EQ(messages.messages[1].text, "the error code : 00000401");
}

TEST(PrintCounters, ControlListCopiesAreDeepAndRemoveAllMarksTheList) {
    printalk::CPrint_ControlInfo a;
    a.RemoveAll();
    EXPECT_EQ(a.flag, 1);
    EXPECT_EQ(a.count, 0);
    printalk::CPrint_info i;
    i.set_defaults();
    EXPECT_EQ(i.first_label, 1);
    EXPECT_EQ(i.label_no, 1);
    i.record_no = 7;
    // The list must hold its own copy, because i is changed and added again right after; the first
    // entry has to stay 7.
    a.Add(i);
    i.record_no = 8;
    a.Add(i);
    printalk::CPrint_ControlInfo b;
    b = a;
    ASSERT_EQ(b.count, 2);
    ASSERT_EQ(b.infos.size(), 2u);
    // The entries are reached through pointers, so a copy of the pointers alone would let this
    // write show up in a.
    b.infos[0]->record_no = 99;
    EXPECT_EQ(a.infos[0]->record_no, 7);
    EXPECT_EQ(b.infos[1]->record_no, 8);
}

} // namespace
