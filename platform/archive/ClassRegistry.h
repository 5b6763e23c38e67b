#pragma once
// The run-time classes a binary can create by name, like the framework's module state: the
// program, each shared deliverable and each test keeps its own list, so a library that builds in
// its own copy of some classes (Glyphcast's barcode objects) never replaces the program's.
#include <map>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform {

class CObject;
struct CRuntimeClass;

class ZMPLATFORM_EXPORT ClassRegistry {
public:
    enum Kind {
        program,   // the program, or a test in its place: its own classes, then the extensions'
        extension, // a library whose classes the program's files hold (Zelfeed)
        regular,   // a library that reads its own classes only (Glyphcast, Printalk)
    };

    explicit ClassRegistry(Kind kind);
    ~ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    Kind kind() const { return kind_; }
    // Adds a class for creation by name; the first of a name stays.
    void Register(const CRuntimeClass* cls);
    // This registry's own class of that name, or null.
    const CRuntimeClass* FindOwn(std::string_view name) const;
    // The class an archive of this binary creates for the name: its own; for the program, else
    // the class of an extension library loaded in the process, the first loaded first.
    const CRuntimeClass* Find(std::string_view name) const;

private:
    Kind kind_;
    std::map<std::string, const CRuntimeClass*, std::less<>> classes_;
};

// The registry of the binary this code is linked into (the IMPLEMENT_* macros register there and
// archives read with it). Each binary defines it once with ZM_DEFINE_MODULE_CLASSES; it is hidden,
// so the code of every shared library reaches its own.
__attribute__((visibility("hidden"))) ClassRegistry& module_classes();

// Run-time class record: name, schema, factory and base class.
struct ZMPLATFORM_EXPORT CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;                // 0xFFFF: not serialisable; may carry VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();   // null: cannot be created by name
    const CRuntimeClass* m_pBaseClass; // null for CObject

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The class of that exact name the calling binary creates (ClassRegistry::Find), or null.
    static const CRuntimeClass* FromName(std::string_view name, const ClassRegistry& classes = module_classes());
};

} // namespace platform

// Defines module_classes() for one binary; `kind` is program, extension or regular.
#define ZM_DEFINE_MODULE_CLASSES(kind)                                             \
    ::platform::ClassRegistry& ::platform::module_classes() {                      \
        static ::platform::ClassRegistry classes(::platform::ClassRegistry::kind); \
        return classes;                                                            \
    }
