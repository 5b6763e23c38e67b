/*
 * Resolves class names to run-time class records and creates objects from them. Each registry
 * searches its own map first; a program registry then falls back to a process-wide, mutex-guarded
 * list that extension registries join on construction and leave on destruction.
 */
#include "platform/archive/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The extension libraries' registries of the process, in load order.
struct Extensions {
    std::mutex mutex;
    std::vector<const ClassRegistry*> list;
};

Extensions& extensions() {
    // Built on first use, so registries constructed during static initialisation can already join;
    // finishing before them, it is also destroyed after static ones.
    static Extensions e;
    return e;
}

} // namespace

ClassRegistry::ClassRegistry(Kind kind) : kind_(kind) {
    if (kind_ == extension) {
        Extensions& e = extensions();
        std::lock_guard lock(e.mutex);
        e.list.push_back(this);
    }
}

ClassRegistry::~ClassRegistry() {
    if (kind_ == extension) {
        Extensions& e = extensions();
        std::lock_guard lock(e.mutex);
        e.list.erase(std::remove(e.list.begin(), e.list.end(), this), e.list.end());
    }
}

void ClassRegistry::Register(const CRuntimeClass* cls) { classes_.emplace(cls->m_lpszClassName, cls); }

const CRuntimeClass* ClassRegistry::FindOwn(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

const CRuntimeClass* ClassRegistry::Find(std::string_view name) const {
    if (const CRuntimeClass* cls = FindOwn(name)) return cls;
    if (kind_ != program) return nullptr;
    Extensions& e = extensions();
    // Held throughout the search: an extension's destructor must wait here before its map goes
    // away.
    std::lock_guard lock(e.mutex);
    for (const ClassRegistry* ext : e.list)
        if (const CRuntimeClass* cls = ext->FindOwn(name)) return cls;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Starts at this class, so a class derives from itself; records match by address, not name,
    // and a null base yields false.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name, const ClassRegistry& classes) {
    return classes.Find(name);
}

} // namespace platform
