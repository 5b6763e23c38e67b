#pragma once
// A child process for the tests that change what the whole process may do (a file system of its
// own, a limit of file sizes), so that the test program itself is not changed.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/TestSupport.h"

namespace zmtest {

// Runs `body` in a child process and returns what it wrote to the pipe it is handed (its report),
// or why the child did not end well.
template <class Body> std::string in_child(Body&& body) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(ends[0]);
        const std::string report = body();
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t put = ::write(ends[1], report.data() + done, report.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report = testsupport::read_to_end(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
    return report;
}

// In a new user and mount namespace (its own root), a file system of `bytes` at `folder`, of at
// most `files` files and folders (itself included) when `files` is not 0; false where the system
// allows no such namespace.
inline bool small_file_system(const std::filesystem::path& folder, std::size_t bytes, std::size_t files = 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto put = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        return static_cast<bool>(out.flush());
    };
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    // The mount stays in this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    std::string options = "size=" + std::to_string(bytes);
    if (files) options += ",nr_inodes=" + std::to_string(files);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace zmtest
