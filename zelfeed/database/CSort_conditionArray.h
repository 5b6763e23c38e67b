#pragma once
#include <string>
#include <vector>

#include "platform/archive/OwningList.h"
#include "zelfeed/database/CSort_condition.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Owning list of a database's sort conditions.
class ZELFEED_EXPORT CSort_conditionArray {
public:
    CSort_conditionArray();
    virtual ~CSort_conditionArray();
    CSort_conditionArray(const CSort_conditionArray&) = delete;
    CSort_conditionArray& operator=(const CSort_conditionArray&) = delete;

    platform::OwningList<CSort_condition> list;

    CSort_condition* NewSort_condition();
    int GetArraySize() const;
    void clear();
    void Clean_array();
    // Makes the target (another list of this class) a deep copy of this list. The lists have no
    // run-time class: the untyped form trusts its caller.
    void copy(void* target) const;
    void copy(CSort_conditionArray& target) const;
    void get_sortstring(std::vector<std::string>& out) const;
    int modify_field_name(const std::string& old_name, const std::string& new_name);
    int modify_table_alias(const std::string& old_name, const std::string& new_name);

    void Serialize(platform::CArchive& ar);
};

} // namespace zelfeed
