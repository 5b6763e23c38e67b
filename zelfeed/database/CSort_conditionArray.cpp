#include "zelfeed/database/CSort_conditionArray.h"

#include <new>

#include "zelfeed/database/ArchiveLists.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

CSort_conditionArray::CSort_conditionArray() = default;
CSort_conditionArray::~CSort_conditionArray() = default;

CSort_condition* CSort_conditionArray::NewSort_condition() {
    CSort_condition* result = nullptr;
    guarded_db(0x372, [&] {
        auto* c = new (std::nothrow) CSort_condition;
        if (!c) platform::throw_code(0xE80005A0);
        list.emplace_back(c);
        result = c;
    });
    return result;
}

int CSort_conditionArray::GetArraySize() const { return static_cast<int>(list.size()); }
void CSort_conditionArray::clear() { Clean_array(); }
void CSort_conditionArray::Clean_array() { list.clear(); }

void CSort_conditionArray::copy(void* target) const {
    auto* t = static_cast<CSort_conditionArray*>(target);
    if (t == this) return;
    t->list.clear();
    for (const auto& c : list) {
        CSort_condition* n = nullptr;
        c->clone(&n);
        if (n) t->list.emplace_back(n);
    }
}

void CSort_conditionArray::get_sortstring(std::vector<std::string>& out) const {
    for (const auto& c : list)
        out.push_back(c->table + "," + c->field + "," + (c->descending ? "desc" : "asc") + ";");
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

void CSort_conditionArray::Serialize(platform::CArchive& ar) {
    serialize_list(ar, list, RUNTIME_CLASS(CSort_condition));
    // A null entry of a damaged file holds no condition.
    if (ar.IsLoading()) std::erase(list, nullptr);
}

} // namespace zelfeed
