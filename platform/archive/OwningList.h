#pragma once
// The owning object list of the persistent classes (condition lists, databases, tables, fields,
// data sources): the framework's object list over unique_ptr entries.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/archive/Archive.h"

namespace platform {

template <class T> class OwningList : public std::vector<std::unique_ptr<T>> {
public:
    using std::vector<std::unique_ptr<T>>::vector;

    // Appends the object and returns it.
    T* append(std::unique_ptr<T> object) {
        T* p = object.get();
        this->push_back(std::move(object));
        return p;
    }

    // The framework's object-list form: the element count, then each entry as an object record
    // (of class T or derived; a null entry as the null tag). Loading appends the objects read,
    // all or none, and leaves null entries out: a loaded list holds no null entry.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<std::uint32_t>(this->size()));
            for (const auto& p : *this) ar.WriteObject(p.get());
            return;
        }
        const std::uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 2);
        std::vector<std::unique_ptr<T>> read;
        read.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            if (std::unique_ptr<T> p = ReadOwnedObject<T>(ar)) read.push_back(std::move(p));
        for (auto& p : read) this->push_back(std::move(p));
    }

    // Empties this list, then appends a clone of every entry of `from` in order, made by the
    // entry's own clone operation (clone(T**) or clone(std::unique_ptr<T>*, source)); null
    // entries and clones that were not made are left out.
    void copy_from(const OwningList& from) {
        if (&from == this) return;
        this->clear();
        for (const auto& e : from)
            if (e)
                if (std::unique_ptr<T> c = clone_entry(*e)) this->push_back(std::move(c));
    }

private:
    static std::unique_ptr<T> clone_entry(const T& e) {
        if constexpr (requires(T * p) { e.clone(&p); }) {
            T* p = nullptr;
            e.clone(&p);
            return std::unique_ptr<T>(p);
        } else {
            std::unique_ptr<T> p;
            e.clone(&p, e);
            return p;
        }
    }
};

} // namespace platform
