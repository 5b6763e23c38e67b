#pragma once
// The print records of the label about to be generated, handed to the objects and their sources.
#include <cstdint>
#include <memory>
#include <vector>

#include "printalk/CPrint_info.h"

namespace printalk {

class CPrint_ControlInfo {
public:
    CPrint_ControlInfo() = default;
    CPrint_ControlInfo(const CPrint_ControlInfo& other) { *this = other; }
    virtual ~CPrint_ControlInfo();

    // Deletes every record; flag becomes 1.
    int RemoveAll();
    // Appends a copy of `info`; 0, or 1 after a caught error (shown).
    int Add(const CPrint_info& info);
    // Own records replaced by copies of the other's (the records copied so far stay after a
    // caught error, which is shown).
    CPrint_ControlInfo& operator=(const CPrint_ControlInfo& other);

    std::int32_t flag = 0;
    std::int32_t count = 0;
    std::vector<std::unique_ptr<CPrint_info>> infos;
};

} // namespace printalk
