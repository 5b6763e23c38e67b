#include "zelfeed/database/CEachDataBase_oracle.h"

#include <new>


namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_oracle, CEachDataBase_OLEDB, 1)

CEachDataBase_oracle::CEachDataBase_oracle() {
    kind = 3;
    provider = "OraOLEDB.Oracle";
}

CEachDataBase_oracle::~CEachDataBase_oracle() = default;

CEachDataBase_OLEDB* CEachDataBase_oracle::make_same() const {
    return make_guarded(0x36a, 0xE800059Au,
                        []() -> CEachDataBase_OLEDB* { return new (std::nothrow) CEachDataBase_oracle; });
}

} // namespace zelfeed
