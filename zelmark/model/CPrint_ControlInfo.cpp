#include "zelmark/model/CPrint_ControlInfo.h"

#include "platform/errors/Allocate.h"

namespace zelmark {

CPrint_ControlInfo::~CPrint_ControlInfo() { RemoveAll(); }

int CPrint_ControlInfo::RemoveAll() {
    list.clear();
    count = 0;
    flag = 1;
    return 0;
}

int CPrint_ControlInfo::Add(const CPrint_info& info) {
    list.push_back(platform::allocate<CPrint_info>(0xE8000454u, info));
    ++count;
    return 0;
}

CPrint_ControlInfo& CPrint_ControlInfo::operator=(const CPrint_ControlInfo& other) {
    if (this == &other) return *this;
    list.clear();
    flag = other.flag;
    count = other.count;
    for (const auto& p : other.list) list.push_back(platform::allocate<CPrint_info>(0xE8000455u, *p));
    return *this;
}

} // namespace zelmark
