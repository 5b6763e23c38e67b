#pragma once
// The preferences store: the table of working folders under the program's folder, and the
// start-up step that lists and loads the language libraries.
#include <cstdint>
#include <string>

#include "zelfeed_export.h"

namespace zelfeed {

class CUsePreferences;

class ZELFEED_EXPORT CPreferences {
public:
    // The directory kinds.
    enum EDefaultDirectory {
        DIR_CONFIG = 0,
        DIR_TEMP = 1,
        DIR_INCOMING = 2,
        DIR_LOGS = 3,
        DIR_LANG = 4,
        DIR_LANG_INSTALLED = 5,
        DIR_WEBSERVER = 6,
        DIR_SKINS = 7,
        DIR_DATA = 8,
        DIR_CONFIG_BASE = 9,
        DIR_EXECUTABLE = 10,
        DIR_TOOLBARS = 11,
        DIR_EXPANSION = 12,
        DIR_UPDATE = 13,
    };
    static constexpr int kDirectoryKinds = 14;

    CPreferences() = default;
    CPreferences(const CPreferences&) = default;
    CPreferences& operator=(const CPreferences&) = default;
    virtual ~CPreferences() = default;

    // The start-up step: keeps `prefs`, creates the "lang" folder, lists the language libraries
    // and, when prefs->m_wLanguageID is not 0, loads that language's library. Shows failures in
    // the error box.
    void SetLanguage(CUsePreferences* prefs);

    // Kind 1: the first temporary folder (empty when there is none); kind 2: the incoming folder;
    // every other kind: GetDefaultDirectory.
    std::string GetDirectory(int kind, bool create = false);
    // The kind's folder; with `create`, the folder (and the one it lies in) is created once per run.
    std::string GetDefaultDirectory(int kind, bool create = false);
    void SetDirectory(int kind, const std::string& folder);
    // The Windows version code, computed once (0 on Linux).
    std::uint16_t GetWindowsVersion();
    // The temporary folder at `index`, the first for an index outside the list.
    std::string GetTempDir(int index = 0);
    // Thread locale from the switches "SetLanguageACP" and "SetSystemACP" of section "Zelfeed" of
    // the program's ini file.
    void InitThreadLocale();
    // Sets the runtime's character-type locale to the code page of the language `lcid`.
    void SetRtlLocale(std::uint32_t lcid);

    static bool m_abDefaultDirsCreated[kDirectoryKinds];
    static int m_nCurrentUserDirMode;
    // The Windows version code; always 0 on Linux, where no Windows version exists.
    static std::uint16_t m_wWinVer;

private:
    std::string m_astrDefaultDirs[kDirectoryKinds];
    CUsePreferences* m_pUsePreferences = nullptr;
};

} // namespace zelfeed
