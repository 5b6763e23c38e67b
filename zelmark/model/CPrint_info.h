#pragma once
// One print position of a job: which label of the job the data sources are composing.
#include "platform/archive/Archive.h"

namespace zelmark {

class CPrint_info : public platform::CObject {
public:
    CPrint_info() = default;
    CPrint_info(const CPrint_info&) = default;
    CPrint_info& operator=(const CPrint_info&) = default;
    ~CPrint_info() override = default;

    // Preview-start flag, the second spare and serial, record, label index and copies to 1.
    int set_defaults();

    // Fills the position of the label with job index `job_index` (from 0) of a job of `copies`
    // identical copies and `serialized` serialized labels per record: copies vary fastest, then
    // serial numbers, then records.
    void set_job_position(int job_index, int copies, int serialized);

    // In this order, all 32-bit signed.
    int sequence_mode = 0; // 1: serialized > 1; else 0: copies > 1; else 2
    int preview_start = 0; // 1 for the first label rendered after the Preview command
    int spare1 = 0;
    int spare2 = 0;
    int spare3 = 0;
    int serial_number = 0;    // 1..serialized_count
    int copy_number = 0;      // 1..copies_count
    int record_number = 0;    // 1..record count
    int label_index = 0;      // 0-based index in the job
    int copies_count = 0;     // identical copies of the job
    int serialized_count = 0; // serialized labels per record of the job
};

} // namespace zelmark
