#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace platform::paths {

namespace {

constexpr std::string_view kJobStem = "zelmark-work";
// The letters mkdtemp puts in place of "XXXXXX".
constexpr std::size_t kUniqueLetters = 6;
// Folders inside a work folder are followed this deep when it is removed.
constexpr int kDepth = 8;

// Whether `name` is "<stem>-" and the letters mkdtemp gives.
bool made_name(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + 1 + kUniqueLetters || !name.starts_with(stem) || name[stem.size()] != '-')
        return false;
    for (const char c : name.substr(stem.size() + 1)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Opens the folder `name` in the folder open as `parent` (AT_FDCWD: a path) for holding and
// reading, never through a link in its last part.
int open_folder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Takes the folder open as `fd` for this open of it; false while another open of it (of this or
// any other process) has it, or where the file system has no such locks.
bool hold(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Whether the folder open as `inner` is on the mount of the one open as `outer`: the same device,
// the same mount where the kernel tells mounts apart (a bind mount shares its device), and not
// the root of a mount of its own.
bool same_mount(int outer, int inner) {
    auto of = [](int fd, struct statx& sx) {
        return ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &sx) == 0;
    };
    struct statx a {};
    struct statx b {};
    if (!of(outer, a) || !of(inner, b)) return false;
    if (a.stx_dev_major != b.stx_dev_major || a.stx_dev_minor != b.stx_dev_minor) return false;
    if ((a.stx_mask & b.stx_mask & STATX_MNT_ID) != 0 && a.stx_mnt_id != b.stx_mnt_id) return false;
    return (b.stx_attributes_mask & b.stx_attributes & STATX_ATTR_MOUNT_ROOT) == 0;
}

// Removes what the folder open as `folder` holds: a link itself, never what it leads to; nothing
// another user owns; nothing on another mount (a mount inside is left with what it holds); folders
// inside to `depth` levels. True when it is left empty.
bool empty_folder(int folder, int depth) {
    const int listing = ::dup(folder); // the directory stream takes a descriptor of its own
    if (listing < 0) return false;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    const uid_t me = ::geteuid();
    bool emptied = true;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != me) {
            emptied = false;
            continue;
        }
        bool gone = false;
        if (!S_ISDIR(st.st_mode)) {
            gone = ::unlinkat(folder, name, 0) == 0;
        } else if (depth > 0) {
            const int inner = open_folder(folder, name);
            gone = inner >= 0 && same_mount(folder, inner) && empty_folder(inner, depth - 1) &&
                   ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
            if (inner >= 0) ::close(inner);
        }
        emptied = emptied && gone;
    }
    ::closedir(dir);
    return emptied;
}

// The folder of job folders: $XDG_RUNTIME_DIR when it can be written, else the temporary folder;
// throws the reason when there is none.
fs::path job_base() {
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0] == '/' && ::access(r, W_OK) == 0) return r;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (!ec) return base;
    // The folder the environment names (the library's error does not say which).
    std::string named = "/tmp";
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char* v = std::getenv(name)) {
            named = v;
            break;
        }
    }
    throw std::system_error(ec, "cannot create a work folder in " + named);
}

} // namespace

WorkFolder::WorkFolder() : WorkFolder(job_base(), kJobStem) {}

WorkFolder::WorkFolder(const fs::path& base, std::string_view stem) {
    const std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    auto failed = [&](int why) {
        return std::system_error(why, std::generic_category(), "cannot create a work folder in " + base.string());
    };
    // A start that took the new folder for one left behind before it was held (and removed it, or
    // is removing it): another is made.
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::string made = pattern;
        if (!::mkdtemp(made.data())) throw failed(errno); // mode 0700
        const int fd = open_folder(AT_FDCWD, made.c_str());
        if (fd < 0) {
            const int why = errno;
            if (why == ENOENT) continue;
            ::rmdir(made.c_str());
            throw failed(why);
        }
        const bool held = hold(fd);
        const int why = errno;
        struct stat st {};
        // On a file system without locks the folder is not held, and no start can take it.
        if ((held || why != EWOULDBLOCK) && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            try {
                path_ = made;
            } catch (...) {
                ::rmdir(made.c_str());
                ::close(fd);
                throw;
            }
            held_ = fd;
            return;
        }
        ::close(fd);
    }
    throw failed(EAGAIN);
}

WorkFolder::~WorkFolder() {
    empty_folder(held_, kDepth);
    ::rmdir(path_.c_str());
    ::close(held_);
}

int WorkFolder::remove_left(const fs::path& base, std::string_view stem) {
    // The folder itself may be reached through a link, as the folders are made in it.
    const int parent = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return 0;
    // The names first: the folder is not read while its entries are removed.
    std::vector<std::string> names;
    if (const int listing = ::dup(parent); listing >= 0) {
        if (DIR* dir = ::fdopendir(listing)) {
            while (const dirent* e = ::readdir(dir))
                if (made_name(e->d_name, stem)) names.emplace_back(e->d_name);
            ::closedir(dir);
        } else {
            ::close(listing);
        }
    }
    const uid_t me = ::geteuid();
    int removed = 0;
    for (const std::string& name : names) {
        const int fd = open_folder(parent, name.c_str());
        if (fd < 0) continue;
        struct stat st = {};
        struct stat now = {};
        // This user's folder, closed to others, on the mount of the folder it is in, that no process
        // holds: what a process left that ended without removing it.
        if (::fstat(fd, &st) == 0 && st.st_uid == me && (st.st_mode & 077) == 0 && same_mount(parent, fd) && hold(fd) &&
            empty_folder(fd, kDepth) && ::fstatat(parent, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0)
            ++removed;
        ::close(fd);
    }
    ::close(parent);
    return removed;
}

int WorkFolder::remove_left() {
    std::vector<fs::path> bases;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0] == '/') bases.emplace_back(r);
    std::error_code ec;
    if (fs::path tmp = fs::temp_directory_path(ec); !ec && (bases.empty() || tmp != bases.front()))
        bases.push_back(std::move(tmp));
    int removed = 0;
    for (const fs::path& base : bases) removed += remove_left(base, kJobStem);
    return removed;
}

} // namespace platform::paths
