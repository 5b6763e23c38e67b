#include "zelfeed/database/CSearch_condition.h"

#include <new>

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CSearch_condition, CObject, 1)

CSearch_condition::CSearch_condition() = default;
CSearch_condition::~CSearch_condition() = default;

void CSearch_condition::copy(void* target) const {
    auto* t = static_cast<CSearch_condition*>(target);
    t->field = field;
    t->operate = operate;
    t->value = value;
    t->connective = connective;
}

void CSearch_condition::clone(CSearch_condition** out) const {
    guarded_db(0x36d, [&] {
        auto* c = new CSearch_condition;
        copy(c);
        *out = c;
    });
}

void CSearch_condition::Serialize(platform::CArchive& ar) {
    if (ar.IsStoring())
        ar << connective << field << operate << value;
    else
        ar >> connective >> field >> operate >> value;
}

} // namespace zelfeed
