// Leak checking of this test program unwinds every allocation stack in full, so that the
// suppressions for the ODBC drivers (tests/lsan-odbc-drivers.supp, named in LSAN_OPTIONS) match
// a leak only when a driver library is on its stack, also when the library that made the
// allocation has been unloaded since.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "fast_unwind_on_malloc=0";
}
