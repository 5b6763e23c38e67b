#include "zelfeed/database/CJoin_conditionArray.h"

#include "platform/errors/Allocate.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

CJoin_conditionArray::CJoin_conditionArray() = default;
CJoin_conditionArray::~CJoin_conditionArray() = default;

CJoin_condition* CJoin_conditionArray::NewJoin_condition() {
    CJoin_condition* result = nullptr;
    guarded_db(0x36f, [&] { result = list.append(platform::allocate<CJoin_condition>(0xE800059D)); });
    return result;
}

int CJoin_conditionArray::GetArraySize() const { return static_cast<int>(list.size()); }
void CJoin_conditionArray::clear() { list.clear(); }
void CJoin_conditionArray::CleanArray() { list.clear(); }

void CJoin_conditionArray::copy(void* target) const {
    if (target) copy(*static_cast<CJoin_conditionArray*>(target));
}

void CJoin_conditionArray::copy(CJoin_conditionArray& target) const { target.list.copy_from(list); }

int CJoin_conditionArray::change_operate(std::string operate, std::string& name) {
    static const char* const table[][2] = {{"<", "less"},  {"<=", "lessequal"},  {"=", "equal"},
                                           {">", "large"}, {">=", "largeequal"}, {"<>", "notequal"}};
    for (const auto& row : table) {
        if (operate == row[0]) {
            name = row[1];
            return 0;
        }
    }
    return 1;
}

void CJoin_conditionArray::get_joinstring(std::vector<std::string>& out) const {
    for (const auto& c : list) {
        std::string op_name;
        change_operate(c->operate, op_name);
        out.push_back(c->left_table + "," + c->left_table_source + "," + c->left_field + "," + op_name + "," +
                      c->right_table + "," + c->right_table_source + "," + c->right_field + ";");
    }
}

int CJoin_conditionArray::modify_field_name(const std::string& table, const std::string& old_name,
                                            const std::string& new_name) {
    for (auto& c : list) {
        if (c->left_table == table && c->left_field == old_name) c->left_field = new_name;
        if (c->right_table == table && c->right_field == old_name) c->right_field = new_name;
    }
    return 0;
}

int CJoin_conditionArray::modify_table_alias(const std::string& old_name, const std::string& new_name) {
    for (auto& c : list) {
        if (c->left_table == old_name) c->left_table = new_name;
        if (c->right_table == old_name) c->right_table = new_name;
    }
    return 0;
}

void CJoin_conditionArray::Serialize(platform::CArchive& ar) { ar.fields(list); }

} // namespace zelfeed
