#pragma once
#include <string>

#include "platform/archive/Archive.h"
#include "zelfeed_export.h"

namespace zelfeed {

// A join between a field of one chosen table and a field of another (an inner join).
class ZELFEED_EXPORT CJoin_condition : public platform::CObject {
    DECLARE_SERIAL(CJoin_condition)
public:
    CJoin_condition();
    ~CJoin_condition() override;

    std::string left_table; // table name; in the set's list "alias.table"
    std::string left_table_source;
    std::string left_field;
    std::string operate; // "=", ">"... or blank-padded " = " when read from a template
    std::string right_table;
    std::string right_table_source;
    std::string right_field;

    // Copies every field into the target, a condition of this class (another gets nothing).
    void copy(void* target) const;
    void copy(CJoin_condition& target) const;
    // A new condition copied from this one, or nullptr after a failure shown in the error box.
    void clone(CJoin_condition** out) const;

    void Serialize(platform::CArchive& ar) override;
};

} // namespace zelfeed
