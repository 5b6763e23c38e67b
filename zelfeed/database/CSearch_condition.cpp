#include "zelfeed/database/CSearch_condition.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CSearch_condition, CObject, 1)

CSearch_condition::CSearch_condition() = default;
CSearch_condition::~CSearch_condition() = default;

void CSearch_condition::copy(void* target) const { platform::copy_checked(*this, target); }

void CSearch_condition::copy(CSearch_condition& t) const {
    t.field = field;
    t.operate = operate;
    t.value = value;
    t.connective = connective;
}

// Its allocation has no code of its own: a failure is shown as the catch-all.
void CSearch_condition::clone(CSearch_condition** out) const {
    guarded_db(0x36d, [&] { *out = platform::clone_of(*this).release(); });
}

void CSearch_condition::Serialize(platform::CArchive& ar) { ar.fields(connective, field, operate, value); }

} // namespace zelfeed
