#include "platform/paths/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::files {

namespace {

// A temporary file of `path`: its name, ".~" and 16 hexadecimal digits.
constexpr std::size_t kSuffixDigits = 16;

bool is_temporary_of(const std::string& name, const std::string& target) {
    if (name.size() != target.size() + 2 + kSuffixDigits || name.compare(0, target.size(), target) != 0 ||
        name.compare(target.size(), 2, ".~") != 0)
        return false;
    for (std::size_t i = target.size() + 2; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

void remove_stale_temporaries(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string target = path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_temporary_of(name, target)) continue;
        // Only a regular file of this user that no write holds locked.
        Fd file{::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        if (file.fd < 0) continue;
        struct stat held {
        }, named{};
        if (::fstat(file.fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) continue;
        if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file of that name (not replaced since it was opened).
        if (::lstat(it->path().c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            continue;
        ::unlink(it->path().c_str());
    }
}

int replace_file(const fs::path& path, const std::function<int(int fd)>& write, bool durable) {
    static std::mt19937_64 rng{std::random_device{}()};
    remove_stale_temporaries(path);
    std::string temp;
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[kSuffixDigits + 1];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
        temp = path.string() + ".~" + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
            if (error != EEXIST) break;
            continue;
        }
        // Held while it is written: a write killed midway leaves it unlocked for the next one to
        // remove. One removed by another program's clean-up before the lock is not used.
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            error = EEXIST;
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return error ? error : EEXIST;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    error = write(fd);
    if (!error && durable && ::fsync(fd) != 0) error = errno;
    // The rename comes before the close: the lock holds until the file has its final name (its
    // bytes are on the disk by then).
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
    ::close(fd);
    return error;
}

} // namespace platform::files
