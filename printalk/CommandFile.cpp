#include "printalk/CommandFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace printalk {

CommandFile::~CommandFile() = default;

bool CommandFile::empty_file() {
    pending_.clear();
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool CommandFile::flush() {
    if (pending_.empty()) return true;
    std::string bytes;
    bytes.swap(pending_);
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

} // namespace printalk
