/*
 * Gives the test process its own ODBC configuration: a driver list built from the machine's
 * registry and the installed libraries, and a data source file rewritten on each addition. The
 * constructor writes both files, and use points unixODBC at them through environment variables.
 * use_test_odbc joins the two steps and shares one registry across the process.
 */
#include "tests/common/OdbcRegistry.h"

#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The drivers the program uses, with the library each Debian package installs, for a machine
// registry that lacks the entry.
struct DriverName {
    const char* name;
    const char* library;
};
constexpr DriverName kDrivers[] = {
    {"SQLite3", "libsqlite3odbc.so"}, {"PostgreSQL Unicode", "psqlodbcw.so"}, {"MariaDB Unicode", "libmaodbc.so"},
    {"MDBTools", "libmdbodbc.so"},    {"FreeTDS", "libtdsodbc.so"},
};

std::string trim(const std::string& s) {
    // A text of blanks only has no first match and gives an empty string, so the subtraction with
    // npos is never used.
    std::size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Sections of an ini file: name -> lower-case key -> value.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

// A missing file gives an empty result. Keys are lowered but section names are not: " Driver =
// a.so" is stored as "driver" with "a.so". A repeated key keeps its last value, and keys before
// the first section are dropped.
Ini read_ini(const fs::path& file) {
    Ini ini;
    std::ifstream in(file);
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq != std::string::npos && !section.empty())
            ini[section][lower(trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
    }
    return ini;
}

// The machine's driver registry, as unixODBC finds it when nothing points it elsewhere.
fs::path machine_registry() {
    const char* sys = std::getenv("ODBCSYSINI");
    const char* inst = std::getenv("ODBCINSTINI");
    fs::path dir = sys && *sys ? fs::path(sys) : fs::path("/etc");
    // Joining with an absolute path replaces the folder, so an absolute ODBCINSTINI is used as it
    // stands.
    return dir / (inst && *inst ? inst : "odbcinst.ini");
}

// The folders of the loaded driver manager libraries: drivers named without a folder are in their
// "odbc" subfolder (Debian) or beside them.
std::vector<fs::path> driver_folders() {
    std::vector<fs::path> libs;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is usually listed with an empty name, which gives an empty base and
            // matches neither library.
            fs::path p = info->dlpi_name ? info->dlpi_name : "";
            std::string base = p.filename().string();
            if (base.rfind("libodbc.so", 0) == 0 || base.rfind("libodbcinst.so", 0) == 0)
                static_cast<std::vector<fs::path>*>(data)->push_back(p.parent_path());
            return 0;
        },
        &libs);
    std::vector<fs::path> folders;
    for (const fs::path& d : libs) {
        // A library may be loaded through a linked folder, so both the given and the resolved path
        // are searched. If resolving fails, the given path stands in and the duplicate check drops
        // the repeat.
        std::error_code ec;
        fs::path real = fs::canonical(d, ec);
        for (const fs::path& base : {d, ec ? d : real})
            for (const fs::path& f : {base / "odbc", base})
                if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
    return folders;
}

// The library path for a registry entry; the entry itself when no installed file matches it.
std::string resolve(const std::string& library, const std::vector<fs::path>& folders) {
    if (library.empty() || fs::path(library).is_absolute() || folders.empty())
        return library; // without the driver manager loaded, it finds the library itself
    for (const fs::path& f : folders)
        if (fs::exists(f / library)) return (f / library).string();
    // The empty result makes the constructor leave the driver out.
    return {};
}

} // namespace

OdbcRegistry::OdbcRegistry() {
    Ini machine = read_ini(machine_registry());
    std::vector<fs::path> folders = driver_folders();
    std::ofstream out(dir_ / "odbcinst.ini");
    for (const DriverName& d : kDrivers) {
        // Indexing adds an empty section for a driver the machine lacks, so the lookup below falls
        // back to the library name in kDrivers.
        const auto& entry = machine[d.name];
        auto found = entry.find("driver");
        std::string driver = resolve(found != entry.end() ? found->second : d.library, folders);
        // A bare library name passes this test; resolve returns one only when no driver manager is
        // loaded to show the folders.
        if (driver.empty() || (fs::path(driver).is_absolute() && !fs::exists(driver))) continue; // not installed
        libraries_[d.name] = driver;
        auto setup = entry.find("setup");
        std::string setup_lib = setup != entry.end() ? resolve(setup->second, folders) : std::string();
        out << "[" << d.name << "]\nDescription=" << d.name << " ODBC driver\nDriver=" << driver << "\n";
        if (!setup_lib.empty()) out << "Setup=" << setup_lib << "\n";
        out << "UsageCount=1\n\n";
    }
    out.close();
    write_dsns();
}

// The last argument of setenv overwrites values already set, so the test's files win over the
// caller's environment.
void OdbcRegistry::use() const {
    setenv("ODBCSYSINI", dir_.str().c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
}

// The lock covers both the map and the file, so concurrent additions cannot mix their output.
// Adding an existing name replaces its keys.
void OdbcRegistry::add_dsn(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::lock_guard<std::mutex> lock(mutex_);
    dsns_[name] = keys;
    write_dsns();
}

std::string OdbcRegistry::driver_library(const std::string& driver) const {
    auto it = libraries_.find(driver);
    return it == libraries_.end() ? std::string() : it->second;
}

// Takes no lock itself: add_dsn already holds the mutex, and the constructor runs before others
// can reach the object.
void OdbcRegistry::write_dsns() const {
    std::ofstream out(dir_ / "odbc.ini", std::ios::trunc);
    for (const auto& [name, keys] : dsns_) {
        out << "[" << name << "]\n";
        for (const auto& [k, v] : keys) out << k << "=" << v << "\n";
        out << "\n";
    }
    std::ofstream(dir_ / "odbc.ini.sys").close();
}

OdbcRegistry& use_test_odbc() {
    // The registry is constructed before use changes the environment, so machine_registry still
    // sees the machine's settings and not the test's own folder. Later calls only set the
    // variables again.
    static OdbcRegistry registry;
    registry.use();
    return registry;
}

bool odbc_loaded() { return !driver_folders().empty(); }

} // namespace testsupport
