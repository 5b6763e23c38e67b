#include "zelfeed/database/CSearch_conditionArray.h"

#include "platform/errors/Allocate.h"
#include "zelfeed/database/CJoin_conditionArray.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

CSearch_conditionArray::CSearch_conditionArray() = default;
CSearch_conditionArray::~CSearch_conditionArray() = default;

CSearch_condition* CSearch_conditionArray::NewSearch_condition() {
    CSearch_condition* result = nullptr;
    guarded_db(0x370, [&] { result = list.append(platform::allocate<CSearch_condition>(0xE800059E)); });
    return result;
}

int CSearch_conditionArray::GetArraySize() const { return static_cast<int>(list.size()); }
void CSearch_conditionArray::clear() { Clean_array(); }
void CSearch_conditionArray::Clean_array() { list.clear(); }

void CSearch_conditionArray::copy(void* target) const {
    if (target) copy(*static_cast<CSearch_conditionArray*>(target));
}

void CSearch_conditionArray::copy(CSearch_conditionArray& target) const { target.list.copy_from(list); }

int CSearch_conditionArray::change_operate(std::string operate, std::string& name) const {
    return CJoin_conditionArray::change_operate(std::move(operate), name);
}

void CSearch_conditionArray::get_searchstring(std::vector<std::string>& out) const {
    for (const auto& c : list) {
        std::string op_name;
        change_operate(c->operate, op_name);
        out.push_back(c->field + "," + op_name + "," + c->value + "," + c->connective + ";");
    }
}

int CSearch_conditionArray::modify_field_name(const std::string& old_name, const std::string& new_name) {
    for (auto& c : list)
        if (c->field == old_name) c->field = new_name;
    return 0;
}

void CSearch_conditionArray::Serialize(platform::CArchive& ar) { ar.fields(list); }

} // namespace zelfeed
