#include "zelfeed/database/CSort_condition.h"

#include <cstdint>

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CSort_condition, CObject, 1)

CSort_condition::CSort_condition() = default;
CSort_condition::~CSort_condition() = default;

void CSort_condition::copy(void* target) const { platform::copy_checked(*this, target); }

void CSort_condition::copy(CSort_condition& t) const {
    t.table = table;
    t.field = field;
    t.descending = descending;
}

void CSort_condition::clone(CSort_condition** out) const {
    guarded_db(0x371, [&] { *out = platform::clone_of(*this, 0xE800059F).release(); });
}

// The flag is stored as its low 16 bits and read back zero-extended.
void CSort_condition::Serialize(platform::CArchive& ar) {
    ar.fields(table, field, platform::as<std::uint16_t>(descending));
}

} // namespace zelfeed
