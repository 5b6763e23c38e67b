#pragma once
// The print-control list of a job: a flag, a count and the print positions it owns.
#include <memory>
#include <vector>

#include "zelmark/model/CPrint_info.h"

namespace zelmark {

class CPrint_ControlInfo {
public:
    CPrint_ControlInfo() = default;
    CPrint_ControlInfo(const CPrint_ControlInfo& other) { *this = other; }
    ~CPrint_ControlInfo();

    // Deletes every position; count 0, flag 1.
    int RemoveAll();
    // Appends a copy of `info`; allocation failure throws 0xE8000454.
    int Add(const CPrint_info& info);
    // Replaces the positions by copies of the other's and takes its flag and count; allocation
    // failure throws 0xE8000455 (the positions appended so far stay).
    CPrint_ControlInfo& operator=(const CPrint_ControlInfo& other);

    int get_count() const { return static_cast<int>(list.size()); }
    const CPrint_info* get_at(int index) const {
        return index >= 0 && index < get_count() ? list[static_cast<std::size_t>(index)].get() : nullptr;
    }

    // 0: the list holds the position of the label being printed and print texts step from it;
    // 1: print texts do not step.
    int flag = 0;
    int count = 0; // positions appended since the list was last cleared
    std::vector<std::unique_ptr<CPrint_info>> list;
};

} // namespace zelmark
