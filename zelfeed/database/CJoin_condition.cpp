#include "zelfeed/database/CJoin_condition.h"

#include <new>

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CJoin_condition, CObject, 1)

CJoin_condition::CJoin_condition() = default;
CJoin_condition::~CJoin_condition() = default;

void CJoin_condition::copy(void* target) const {
    auto* t = static_cast<CJoin_condition*>(target);
    t->left_table = left_table;
    t->left_table_source = left_table_source;
    t->left_field = left_field;
    t->operate = operate;
    t->right_table = right_table;
    t->right_table_source = right_table_source;
    t->right_field = right_field;
}

void CJoin_condition::clone(CJoin_condition** out) const {
    guarded_db(0x36c, [&] {
        auto* c = new (std::nothrow) CJoin_condition;
        if (!c) platform::throw_code(0xE800059C);
        copy(c);
        *out = c;
    });
}

void CJoin_condition::Serialize(platform::CArchive& ar) {
    if (ar.IsStoring())
        ar << operate << left_table << right_table << left_field << right_field << left_table_source
           << right_table_source;
    else
        ar >> operate >> left_table >> right_table >> left_field >> right_field >> left_table_source >>
            right_table_source;
}

} // namespace zelfeed
