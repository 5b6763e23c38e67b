#include "zelfeed/database/CEachDataBase_excel.h"

#include <new>

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_excel, CEachDataBase_OLEDB, 1)

CEachDataBase_excel::CEachDataBase_excel() {
    kind = 1;
    provider = "Excel";
}

CEachDataBase_excel::~CEachDataBase_excel() = default;

CEachDataBase_OLEDB* CEachDataBase_excel::make_same() const {
    CEachDataBase_OLEDB* out = nullptr;
    guarded_db(0x369, [&] {
        out = new (std::nothrow) CEachDataBase_excel;
        if (!out) platform::throw_code(0xE8000599u);
    });
    return out;
}

} // namespace zelfeed
