#pragma once
// The language table and the language libraries: a language library is a resource module file
// ("<file base name>.dll") whose "TEXT" resource 2000 is a language file; loading one writes that
// resource as "English.lng" in the program's folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelfeed/translation/LanguageTable.h"
#include "zelfeed_export.h"

namespace platform::resources {
class ResourceModule;
}

namespace zelfeed {

class ZELFEED_EXPORT CUsePreferences {
public:
    CUsePreferences() = default;
    virtual ~CUsePreferences();

    static std::uint16_t m_wLanguageID;
    // The loaded language library, or null. Owned.
    static platform::resources::ResourceModule* _hLangDLL;
    // The language table (LanguageTable.h).
    static SLanguage (&_aLanguages)[41];
    static std::string m_strIncomingDir;
    static std::vector<std::string> tempdir;

    // Marks the table entries whose library lies in folder `a` (or `b`, when it differs).
    static void InitLanguages(const std::string& a, const std::string& b, bool relist);
    // Loads the library of `lang` from `a`, then `b` (when it differs); writes its "TEXT" resource
    // 2000 to "English.lng" in the program's folder. True when the language's texts are available.
    // Throws 0xE1000014 when "English.lng" cannot be created.
    static bool LoadLangLib(const std::string& a, const std::string& b, std::uint16_t lang);
    static void FreeLangDLL();
    // True when the file is a resource module with a version resource whose root block is not empty.
    static bool CheckLangDLLVersion(const std::string& path);
    // A string resource of the language library, else of the program's module, else "".
    static std::string GetResString(std::uint32_t id);
    static std::string GetResString(std::uint32_t id, std::uint16_t lang);
    // The Windows version code. There is no Windows version on Linux: always 0 (the code of a
    // system whose version information cannot be read).
    static std::uint16_t DetectWinVersion();

private:
    static bool m_bLanguagesListed;
};

} // namespace zelfeed
