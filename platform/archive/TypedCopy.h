#pragma once
// Copies between persistent objects, checked by run-time class.
//
// A class with the system's untyped operation `copy(void* target)` implements it once with
//     void CThing::copy(void* target) const { platform::copy_checked(*this, target); }
// and does the work in its typed `void copy(CThing& target) const`, which callers inside the
// code use directly. Nothing is copied into a target of another class.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/archive/Archive.h"
#include "platform/errors/Allocate.h"

namespace platform {

// Copies `source` into `target` with source.copy(T&) when the target is an object of exactly
// the source's run-time class; a null target or one of another class gets nothing and the answer
// is false. Copying an object into itself changes nothing. `target` is the address of a
// persistent object (a class derived from CObject alone, as they all are).
template <class T>
requires std::is_base_of_v<CObject, T>
bool copy_checked(const T& source, void* target) {
    auto* object = static_cast<CObject*>(target);
    if (!object || object->GetRuntimeClass() != source.GetRuntimeClass()) return false;
    auto& typed = static_cast<T&>(*object);
    if (&typed != &source) source.copy(typed);
    return true;
}

// `object` as a T; throws `code` when it is neither of T's class nor of a class derived from it.
template <class T>
requires std::is_base_of_v<CObject, T>
const T& kind_cast(const CObject& object, std::uint32_t code) {
    if (!object.IsKindOf(T::GetThisClass())) throw_code(code);
    return static_cast<const T&>(object);
}

// A new T into which `source` is copied with its copy(T&); throws `code` when the T cannot be
// allocated (std::bad_alloc without a code).
template <class T> std::unique_ptr<T> clone_of(const T& source, std::uint32_t code) {
    std::unique_ptr<T> c = allocate<T>(code);
    source.copy(*c);
    return c;
}
template <class T> std::unique_ptr<T> clone_of(const T& source) {
    auto c = std::make_unique<T>();
    source.copy(*c);
    return c;
}

} // namespace platform
