#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/ipc/NamedMutex.h"

namespace {

namespace fs = std::filesystem;
using platform::ipc::NamedMutex;

fs::path lock_path() { return fs::temp_directory_path() / ("zm-mutex-" + std::to_string(::getpid()) + ".lock"); }

// Whether another process could take the lock now (flock locks are per open file, so a child
// that opens the file anew competes with this process).
bool other_process_holds(const fs::path& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        NamedMutex m(path.string());
        const bool held = m.held();
        m.unlock();
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NamedMutex, FirstHolderKeepsItUntilUnlockThenTheFileIsGone) {
    const fs::path path = lock_path();
    NamedMutex first(path.string());
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    NamedMutex second(path.string()); // another opening of the same name
    EXPECT_FALSE(second.held());
    EXPECT_FALSE(other_process_holds(path));
    second.unlock(); // not the holder: the file stays
    EXPECT_TRUE(fs::exists(path));
    first.unlock();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(other_process_holds(path));
    EXPECT_FALSE(fs::exists(path));
}

TEST(NamedMutex, AFileLeftByAnEndedHolderIsTakenOver) {
    const fs::path path = lock_path();
    const pid_t pid = ::fork();
    if (pid == 0) {
        NamedMutex m(path.string());
        ::_exit(m.held() ? 0 : 1); // ends without unlocking: the file stays, the lock goes
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(path));
    NamedMutex m(path.string());
    EXPECT_TRUE(m.held());
}

TEST(NamedMutex, ASymbolicLinkIsNotFollowed) {
    const fs::path path = lock_path(), target = path.string() + ".target";
    fs::create_symlink(target, path);
    {
        NamedMutex m(path.string());
        EXPECT_FALSE(m.held());
    }
    EXPECT_FALSE(fs::exists(target));
    fs::remove(path);
}

} // namespace
