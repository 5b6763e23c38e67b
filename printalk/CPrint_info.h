#pragma once
// The counters of one printed label.
#include <cstdint>

#include "platform/archive/Archive.h"

namespace printalk {

class CPrint_info : public platform::CObject {
    DECLARE_SERIAL(CPrint_info)
public:
    CPrint_info() = default;
    ~CPrint_info() override;

    // first_label 1, copy_changed 0, sequence, record, label numbers 1, same_label_count 1.
    int set_defaults();

    std::int32_t change_kind = 0; // 0 the copy advanced, 1 the sequence step, 2 the record
    std::int32_t first_label = 0;
    std::int32_t record_changed = 0;
    std::int32_t copy_changed = 0;
    std::int32_t reserved = 0;
    std::int32_t sequence_no = 0; // from 1
    std::int32_t copy_no = 0;     // from 1
    std::int32_t record_no = 0;   // from 1
    std::int32_t label_no = 0;    // running label number of the job, from 1
    std::int32_t same_label_count = 0;
    std::int32_t sequence_count = 0;
};

} // namespace printalk
