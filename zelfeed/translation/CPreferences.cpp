#include "zelfeed/translation/CPreferences.h"

#include <clocale>
#include <filesystem>
#include <stdexcept>

#include "platform/paths/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CGlobal.h"
#include "zelfeed/translation/CUsePreferences.h"

namespace zelfeed {

bool CPreferences::m_abDefaultDirsCreated[CPreferences::kDirectoryKinds] = {};
int CPreferences::m_nCurrentUserDirMode = 0;
std::uint16_t CPreferences::m_wWinVer = 0;

namespace {
bool g_win_ver_known = false;
std::uint32_t g_thread_locale = 0;
} // namespace

void CPreferences::SetLanguage(CUsePreferences* prefs) {
    CGlobal::guard(0x408, [&] {
        m_pUsePreferences = prefs;
        const std::string a = GetDirectory(DIR_LANG_INSTALLED, true);
        const std::string b = GetDirectory(DIR_LANG, false);
        CUsePreferences::InitLanguages(a, b, false);
        if (CUsePreferences::m_wLanguageID != 0) {
            const std::string folder = CGlobal::get_program_folder();
            CUsePreferences::LoadLangLib(folder, folder, CUsePreferences::m_wLanguageID);
        }
    });
}

std::string CPreferences::GetDirectory(int kind, bool create) {
    if (kind == DIR_TEMP) return CUsePreferences::tempdir.empty() ? std::string() : CUsePreferences::tempdir.front();
    if (kind == DIR_INCOMING) return CUsePreferences::m_strIncomingDir;
    return GetDefaultDirectory(kind, create);
}

std::string CPreferences::GetDefaultDirectory(int kind, bool create) {
    if (kind < 0 || kind >= kDirectoryKinds) return {};
    if (m_astrDefaultDirs[0].empty()) {
        const std::string p = CGlobal::get_program_folder() + "/";
        const char* sub[kDirectoryKinds] = {"config/", "Temp", "Incoming", "logs/", "lang/", "lang/", "webserver/",
                                            "skins",   "",     "",         "",      "skins", "",      "update"};
        for (int i = 0; i < kDirectoryKinds; ++i) m_astrDefaultDirs[i] = p + sub[i];
        m_nCurrentUserDirMode = 2;
    }
    if (create && !m_abDefaultDirsCreated[kind]) {
        std::error_code ec;
        auto make = [&](int k) { std::filesystem::create_directory(m_astrDefaultDirs[k], ec); };
        switch (kind) {
        case DIR_CONFIG:
        case DIR_LOGS: make(DIR_CONFIG_BASE); break;
        case DIR_TEMP:
        case DIR_INCOMING: make(DIR_DATA); break;
        case DIR_LANG:
        case DIR_SKINS:
        case DIR_TOOLBARS: make(DIR_EXPANSION); break;
        default: break;
        }
        make(kind);
        m_abDefaultDirsCreated[kind] = true;
    }
    return m_astrDefaultDirs[kind];
}

void CPreferences::SetDirectory(int, const std::string&) {}

std::uint16_t CPreferences::GetWindowsVersion() {
    CGlobal::guard(0x40D, [&] {
        if (!g_win_ver_known) {
            m_wWinVer = CUsePreferences::DetectWinVersion();
            g_win_ver_known = true;
        }
    });
    return m_wWinVer;
}

std::string CPreferences::GetTempDir(int index) {
    std::string dir;
    CGlobal::guard(0x40A, [&] {
        const auto& list = CUsePreferences::tempdir;
        dir = index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : list.at(0);
    });
    return dir;
}

void CPreferences::InitThreadLocale() {
    CGlobal::guard(0x409, [&] {
        const std::string ini = platform::paths::program_ini().string();
        const std::uint32_t system_locale = GetUserDefaultLangID();
        if (g_thread_locale == 0) g_thread_locale = system_locale;
        if (platform::profile::GetPrivateProfileInt("Zelfeed", "SetLanguageACP", 0, ini) != 0) {
            g_thread_locale = CUsePreferences::m_wLanguageID;
            SetRtlLocale(g_thread_locale);
        } else if (platform::profile::GetPrivateProfileInt("Zelfeed", "SetSystemACP", 0, ini) != 0 &&
                   system_locale != g_thread_locale) {
            g_thread_locale = system_locale;
            SetRtlLocale(g_thread_locale);
        }
    });
}

void CPreferences::SetRtlLocale(std::uint32_t lcid) {
    CGlobal::guard(0x40C, [&] {
        for (const SLanguage* l = CUsePreferences::_aLanguages; l->lid; ++l) {
            if (l->lid == (lcid & 0xFFFF) && l->uCodepage) {
                // Code-page locales (".936") do not exist on Linux; the request leaves the
                // process's UTF-8 locale in place.
                std::setlocale(LC_CTYPE, platform::text::format(".%u", l->uCodepage).c_str());
                break;
            }
        }
    });
}

} // namespace zelfeed
