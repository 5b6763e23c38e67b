// The leak report names the ODBC drivers' own allocations by their library (suppressed in
// tests/lsan-odbc-drivers.supp): the caller of an allocation is always on its stack, also with
// the sanitizer's fast unwinding. unixODBC's installer library, which the SQLite driver loads and
// unloads again with its cache still allocated, stays loaded for the whole run, so its frames
// keep their module name until the report at exit.
#include <dlfcn.h>

namespace {
[[maybe_unused]] void* const kInstaller = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
} // namespace
