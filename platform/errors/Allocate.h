#pragma once
// Allocation with the system's failure codes: where the system allocates an object it throws a
// code of its own (0xE8......) when the allocation fails, instead of the language's exception.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "platform/errors/ErrorCode.h"

namespace platform {

// The result of `make`; an allocation failure inside it throws `code`.
template <class F> auto on_bad_alloc(std::uint32_t code, F&& make) -> decltype(make()) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw_code(code);
    }
}

// A new T built from `args` (or, for T = U[], an array of args... elements); throws `code` when
// it cannot be allocated.
template <class T, class... A> std::unique_ptr<T> allocate(std::uint32_t code, A&&... args) {
    return on_bad_alloc(code, [&] { return std::make_unique<T>(std::forward<A>(args)...); });
}

} // namespace platform
