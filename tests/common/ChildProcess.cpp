#include "tests/common/ChildProcess.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/common/TestSupport.h"

namespace testsupport {

std::string in_child(const std::function<std::string()>& body) {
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
    std::string report = read_to_end(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
    return report;
}

bool own_mount_namespace() {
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
    // The mount stays in this namespace. The kernel ignores the type of a propagation change; one is
    // named all the same, as valgrind reads it.
    return ::mount(nullptr, "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool small_file_system(const std::filesystem::path& folder, std::size_t bytes, std::size_t files) {
    if (!own_mount_namespace()) return false;
    std::string options = "size=" + std::to_string(bytes);
    if (files) options += ",nr_inodes=" + std::to_string(files);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace testsupport
