#include "zelfeed/database/CEachDataBase_oracle.h"

#include <new>

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_oracle, CEachDataBase_OLEDB, 1)

CEachDataBase_oracle::CEachDataBase_oracle() {
    kind = 3;
    provider = "OraOLEDB.Oracle";
}

CEachDataBase_oracle::~CEachDataBase_oracle() = default;

CEachDataBase_OLEDB* CEachDataBase_oracle::make_same() const {
    CEachDataBase_OLEDB* out = nullptr;
    guarded_db(0x36a, [&] {
        out = new (std::nothrow) CEachDataBase_oracle;
        if (!out) platform::throw_code(0xE800059Au);
    });
    return out;
}

} // namespace zelfeed
