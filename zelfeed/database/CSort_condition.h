#pragma once
#include <string>

#include "platform/archive/Archive.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Ordering of a database's rows by one field.
class ZELFEED_EXPORT CSort_condition : public platform::CObject {
    DECLARE_SERIAL(CSort_condition)
public:
    CSort_condition();
    ~CSort_condition() override;

    std::string table;
    std::string field;
    int descending = 0; // 0 ascending, nonzero descending

    // Copies every field into the target, a condition of this class (another gets nothing).
    void copy(void* target) const;
    void copy(CSort_condition& target) const;
    void clone(CSort_condition** out) const;

    void Serialize(platform::CArchive& ar) override;
};

} // namespace zelfeed
