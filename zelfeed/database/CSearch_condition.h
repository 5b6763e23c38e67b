#pragma once
#include <string>

#include "platform/archive/Archive.h"
#include "zelfeed_export.h"

namespace zelfeed {

// A filter on one field of a chosen table.
class ZELFEED_EXPORT CSearch_condition : public platform::CObject {
    DECLARE_SERIAL(CSearch_condition)
public:
    CSearch_condition();
    ~CSearch_condition() override;

    std::string field;
    std::string operate;
    std::string value;      // as typed, without quotes
    std::string connective; // "And", "Or", "end" or empty

    // Copies every field into the target, a condition of this class (another gets nothing).
    void copy(void* target) const;
    void copy(CSearch_condition& target) const;
    void clone(CSearch_condition** out) const;

    void Serialize(platform::CArchive& ar) override;
};

} // namespace zelfeed
