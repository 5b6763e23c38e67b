// The handshake between labels on the named events, and the completion event.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ipc/NamedEvent.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace pttest;
using platform::ipc::NamedEvent;
using Clock = std::chrono::steady_clock;

// The outside party: it holds the three events for the test's length.
struct OutsideParty {
    // Each test declares the party before its JobRun, so the events exist when the job starts and,
    // destroyed in reverse order, outlast it.
    OutsideParty() {
        use_private_events();
        complete = NamedEvent::create("MIRVEXPRINTEVENTCOMPLETE");
        stop = NamedEvent::create("MIRVEXPRINTEVENT");
        go_on = NamedEvent::create("MIRVEXPRINTEVENTCONTINUE");
    }
    std::unique_ptr<NamedEvent> complete, stop, go_on;
};

// The counter makes each copy a label of its own. Fixed objects alone would go out as one label
// with a quantity of 3, leaving no gap for a handshake.
CommandXml three_labels() {
    CommandXml xml("101", "50", "203", "3");
    TextSpec t;
    t.sources = {screen("1", Source::counter())};
    xml.add_text(t);
    return xml;
}

int labels_printed(const JobRun& job) { return static_cast<int>(job.read().labels.size()); }

TEST(Handshake, AStopSetBeforeTheJobStopsItAfterTheFirstLabel) {
    OutsideParty party;
    party.stop->set();
    JobRun job;
    ASSERT_EQ(job.run(three_labels(), 1, 30), printalk::kJobDone);
    EXPECT_EQ(labels_printed(job), 1);
    EXPECT_EQ(job.jobs().size(), 2u); // the first label, then the end commands
    // The job takes the stop by clearing it, and a stopped job still signals completion.
    EXPECT_FALSE(party.stop->is_set());
    EXPECT_TRUE(party.complete->is_set());
}

TEST(Handshake, TheTimeOutModeWaitsBetweenLabelsAndNotAfterTheLast) {
    OutsideParty party;
    JobRun job;
    const auto start = Clock::now();
    ASSERT_EQ(job.run(three_labels(), 1, 1), printalk::kJobDone);
    const auto took = Clock::now() - start;
    // Three labels have two gaps of 1 second, so about 2000 ms. A wait after the last label would
    // make 3000 and break the upper bound.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::milliseconds(2900));
    EXPECT_EQ(labels_printed(job), 3);
    EXPECT_FALSE(party.stop->is_set());
    EXPECT_FALSE(party.go_on->is_set());
    EXPECT_TRUE(party.complete->is_set());
}

TEST(Handshake, WithoutTimeOutEveryLabelWaitsForTheGoOn) {
    OutsideParty party;
    JobRun job;
    std::atomic<bool> done = false;
    std::atomic<int> sent = 0;
    std::thread outside([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Setting the event only when it is found clear makes each count stand for one
            // separate signal.
            if (!party.go_on->is_set()) {
                party.go_on->set();
                ++sent;
            }
        }
    });
    ASSERT_EQ(job.run(three_labels(), 7), printalk::kJobDone);
    done = true;
    outside.join();
    EXPECT_EQ(labels_printed(job), 3);
    // Two gaps use up two signals. A third can be set after the last wait and before done is seen,
    // so the count has no upper bound.
    EXPECT_GE(sent.load(), 2);
    EXPECT_TRUE(party.complete->is_set());
}

TEST(Handshake, OneLabelNeverWaits) {
    OutsideParty party;
    JobRun job;
    CommandXml xml;
    TextSpec t;
    t.sources = {screen("1", Source::counter())};
    xml.add_text(t);
    const auto start = Clock::now();
    ASSERT_EQ(job.run(xml, 1, 30), printalk::kJobDone);
    // A single wait would last the 30 second time-out and break this bound.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(labels_printed(job), 1);
    EXPECT_TRUE(party.complete->is_set());
}

TEST(Handshake, AJobThatCannotStartLeavesTheCompletionEventAlone) {
    OutsideParty party;
    JobRun job;
    testsupport::RecordingMessages messages;
    EXPECT_EQ(job.run(CommandXml("0", "50", "203")), printalk::kJobBadHeader);
    // A party waiting on this event must not take a job that never began for a finished one.
    EXPECT_FALSE(party.complete->is_set());
    EXPECT_TRUE(job.jobs().empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "the error code : 0X00000676");
}

} // namespace
