#pragma once
// The test program's private ODBC configuration: a driver registry (odbcinst.ini) that names the
// installed SQLite3, PostgreSQL Unicode, MariaDB Unicode, MDBTools and FreeTDS drivers by their
// library paths, and a data source file (odbc.ini), in a temporary folder that ODBCSYSINI,
// ODBCINSTINI and ODBCINI point unixODBC at. No test then depends on the machine's driver registry or data sources.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestSupport.h"

namespace testsupport {

class OdbcRegistry {
public:
    OdbcRegistry();
    // Points unixODBC at this configuration (again: a test may have pointed it elsewhere).
    void use() const;
    const std::filesystem::path& folder() const { return dir_.path(); }
    // Adds or replaces a data source.
    void add_dsn(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys);
    // The library path the registry gives `driver`; empty when the driver is not installed.
    std::string driver_library(const std::string& driver) const;

private:
    void write_dsns() const;
    TempDir dir_;
    std::map<std::string, std::string> libraries_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> dsns_;
    mutable std::mutex mutex_;
};

// The configuration of this test program, made on first use; points unixODBC at it.
OdbcRegistry& use_test_odbc();

// True when the ODBC driver manager is loaded in this process.
bool odbc_loaded();

} // namespace testsupport
