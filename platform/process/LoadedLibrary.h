#pragma once
// A library loaded when first needed rather than with the program, its functions found by name.
// It stays loaded for the rest of the process.
#include <dlfcn.h>

namespace platform {

class LoadedLibrary {
public:
    // Loads `soname`; when it cannot be loaded, every function is missing.
    explicit LoadedLibrary(const char* soname, int mode = RTLD_LAZY | RTLD_LOCAL) : handle_(::dlopen(soname, mode)) {}

    // Sets `fn` to the function called `name`, or to null; true when it is found.
    template <class F> bool find(F*& fn, const char* name) const {
        fn = handle_ ? reinterpret_cast<F*>(::dlsym(handle_, name)) : nullptr;
        return fn != nullptr;
    }

private:
    void* handle_;
};

} // namespace platform
