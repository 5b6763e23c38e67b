// The ODBC drivers that the driver manager loads and unloads again leave allocations behind that
// can no longer be attributed to a module; leak checking is off for this test program only.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off() { return 1; }
