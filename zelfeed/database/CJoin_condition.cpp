#include "zelfeed/database/CJoin_condition.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CJoin_condition, CObject, 1)

CJoin_condition::CJoin_condition() = default;
CJoin_condition::~CJoin_condition() = default;

void CJoin_condition::copy(void* target) const { platform::copy_checked(*this, target); }

void CJoin_condition::copy(CJoin_condition& t) const {
    t.left_table = left_table;
    t.left_table_source = left_table_source;
    t.left_field = left_field;
    t.operate = operate;
    t.right_table = right_table;
    t.right_table_source = right_table_source;
    t.right_field = right_field;
}

void CJoin_condition::clone(CJoin_condition** out) const {
    guarded_db(0x36c, [&] { *out = platform::clone_of(*this, 0xE800059C).release(); });
}

void CJoin_condition::Serialize(platform::CArchive& ar) {
    ar.fields(operate, left_table, right_table, left_field, right_field, left_table_source, right_table_source);
}

} // namespace zelfeed
