#pragma once
#include <string>
#include <vector>

#include "platform/archive/OwningList.h"
#include "zelfeed/database/CSearch_condition.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Owning list of one table's search conditions.
class ZELFEED_EXPORT CSearch_conditionArray {
public:
    CSearch_conditionArray();
    virtual ~CSearch_conditionArray();
    CSearch_conditionArray(const CSearch_conditionArray&) = delete;
    CSearch_conditionArray& operator=(const CSearch_conditionArray&) = delete;

    platform::OwningList<CSearch_condition> list;

    CSearch_condition* NewSearch_condition();
    int GetArraySize() const;
    void clear();
    void Clean_array();
    // Makes the target (another list of this class) a deep copy of this list. The lists have no
    // run-time class: the untyped form trusts its caller.
    void copy(void* target) const;
    void copy(CSearch_conditionArray& target) const;
    void get_searchstring(std::vector<std::string>& out) const;
    int modify_field_name(const std::string& old_name, const std::string& new_name);
    int change_operate(std::string operate, std::string& name) const;

    void Serialize(platform::CArchive& ar);
};

} // namespace zelfeed
