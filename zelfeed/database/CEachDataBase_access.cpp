#include "zelfeed/database/CEachDataBase_access.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_access, CEachDataBase_OLEDB, 1)

CEachDataBase_access::CEachDataBase_access() {
    kind = 0;
    provider = "Access";
}

CEachDataBase_access::~CEachDataBase_access() = default;

CEachDataBase_OLEDB* CEachDataBase_access::make_same() const { return new CEachDataBase_access; }

} // namespace zelfeed
