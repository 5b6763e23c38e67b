// Leak checking of this test program unwinds every allocation stack in full, so that the
// suppressions for the ODBC drivers (tests/lsan-odbc-drivers.supp, named in LSAN_OPTIONS) match
// a leak only when a driver library is on its stack. unixODBC's installer library, which the SQLite
// driver loads and unloads again with its cache still allocated, stays loaded for the whole run:
// stacks through it then keep a module name, which makes the leak report at exit quick.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {
[[maybe_unused]] void* const kInstaller = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
} // namespace
