#include "platform/paths/Paths.h"

#include "platform/paths/SeedFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#ifndef ZELMARK_SOURCE_DATA
#define ZELMARK_SOURCE_DATA ""
#endif

namespace fs = std::filesystem;

namespace platform::paths {

namespace {

fs::path home_dir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::temp_directory_path();
}

fs::path folder_location() {
    if (const char* z = std::getenv("ZELMARK_HOME"); z && *z) return z;
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return fs::path(x) / "zelmark";
    return home_dir() / ".local" / "share" / "zelmark";
}

// The running program's file, or empty when it cannot be told.
const fs::path& own_executable() {
    static const fs::path exe = [] {
        std::error_code ec;
        fs::path p = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : p;
    }();
    return exe;
}

bool is_empty_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_empty(p, ec) && !ec;
}

} // namespace

bool seed_folder(const fs::path& folder, const fs::path& data) {
    std::error_code ec;
    if (data.empty() || !fs::is_directory(data, ec)) return true;
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(data);
        const fs::path to = folder / rel;
        std::error_code e;
        if (it->is_directory(e)) {
            if (!fs::exists(to, e)) {
                fs::create_directory(to, e);
                fs::permissions(to, fs::perms::owner_all, fs::perm_options::add, e);
            }
        } else if (!fs::exists(to, e)) {
            if (!fs::copy_file(it->path(), to, fs::copy_options::skip_existing, e)) ok = false;
            else fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, e);
        }
        if (e) ok = false;
    }
    return ok && !ec;
}

fs::path installed_data_for(const fs::path& exe, const fs::path& source_data) {
    std::error_code ec;
    if (!exe.empty()) {
        fs::path installed = (exe.parent_path() / ".." / "share" / "zelmark").lexically_normal();
        if (fs::is_directory(installed, ec)) return installed;
    }
    return source_data;
}

fs::path open_program_folder(const fs::path& folder, const fs::path& exe, const fs::path& source_data) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder;
        ::chmod(folder.c_str(), 0700);
    }
    if (is_empty_dir(folder)) seed_folder(folder, installed_data_for(exe, source_data));
    return folder;
}

fs::path installed_data() { return installed_data_for(own_executable(), fs::path(ZELMARK_SOURCE_DATA)); }

fs::path program_folder() {
    return open_program_folder(folder_location(), own_executable(), fs::path(ZELMARK_SOURCE_DATA));
}

fs::path program_ini() { return program_folder() / "zelmark.ini"; }

fs::path in_program_folder(const std::string& name) { return program_folder() / name; }

} // namespace platform::paths
