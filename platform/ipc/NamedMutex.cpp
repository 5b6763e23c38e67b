#include "platform/ipc/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace platform::ipc {

NamedMutex::NamedMutex(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

NamedMutex::~NamedMutex() { unlock(); }

void NamedMutex::unlock() {
    if (fd_ < 0) return;
    // Removed while still locked, so no other process can lock the old file after it.
    if (held_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    held_ = false;
}

} // namespace platform::ipc
