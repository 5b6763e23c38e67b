#include "zelfeed/database/DatabaseKinds.h"

#include <new>

#include "zelfeed/database/CEachDataBase_File.h"

namespace zelfeed {

namespace {

template <class T>
CEachDataBase_Base* create_kind() {
    return new (std::nothrow) T;
}

// Kinds 0-5 (the OLE DB family and ODBC) are added here as their classes arrive.
const DatabaseKind kinds[7] = {
    {"CEachDataBase_access", 0xE800056Bu, nullptr},
    {"CEachDataBase_excel", 0xE800557Cu, nullptr},
    {"CEachDataBase_SqlServer", 0xE800057Du, nullptr},
    {"CEachDataBase_oracle", 0xE800057Eu, nullptr},
    {"CEachDataBase_OLEDB", 0xE800057Fu, nullptr},
    {"CEachDataBase_ODBC", 0xE8000580u, nullptr},
    {"CEachDataBase_File", 0xE8000581u, &create_kind<CEachDataBase_File>},
};

} // namespace

const DatabaseKind* database_kind(int kind) {
    if (kind < 0 || kind > 6) return nullptr;
    return &kinds[kind];
}

} // namespace zelfeed
