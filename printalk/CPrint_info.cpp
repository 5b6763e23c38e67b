/*
 * Resets a label's counters to a first label; change_kind, record_changed, copy_no and
 * sequence_count keep their values.
 */
#include "printalk/CPrint_info.h"

namespace printalk {

using platform::CObject;
IMPLEMENT_SERIAL(CPrint_info, CObject, 1)

CPrint_info::~CPrint_info() = default;

int CPrint_info::set_defaults() {
    first_label = 1;
    copy_changed = 0;
    sequence_no = 1;
    record_no = 1;
    label_no = 1;
    same_label_count = 1;
    return 0;
}

} // namespace printalk
