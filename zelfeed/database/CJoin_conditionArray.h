#pragma once
#include <string>
#include <vector>

#include "platform/archive/OwningList.h"
#include "zelfeed/database/CJoin_condition.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Owning list of join conditions, in insertion order.
class ZELFEED_EXPORT CJoin_conditionArray {
public:
    CJoin_conditionArray();
    virtual ~CJoin_conditionArray();
    CJoin_conditionArray(const CJoin_conditionArray&) = delete;
    CJoin_conditionArray& operator=(const CJoin_conditionArray&) = delete;

    platform::OwningList<CJoin_condition> list;

    // Appends an empty condition; nullptr after a failure shown in the error box.
    CJoin_condition* NewJoin_condition();
    int GetArraySize() const;
    void clear();
    void CleanArray();
    // Makes the target (another CJoin_conditionArray) a deep copy of this list. The lists have
    // no run-time class: the untyped form trusts its caller.
    void copy(void* target) const;
    void copy(CJoin_conditionArray& target) const;
    // Appends one template text per condition.
    void get_joinstring(std::vector<std::string>& out) const;
    int modify_field_name(const std::string& table, const std::string& old_name, const std::string& new_name);
    int modify_table_alias(const std::string& old_name, const std::string& new_name);

    void Serialize(platform::CArchive& ar);

    // Operator to its template name ("=" -> "equal"); 1 and name untouched for other texts.
    static int change_operate(std::string operate, std::string& name);
};

} // namespace zelfeed
