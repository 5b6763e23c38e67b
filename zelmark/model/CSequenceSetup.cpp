/*
 * Copies, compares and stores the counter settings of a data source. A new setting must be added
 * by hand to same_as and Serialize, while copy_from takes it along through the assignment.
 */
#include "zelmark/model/CSequenceSetup.h"

#include <cstdint>

namespace zelmark {

using platform::CObject;

IMPLEMENT_SERIAL(CSequenceSetup, CObject, 0x80000001u)

int CSequenceSetup::copy_from(const CSequenceSetup& other) {
    // The object keeps its own record version, so same_as can still be false after a copy from a
    // record of another version.
    const std::uint32_t version = record_version;
    *this = other;
    record_version = version;
    return 0;
}

bool CSequenceSetup::same_as(const CSequenceSetup& o) const {
    return record_version == o.record_version && alphabet_type == o.alphabet_type && custom_chars == o.custom_chars &&
           direction == o.direction && step == o.step && every == o.every && every_unit == o.every_unit &&
           rollover == o.rollover && limit == o.limit && reset_value == o.reset_value &&
           preserve_length == o.preserve_length && identical_copies == o.identical_copies &&
           update_after_print == o.update_after_print && counter_on == o.counter_on &&
           working_alphabet == o.working_alphabet && fill_char == o.fill_char;
}

void CSequenceSetup::Serialize(platform::CArchive& ar) {
    // The order of the fields is the file layout, for loading and storing alike.
    ar.fields(platform::record_head(RUNTIME_CLASS(CSequenceSetup), record_version), direction, step, every, every_unit,
              alphabet_type, preserve_length, rollover, counter_on, identical_copies, update_after_print, fill_char,
              reset_value, working_alphabet, limit, custom_chars);
}

} // namespace zelmark
