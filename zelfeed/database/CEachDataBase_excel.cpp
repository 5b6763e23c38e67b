#include "zelfeed/database/CEachDataBase_excel.h"

#include <new>


namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_excel, CEachDataBase_OLEDB, 1)

CEachDataBase_excel::CEachDataBase_excel() {
    kind = 1;
    provider = "Excel";
}

CEachDataBase_excel::~CEachDataBase_excel() = default;

CEachDataBase_OLEDB* CEachDataBase_excel::make_same() const {
    return make_guarded(0x369, 0xE8000599u,
                        []() -> CEachDataBase_OLEDB* { return new (std::nothrow) CEachDataBase_excel; });
}

} // namespace zelfeed
