#include "zelfeed/database/CEachDataBase_excel.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_excel, CEachDataBase_OLEDB, 1)

CEachDataBase_excel::CEachDataBase_excel() {
    kind = 1;
    provider = "Excel";
}

CEachDataBase_excel::~CEachDataBase_excel() = default;

CEachDataBase_OLEDB* CEachDataBase_excel::make_same() const {
    return make_guarded(RUNTIME_CLASS(CEachDataBase_excel), 0x369, 0xE8000599u);
}

} // namespace zelfeed
