/*
 * Keeps a list of print records that owns its own copies, so the caller's record may change or go
 * away after it was added.
 */
#include "printalk/CPrint_ControlInfo.h"

#include "platform/errors/Allocate.h"
#include "printalk/CGlobal.h"

namespace printalk {

CPrint_ControlInfo::~CPrint_ControlInfo() { RemoveAll(); }

int CPrint_ControlInfo::RemoveAll() {
    count = 0;
    flag = 1;
    infos.clear();
    return 0;
}

int CPrint_ControlInfo::Add(const CPrint_info& info) {
    const bool ok = CGlobal::guard("00000401", [&] {
        auto copy = platform::allocate<CPrint_info>(0xE8000663u, info);
        infos.push_back(std::move(copy));
        // Counted after the append, so a failed allocation leaves the count as it was.
        ++count;
    });
    return ok ? 0 : 1;
}

CPrint_ControlInfo& CPrint_ControlInfo::operator=(const CPrint_ControlInfo& other) {
    // Without this test, assigning a list to itself would clear the records it is about to copy.
    if (this == &other) return *this;
    infos.clear();
    flag = other.flag;
    count = other.count;
    CGlobal::guard("00000402", [&] {
        for (const auto& i : other.infos) infos.push_back(platform::allocate<CPrint_info>(0xE8000664u, *i));
    });
    return *this;
}

} // namespace printalk
