// The job frame of the DPL stream: system block, stored format, labels, quantities, spooling.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "printalk/CFormat.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace pttest;

// The literal is split before D because a hex escape takes in every hex digit that follows: \x01D
// would be the one character 0x1D.
const std::string kSystemBlock50 =
    "\x02\x1bG0\r\n\x02n\r\n\x02M0500\r\n\x02O0214\r\n\x02V0\r\n\x02\x1bt1\r\n\x02Kf0070\r\n\x02SG\r\n\x01"
    "D\r\n";
const std::string kLabelStart = "\x02L\r\nD11\r\nPG\r\npG\r\nSG\r\n";

TEST(JobStream, FixedRectangleInThreeCopiesIsTheFrameAroundOneStoredFormat) {
    JobRun job;
    CommandXml xml("101", "50", "203", "3");
    xml.add_rectangle("0100", "0050", "002", "118", "039");
    ProgressWindow window;
    ASSERT_EQ(job.run(xml, 0, 0, &window), printalk::kJobDone);
    // Queued progress events must be delivered before the window is read, or an empty list would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.labels.empty()); // no label loop, no progress
    ASSERT_EQ(job.jobs().size(), 1u);
    // The label start comes twice, once to store the format and once to recall it with the
    // quantity. In the box record 0100 and 0050 are followed by B, 118, 039 and the thickness 002
    // twice.
    EXPECT_EQ(job.stream(), kSystemBlock50 + kLabelStart + "A2\r\n" +
                                "1X1100001000050B118039002002\r\n"
                                "sCfmt0\r\nX\r\n" +
                                kLabelStart + "rfmt0\r\nQ0003\r\nE\r\n");
    // The command file is empty after the spooling.
    EXPECT_EQ(testsupport::read_file(job.command_file()), "");
    dpltest::Stream st = job.read(label_size(101, 50));
    EXPECT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(st.labels[0].quantity, 3);
    EXPECT_EQ(st.labels[0].recalled, "fmt0");
    ASSERT_EQ(st.labels[0].records.size(), 1u);
    EXPECT_EQ(st.labels[0].records[0].data, "B118039002002");
}

TEST(JobStream, SystemBlockMaximumLabelLength) {
    // The expected values are 2.5 times the length in hundredths of an inch, held between 500 and
    // 9998: 20 mm gives 197, raised to 0500; 127 mm is 5 inches, so 1250; 1016 mm gives 10000, cut
    // to 9998.
    EXPECT_NE(printalk::CFormat::system_block(20).find("\x02M0500\r\n"), std::string::npos);
    EXPECT_NE(printalk::CFormat::system_block(100).find("\x02M0984\r\n"), std::string::npos);
    EXPECT_NE(printalk::CFormat::system_block(127).find("\x02M1250\r\n"), std::string::npos);
    EXPECT_NE(printalk::CFormat::system_block(1016).find("\x02M9998\r\n"), std::string::npos);
    EXPECT_NE(printalk::CFormat::system_block(2000).find("\x02M9998\r\n"), std::string::npos);
}

} // namespace
