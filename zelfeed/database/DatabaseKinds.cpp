/*
 * Maps a kind number to the database class created for it, so that callers can make any kind
 * through the common base without knowing its class.
 */
#include "zelfeed/database/DatabaseKinds.h"

#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"

namespace zelfeed {

namespace {

// Gives every class the same function type, returning the base pointer, so that its address fits
// the table.
template <class T> std::unique_ptr<CEachDataBase_Base> create_kind() { return std::make_unique<T>(); }

// The position in the table is the kind number, so rows must not be reordered.
const DatabaseKind kinds[7] = {
    {"CEachDataBase_access", 0xE800056Bu, &create_kind<CEachDataBase_access>},
    {"CEachDataBase_excel", 0xE800557Cu, &create_kind<CEachDataBase_excel>},
    {"CEachDataBase_SqlServer", 0xE800057Du, &create_kind<CEachDataBase_SqlServer>},
    {"CEachDataBase_oracle", 0xE800057Eu, &create_kind<CEachDataBase_oracle>},
    {"CEachDataBase_OLEDB", 0xE800057Fu, &create_kind<CEachDataBase_OLEDB>},
    {"CEachDataBase_ODBC", 0xE8000580u, &create_kind<CEachDataBase_ODBC>},
    {"CEachDataBase_File", 0xE8000581u, &create_kind<CEachDataBase_File>},
};

} // namespace

const DatabaseKind* database_kind(int kind) {
    // The bounds must follow the size of `kinds`.
    if (kind < 0 || kind > 6) return nullptr;
    return &kinds[kind];
}

} // namespace zelfeed
