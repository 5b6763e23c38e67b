#include "zelfeed/database/CSort_conditionArray.h"

#include "platform/errors/Allocate.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

CSort_conditionArray::CSort_conditionArray() = default;
CSort_conditionArray::~CSort_conditionArray() = default;

CSort_condition* CSort_conditionArray::NewSort_condition() {
    CSort_condition* result = nullptr;
    guarded_db(0x372, [&] { result = list.append(platform::allocate<CSort_condition>(0xE80005A0)); });
    return result;
}

int CSort_conditionArray::GetArraySize() const { return static_cast<int>(list.size()); }
void CSort_conditionArray::clear() { Clean_array(); }
void CSort_conditionArray::Clean_array() { list.clear(); }

void CSort_conditionArray::copy(void* target) const {
    if (target) copy(*static_cast<CSort_conditionArray*>(target));
}

void CSort_conditionArray::copy(CSort_conditionArray& target) const { target.list.copy_from(list); }

void CSort_conditionArray::get_sortstring(std::vector<std::string>& out) const {
    for (const auto& c : list) out.push_back(c->table + "," + c->field + "," + (c->descending ? "desc" : "asc") + ";");
}

int CSort_conditionArray::modify_field_name(const std::string& old_name, const std::string& new_name) {
    for (auto& c : list)
        if (c->field == old_name) c->field = new_name;
    return 0;
}

int CSort_conditionArray::modify_table_alias(const std::string& old_name, const std::string& new_name) {
    for (auto& c : list)
        if (c->table == old_name) c->table = new_name;
    return 0;
}

void CSort_conditionArray::Serialize(platform::CArchive& ar) { ar.fields(list); }

} // namespace zelfeed
