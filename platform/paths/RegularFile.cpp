#include "platform/paths/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::files {

const char* not_regular_reason(mode_t mode) {
    return S_ISREG(mode)                    ? ""
           : S_ISDIR(mode)                  ? "it is a folder, not a file"
           : S_ISFIFO(mode)                 ? "it is a pipe (FIFO), not a regular file"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "it is a device, not a regular file"
           : S_ISSOCK(mode)                 ? "it is a socket, not a regular file"
                                            : "it is not a regular file";
}

bool is_regular(const std::filesystem::path& path, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = not_regular_reason(st.st_mode);
        return false;
    }
    return true;
}

int open_regular(const std::filesystem::path& path, std::string& why) {
    if (!is_regular(path, why)) return -1;
    // Without waiting: the name may have become a pipe since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISREG(st.st_mode) ? std::strerror(errno) : not_regular_reason(st.st_mode);
        ::close(fd);
        return -1;
    }
    // Reads of a regular file block as ever.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ReadResult read_regular(const std::filesystem::path& path, std::uint64_t max_bytes, std::string& bytes,
                        std::string& why) {
    bytes.clear();
    const int fd = open_regular(path, why);
    if (fd < 0) return ReadResult::failed;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        return ReadResult::failed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return ReadResult::too_large;
    // Read to its end, which may have moved since; never past the bound.
    bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > max_bytes) {
                bytes.clear();
                return ReadResult::too_large;
            }
            bytes.resize(std::max<std::size_t>(bytes.size() + 4096, bytes.size() * 3 / 2));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            bytes.clear();
            return ReadResult::failed;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    if (have > max_bytes) {
        bytes.clear();
        return ReadResult::too_large;
    }
    return ReadResult::ok;
}

} // namespace platform::files
