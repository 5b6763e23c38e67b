#pragma once
// A named mutex held for a process's life: a lock file locked with flock(2). The first process to
// lock a name holds it; later ones open it without holding it. The holder removes the file when it
// lets go, and the lock goes with the process however it ends. Nothing is written to the file:
// the lock says only that a holder runs.
#include <string>

#include "zmplatform_export.h"

namespace platform::ipc {

class ZMPLATFORM_EXPORT NamedMutex {
public:
    // Opens or creates `path` (mode 0600, no symbolic link followed) and tries to lock it at once.
    explicit NamedMutex(std::string path);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool held() const { return held_; }
    // Removes the file if this process holds it, and closes it.
    void unlock();

private:
    std::string path_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace platform::ipc
