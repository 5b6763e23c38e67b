#include "zelmark/model/CPrint_info.h"

namespace zelmark {

int CPrint_info::set_defaults() {
    preview_start = 1;
    spare2 = 0;
    serial_number = 1;
    record_number = 1;
    label_index = 1;
    copies_count = 1;
    return 0;
}

void CPrint_info::set_job_position(int job_index, int copies, int serialized) {
    if (copies < 1) copies = 1;
    if (serialized < 1) serialized = 1;
    sequence_mode = serialized > 1 ? 1 : (copies > 1 ? 0 : 2);
    copies_count = copies;
    serialized_count = serialized;
    label_index = job_index;
    copy_number = job_index % copies + 1;
    serial_number = (job_index / copies) % serialized + 1;
    record_number = job_index / (copies * serialized) + 1;
}

} // namespace zelmark
