// The raw sender: the command file's bytes as one spool job, and the file emptied.
#include <gtest/gtest.h>

#include "platform/printing/CupsPrinterBackend.h"
#include "printalk/RawSender.h"
#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/CupsServer.h"
#include "tests/common/LiveTest.h"

namespace {

using namespace pttest;
using printalk::RawSender;

TEST(RawSender, SendsTheWholeFileOnceAndEmptiesIt) {
    JobRun job;
    std::string bytes;
    // The values wrap past 255 (37 * 7 = 259 becomes 3) and the first byte is zero, so code that
    // treats the data as a C string or as text would not pass the comparison below.
    for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i * 7));
    testsupport::write_file(job.command_file(), bytes);
    bool printed = false;
    EXPECT_EQ(RawSender::send_command_file(job.printer, job.dir.str() + "/", "doc", &printed), 0);
    EXPECT_TRUE(printed);
    ASSERT_EQ(job.backend.jobs.size(), 1u);
    EXPECT_EQ(job.backend.jobs[0].bytes, bytes);
    EXPECT_EQ(job.backend.jobs[0].document_name, "doc");
    EXPECT_TRUE(std::filesystem::exists(job.command_file()));
    EXPECT_EQ(std::filesystem::file_size(job.command_file()), 0u);
}

TEST(RawSender, AnUnknownPrinterLosesNothingSilentlyAndStillEmptiesTheFile) {
    JobRun job;
    testsupport::write_file(job.command_file(), "abc");
    // Starts as true so that the false checked below can only come from the call.
    bool printed = true;
    std::string why;
    // The result stays 0 although nothing was printed: a caller learns of the printer's failure
    // from the flag and the reason text, not from the return value.
    EXPECT_EQ(RawSender::send_command_file("No such printer", job.dir.str() + "/", "doc", &printed, &why), 0);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(std::filesystem::file_size(job.command_file()), 0u);
    // A missing file is made empty and sent as an empty job.
    std::filesystem::remove(job.command_file());
    EXPECT_EQ(RawSender::send_command_file(job.printer, job.dir.str() + "/", "doc", &printed), 0);
    EXPECT_TRUE(std::filesystem::exists(job.command_file()));
    // A folder that cannot hold the file.
    EXPECT_EQ(RawSender::send_command_file(job.printer, job.dir.str() + "/missing/", "doc", &printed), 1);
}

TEST(RawSender, AFullQueueIsAskedAgain) {
    JobRun job;
    job.backend.printers_by_name[job.printer].busy_jobs = 3;
    // print_raw gives 1 for success, while send_command_file gives 0. The single job checked next
    // shows that asking again neither loses the data nor sends it twice.
    EXPECT_EQ(RawSender::print_raw(job.printer, "abc", "doc"), 1);
    ASSERT_EQ(job.backend.jobs.size(), 1u);
    EXPECT_EQ(job.backend.jobs[0].bytes, "abc");
}

TEST(RawSender, TheDocumentNameIsCutAt1023Bytes) {
    JobRun job;
    EXPECT_EQ(RawSender::print_raw(job.printer, "x", std::string(1023, 'n')), 1);
    // 77 bytes over the limit: the name is shortened and the job still goes out, while the name of
    // exactly 1023 bytes above keeps its full length.
    EXPECT_EQ(RawSender::print_raw(job.printer, "x", std::string(1100, 'n')), 1);
    ASSERT_EQ(job.backend.jobs.size(), 2u);
    EXPECT_EQ(job.backend.jobs[0].document_name.size(), 1023u);
    EXPECT_EQ(job.backend.jobs[1].document_name.size(), 1023u);
}

TEST(RawSender, APrinterThatRefusesALabelStopsTheJobAndSaysSo) {
    JobRun job;
    job.backend.printers_by_name[job.printer].accept_jobs = false;
    // Has to exist before the run, since it collects the messages the job shows.
    testsupport::RecordingMessages messages;
    CommandXml xml("101", "50", "203", "3");
    TextSpec t;
    t.sources = {screen("1", Source::counter())};
    xml.add_text(t);
    EXPECT_EQ(job.run(xml), printalk::kJobSpoolingFailed);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("did not take the labels"), std::string::npos);
    // The file is emptied after a refusal too, so no bytes of the failed job are left in it.
    EXPECT_EQ(std::filesystem::file_size(job.command_file()), 0u);
}

// Through the test run's own CUPS server to a queue whose device keeps each job.
TEST(RawSenderLive, EveryLabelIsOneRawCupsJob) {
    printtest::CupsServer server;
    // A machine where CUPS cannot run is handled apart from a server that reports an error, which
    // fails the test on the next line.
    if (!server.unavailable().empty()) ZM_LIVE_UNAVAILABLE("CUPS cannot run here: " + server.unavailable());
    ASSERT_EQ(server.error(), "");
    printtest::CapturePrinter printer;
    ASSERT_TRUE(server.add_queue("ZmDpl", printer.uri()));
    platform::CupsPrinterBackend cups;
    JobRun job;
    job.use_queue("ZmDpl");
    // Must come after the JobRun, whose constructor puts its own fake backend in force; from here
    // on the job prints through CUPS. Being declared last of the three, it is also destroyed
    // before both the job and the backend it points to.
    platform::ScopedPrinterBackend use(&cups);
    CommandXml xml("101", "50", "203", "1", "3");
    xml.add_rectangle("0010", "0010", "001", "050", "050");
    TextSpec t;
    t.sources = {screen("0001", Source::counter())};
    xml.add_text(t);
    ASSERT_EQ(job.run(xml), printalk::kJobDone);
    // CUPS hands jobs to the device in its own time, after run has returned, so the test waits for
    // all three before it reads them.
    ASSERT_TRUE(printer.wait_jobs(3, 60));
    const std::vector<std::string> jobs = printer.jobs();
    ASSERT_EQ(jobs.size(), 3u);
    dpltest::Stream st;
    // The three jobs are read into one stream, so its label count covers them all, and with three
    // jobs and three labels the position checks use the same 101 by 50 mm as the command XML.
    for (const std::string& j : jobs) dpltest::read_more(st, j, label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 3u);
    // The counter starts at 0001 and goes up by one a label, so the third reads 0003: the leading
    // zeros are kept and the labels arrive in order.
    EXPECT_EQ(dpltest::record_data(st.labels[2], dpltest::RecordKind::Text), (std::vector<std::string>{"0003"}));
}

} // namespace
