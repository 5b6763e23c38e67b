#include <gtest/gtest.h>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/probe/DeliverableProbe.h"

// The printer backend is one service of the process: a fake installed here is the backend that a
// call made inside another shared library reaches.
TEST(SharedPrinterBackend, FakeInstalledByTheProgramAnswersCallsInsideAnotherLibrary) {
    platform::FakePrinterBackend fake;
    fake.add("Label printer");
    fake.default_name = "Label printer";
    {
        platform::ScopedPrinterBackend guard(&fake);
        EXPECT_EQ(probe::default_printer(), "Label printer");
        EXPECT_TRUE(probe::print_raw("Label printer", "^L\r\nE\r\n"));
    }
    ASSERT_EQ(fake.jobs.size(), 1u);
    EXPECT_EQ(fake.jobs[0].printer, "Label printer");
    EXPECT_EQ(fake.jobs[0].bytes, "^L\r\nE\r\n");
    // Once removed, the other library no longer reaches it.
    EXPECT_NE(probe::default_printer(), "Label printer");
}
