#pragma once
// Which label a drawing or a composition is for: the print position of the label in its job
// (serial, copy and record numbers, in the print-control list the page loop fills for it) and the
// job's data cache positioned on the label's record. The data sources compute their texts from it
// and keep nothing of it; the label as edited has neither.
#include "zelmark/model/CPrint_ControlInfo.h"

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

struct CLabelContext {
    // The print-control list of the label: counters step from its positions while its flag is 0
    // (every label of a job but the first); null or flag 1, they give their start values.
    const CPrint_ControlInfo* print_control = nullptr;
    // The print job's data cache positioned on the label's record; null without databases.
    zelfeed::CAllDataBase_SQLite* record = nullptr;

    // Whether counters step for this label.
    bool steps() const { return print_control && print_control->flag == 0; }
};

} // namespace zelmark
