#include "zelfeed/database/CEachDataBase_oracle.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_oracle, CEachDataBase_OLEDB, 1)

CEachDataBase_oracle::CEachDataBase_oracle() {
    kind = 3;
    provider = "OraOLEDB.Oracle";
}

CEachDataBase_oracle::~CEachDataBase_oracle() = default;

CEachDataBase_OLEDB* CEachDataBase_oracle::make_same() const {
    return make_guarded(RUNTIME_CLASS(CEachDataBase_oracle), 0x36a, 0xE800059Au);
}

} // namespace zelfeed
