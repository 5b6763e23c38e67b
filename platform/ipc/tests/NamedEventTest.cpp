#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/WindowMessage.h"

namespace {

using platform::ipc::NamedEvent;
using Clock = std::chrono::steady_clock;

// Every test program keeps its events apart from other programs of this user.
class NamedEvents : public ::testing::Test {
protected:
    void SetUp() override { setenv("ZELMARK_IPC_NAMESPACE", ns().c_str(), 1); }
    // The segment of the namespace's lock stays until removed.
    void TearDown() override { shm_unlink(("/zelmark-" + std::to_string(getuid()) + "-" + ns() + "-events").c_str()); }
    static std::string ns() { return "ipctest" + std::to_string(getpid()); }
};

TEST_F(NamedEvents, OpeningKeepsTheStateAndTheLastCloseRemovesTheEvent) {
    auto a = NamedEvent::create("A");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->is_set());
    a->set();
    auto b = NamedEvent::create("A"); // opened: signalled already
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->is_set());
    b->reset();
    EXPECT_FALSE(a->is_set());
    a->set();
    a.reset();
    EXPECT_TRUE(b->is_set()); // b still holds it
    b.reset();
    auto c = NamedEvent::create("A"); // gone with its last handle: made anew
    EXPECT_FALSE(c->is_set());
    auto d = NamedEvent::create("B", true);
    EXPECT_TRUE(d->is_set());
    EXPECT_FALSE(NamedEvent::create("with/slash"));
}

TEST_F(NamedEvents, WaitReturnsTheFirstSetEventTimesOutAndRefusesNothing) {
    auto a = NamedEvent::create("W1"), b = NamedEvent::create("W2");
    auto start = Clock::now();
    EXPECT_EQ(NamedEvent::wait_any({a.get(), b.get()}, 150), NamedEvent::kTimeout);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(140));
    b->set();
    EXPECT_EQ(NamedEvent::wait_any({a.get(), b.get()}, -1), 1);
    a->set();
    EXPECT_EQ(NamedEvent::wait_any({a.get(), b.get()}, 0), 0); // both set: the first counts
    EXPECT_TRUE(b->is_set());                                  // waiting resets nothing
    EXPECT_EQ(NamedEvent::wait_any({}, 10), NamedEvent::kFailed);
    EXPECT_EQ(NamedEvent::wait_any({a.get(), nullptr}, 10), NamedEvent::kFailed);
}

TEST_F(NamedEvents, AnotherThreadAndAnotherProcessWakeAWaiter) {
    auto a = NamedEvent::create("T1"), b = NamedEvent::create("T2");
    std::thread t([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        NamedEvent::create("T2")->set(); // its own handle; the waiter's keeps the event alive
    });
    EXPECT_EQ(NamedEvent::wait_any({a.get(), b.get()}, 5000), 1);
    t.join();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto e = NamedEvent::create("T1");
        const bool made = e != nullptr;
        if (e) e->set();
        e.reset();
        _exit(made ? 0 : 1);
    }
    b->reset();
    auto start = Clock::now();
    EXPECT_EQ(NamedEvent::wait_any({a.get(), b.get()}, 5000), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class Receiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<platform::ipc::WindowMessageEvent*>(e)) {
            got.push_back({m->message(), m->wparam, m->lparam});
            return true;
        }
        return QObject::event(e);
    }
    struct Got {
        unsigned message;
        std::uintptr_t w;
        std::intptr_t l;
    };
    std::vector<Got> got;
};

TEST(WindowMessages, ArePostedInOrderAndDeliveredByTheEventLoop) {
    Receiver r;
    EXPECT_TRUE(platform::ipc::post_message(&r, 0x8D2, 1, 0));
    EXPECT_TRUE(platform::ipc::post_message(&r, 0x8D2, 2, 0));
    EXPECT_TRUE(r.got.empty()); // posted, not sent
    EXPECT_FALSE(platform::ipc::post_message(nullptr, 0x8D2, 3, 0));
    EXPECT_FALSE(platform::ipc::post_message(&r, 0x100, 3, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0].message, 0x8D2u);
    EXPECT_EQ(r.got[0].w, 1u);
    EXPECT_EQ(r.got[1].w, 2u);
}

} // namespace
