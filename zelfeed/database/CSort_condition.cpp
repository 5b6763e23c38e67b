#include "zelfeed/database/CSort_condition.h"

#include <cstdint>
#include <new>

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CSort_condition, CObject, 1)

CSort_condition::CSort_condition() = default;
CSort_condition::~CSort_condition() = default;

void CSort_condition::copy(void* target) const {
    auto* t = static_cast<CSort_condition*>(target);
    t->table = table;
    t->field = field;
    t->descending = descending;
}

void CSort_condition::clone(CSort_condition** out) const {
    guarded_db(0x371, [&] {
        auto* c = new (std::nothrow) CSort_condition;
        if (!c) platform::throw_code(0xE800059F);
        copy(c);
        *out = c;
    });
}

void CSort_condition::Serialize(platform::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << table << field << static_cast<std::uint16_t>(descending & 0xFFFF);
    } else {
        std::uint16_t w = 0;
        ar >> table >> field >> w;
        descending = w;
    }
}

} // namespace zelfeed
