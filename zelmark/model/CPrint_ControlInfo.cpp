#include "zelmark/model/CPrint_ControlInfo.h"

#include <new>

#include "platform/errors/ErrorCode.h"

namespace zelmark {

CPrint_ControlInfo::~CPrint_ControlInfo() { RemoveAll(); }

int CPrint_ControlInfo::RemoveAll() {
    list.clear();
    count = 0;
    flag = 1;
    return 0;
}

int CPrint_ControlInfo::Add(const CPrint_info& info) {
    try {
        list.push_back(std::make_unique<CPrint_info>(info));
    } catch (const std::bad_alloc&) {
        platform::throw_code(0xE8000454u);
    }
    ++count;
    return 0;
}

CPrint_ControlInfo& CPrint_ControlInfo::operator=(const CPrint_ControlInfo& other) {
    if (this == &other) return *this;
    list.clear();
    flag = other.flag;
    count = other.count;
    for (const auto& p : other.list) {
        try {
            list.push_back(std::make_unique<CPrint_info>(*p));
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE8000455u);
        }
    }
    return *this;
}

} // namespace zelmark
