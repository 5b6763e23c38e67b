#pragma once
// Owning object lists in the framework's list form (count, then each object record); loading
// appends to what the list holds.
#include <memory>
#include <vector>

#include "platform/archive/Archive.h"

namespace zelfeed {

template <class T>
void serialize_list(platform::CArchive& ar, std::vector<std::unique_ptr<T>>& list, const platform::CRuntimeClass* cls) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(list.size()));
        for (const auto& p : list) ar.WriteObject(p.get());
        return;
    }
    std::uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    std::vector<std::unique_ptr<T>> read;
    read.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        bool is_new = false;
        platform::CObject* obj = ar.ReadObject(cls, &is_new);
        if (obj && !is_new) throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
        read.emplace_back(static_cast<T*>(obj));
    }
    for (auto& p : read) list.push_back(std::move(p));
}

inline void serialize_strings(platform::CArchive& ar, std::vector<std::string>& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(list.size()));
        for (const auto& s : list) ar << s;
    } else {
        std::uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 1);
        list.assign(n, std::string());
        for (auto& s : list) ar >> s;
    }
}

} // namespace zelfeed
