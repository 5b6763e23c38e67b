#pragma once
// Small helpers of the shell: the system version class and the font-family probe.
#include <string>

namespace zelmark {

class CGlobalFunctions {
public:
    virtual ~CGlobalFunctions() = default;

    // 0 Win32s, 1 the Windows 95 family, 2 Windows NT before 4.0, 3 Windows NT 4.0 and later.
    // This system always answers 3 (the modern class).
    static int get_windows_version_class();

    // A font-family enumeration callback that stops at once: the enumeration then returns 0
    // exactly when the family exists.
    using FontEnumProc = int (*)(const std::string& family, void* data);
    static int font_probe_callback(const std::string& family, void* data);
    // Calls `proc` for each installed family of that name (case-insensitive) until it returns 0;
    // returns the last result of `proc`, or 1 when no family of that name is installed.
    static int enum_font_families(const std::string& family, FontEnumProc proc, void* data);
};

} // namespace zelmark
