// Replacing a file whole: a write killed midway leaves its temporary file, which the next write of
// that file removes; a write under way and other files are left alone.
#include "platform/paths/ReplaceFile.h"
#include "tests/common/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::files::replace_file;

namespace {

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int write_text(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : errno;
}

} // namespace

TEST(ReplaceFile, WhatAKilledWriteLeftGoesWithTheNextWriteOfThatFile) {
    testsupport::TempDir dir;
    const fs::path label = dir / "label.sav";
    ASSERT_EQ(replace_file(label, [](int fd) { return write_text(fd, "old"); }), 0);
    // Processes killed while they write the file: the file stays whole.
    for (int i = 0; i < 3; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            replace_file(label, [](int fd) {
                write_text(fd, "half of a new label");
                ::raise(SIGKILL);
                return 0;
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Each write removed what the one before it left: one temporary file, not three.
    ASSERT_EQ(names_in(dir.path()).size(), 2u);
    EXPECT_EQ(testsupport::read_file(label), "old");

    // Another program's write of the file under way (it holds its temporary file locked), files
    // that only look alike and the temporary files of another label stay.
    const fs::path busy = dir / "label.sav.~00000000000000aa";
    testsupport::write_file(busy, "");
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::vector<std::string> kept = {"label.sav.~00000000000000AA", "label.sav.~0000000000000aa",
                                           "label.sav.~0000000000000aaa.bak", "other.sav.~00000000000000aa"};
    for (const std::string& name : kept) testsupport::write_file(dir / name, "");

    ASSERT_EQ(replace_file(label, [](int fd) { return write_text(fd, "new"); }), 0);
    EXPECT_EQ(testsupport::read_file(label), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("label.sav");
    expected.push_back(busy.filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
    ::close(held);
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldFileAndGivesItsReason) {
    testsupport::TempDir dir;
    const fs::path file = dir / "label.sav";
    testsupport::write_file(file, "old");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(replace_file(file, [](int) { return ENOSPC; }), ENOSPC);
    EXPECT_EQ(testsupport::read_file(file), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"label.sav"});
    EXPECT_EQ(replace_file(dir / "missing" / "label.sav", [](int) { return 0; }), ENOENT);
    // A file written keeps the old one's mode.
    ASSERT_EQ(replace_file(file, [](int fd) { return write_text(fd, "new"); }), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
