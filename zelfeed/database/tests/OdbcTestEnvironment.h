#pragma once
// Points unixODBC at a private odbcinst.ini that names the SQLite3 driver by its path, so the
// tests do not depend on the system's driver registry.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/common/TestSupport.h"

namespace dbtest {

inline void use_private_odbc_ini() {
    static const bool done = [] {
        const char* driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
        if (!std::filesystem::exists(driver)) return false;  // fall back to the registered driver
        static testsupport::TempDir folder;
        const std::filesystem::path& dir = folder.path();
        std::ofstream(dir / "odbcinst.ini") << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << driver
                                            << "\nSetup=" << driver << "\n";
        std::ofstream(dir / "odbc.ini") << "";
        setenv("ODBCSYSINI", dir.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
        return true;
    }();
    (void)done;
}

} // namespace dbtest
