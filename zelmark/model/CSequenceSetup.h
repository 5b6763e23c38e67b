#pragma once
// The counter settings of one data source, as the label file stores them.
#include <cstdint>
#include <string>

#include "platform/archive/Archive.h"
#include "zelmark/rules/CSequenceRules.h"

namespace zelmark {

class CSequenceSetup : public platform::CObject, public CSequenceRules {
    DECLARE_SERIAL(CSequenceSetup)
public:
    CSequenceSetup() = default;
    CSequenceSetup(const CSequenceSetup&) = default;
    CSequenceSetup& operator=(const CSequenceSetup&) = default;
    ~CSequenceSetup() override = default;

    void Serialize(platform::CArchive& ar) override;

    int copy_from(const CSequenceSetup& other);
    // Every field equal, the record version and the working state included.
    bool same_as(const CSequenceSetup& other) const;

    int get_serial(int* out) const {
        *out = counter_on;
        return 0;
    }
    int get_count_copies(int* out) const {
        *out = identical_copies;
        return 0;
    }
    int get_step_unit(int* out) const {
        *out = every_unit;
        return 0;
    }
    int get_step_interval(int* out) const {
        *out = every;
        return 0;
    }

    std::uint32_t record_version = 1;
};

} // namespace zelmark
