#include "zelfeed/translation/CUsePreferences.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/ResourceBytes.h"
#include "platform/resources/ResourceModule.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CGlobal.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelfeed {

namespace res = platform::resources;

std::uint16_t CUsePreferences::m_wLanguageID = 0;
platform::resources::ResourceModule* CUsePreferences::_hLangDLL = nullptr;
std::string CUsePreferences::m_strIncomingDir;
std::vector<std::string> CUsePreferences::tempdir;
bool CUsePreferences::m_bLanguagesListed = false;

SLanguage CUsePreferences::_aLanguages[41] = {
    {14337, "", 0, "ar_AE", 1256, "windows-1256"},
    {1069, "", 0, "ba_BA", 1252, "windows-1252"},
    {1026, "hun", 0, "bg_BG", 1251, "windows-1251"},
    {1027, "", 0, "ca_ES", 1252, "windows-1252"},
    {1029, "czech", 0, "cz_CZ", 1250, "windows-1250"},
    {1030, "danish", 0, "da_DK", 1252, "windows-1252"},
    {1031, "german", 0, "de_DE", 1252, "windows-1252"},
    {1032, "greek", 0, "el_GR", 1253, "windows-1253"},
    {1033, "english", 1, "en_US", 1252, "windows-1252"},
    {1034, "spanish", 0, "es_ES_T", 1252, "windows-1252"},
    {2305, "spanish", 0, "es_AS", 1252, "windows-1252"},
    {1061, "", 0, "et_EE", 1257, "windows-1257"},
    {1035, "finnish", 0, "fi_FI", 1252, "windows-1252"},
    {1036, "french", 0, "fr_FR", 1252, "windows-1252"},
    {2304, "french", 0, "fr_BR", 1252, "windows-1252"},
    {1110, "", 0, "gl_ES", 1252, "windows-1252"},
    {1037, "", 0, "he_IL", 1255, "windows-1255"},
    {1038, "hungarian", 0, "hu_HU", 1250, "windows-1250"},
    {1040, "italian", 0, "it_IT", 1252, "windows-1252"},
    {1041, "japanese", 0, "jp_JP", 932, "shift_jis"},
    {1042, "korean", 0, "ko_KR", 949, "euc-kr"},
    {1063, "", 0, "lt_LT", 1257, "windows-1257"},
    {1062, "", 0, "lv_LV", 1257, "windows-1257"},
    {1082, "mt", 0, "mt_MT", 1254, "windows-1254"},
    {1044, "nor", 0, "nb_NO", 1252, "windows-1252"},
    {2068, "non", 0, "nn_NO", 1252, "windows-1252"},
    {1043, "dutch", 0, "nl_NL", 1252, "windows-1252"},
    {1045, "polish", 0, "pl_PL", 1250, "windows-1250"},
    {1046, "ptb", 0, "pt_BR", 1252, "windows-1252"},
    {2070, "ptg", 0, "pt_PT", 1252, "windows-1252"},
    {1048, "", 0, "ro_RO", 1250, "windows-1250"},
    {1049, "russian", 0, "ru_RU", 1251, "windows-1251"},
    {1060, "slovak", 0, "sl_SI", 1250, "windows-1250"},
    {1052, "", 0, "sq_AL", 1252, "windows-1252"},
    {1053, "swedish", 0, "sv_SE", 1252, "windows-1252"},
    {1055, "turkish", 0, "tr_TR", 1254, "windows-1254"},
    {1058, "", 0, "ua_UA", 1251, "windows-1251"},
    {2052, "chs", 1, "zh_CN", 936, "gb2312"},
    {1028, "cht", 0, "zh_TW", 950, "big5"},
    {1066, "", 0, "vi_VN", 1258, "windows-1258"},
    {0, nullptr, 0, nullptr, 0, nullptr},
};

std::uint16_t GetUserDefaultLangID() {
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return 1033;
    // The whole name first ("zh_TW"), then the language alone ("de").
    for (const SLanguage* l = CUsePreferences::_aLanguages; l->lid; ++l)
        if (platform::text::iequals(l->pszISOLocale, locale)) return l->lid;
    std::string lang = locale.substr(0, locale.find('_'));
    // Language codes that the table's file base names spell differently.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"cs", "cz"}, {"ja", "jp"}, {"uk", "ua"}, {"eu", "ba"}};
    for (const auto& [posix, table] : kAliases)
        if (platform::text::iequals(lang, posix)) lang = table;
    for (const SLanguage* l = CUsePreferences::_aLanguages; l->lid; ++l)
        if (platform::text::iequals(std::string(l->pszISOLocale).substr(0, 2), lang)) return l->lid;
    return 1033;
}

namespace {

// The library `base` + ".dll" in `folder`; a file whose name differs only in case (the listed
// "ZH_CN.DLL") is the same library, as on the system the program comes from.
std::string library_path(const std::string& folder, const std::string& base) {
    const std::string name = base + ".dll";
    std::string exact = folder + "/" + name;
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && platform::text::iequals(e.path().filename().string(), name))
            return e.path().string();
    }
    return exact;
}

} // namespace

CUsePreferences::~CUsePreferences() { FreeLangDLL(); }

void CUsePreferences::InitLanguages(const std::string& a, const std::string& b, bool relist) {
    if (m_bLanguagesListed && !relist) return;
    m_bLanguagesListed = true;
    auto list = [](const std::string& folder) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            if (!e.is_regular_file(ec)) continue;
            if (!platform::text::iequals(e.path().extension().string(), ".dll")) continue;
            const std::string base = e.path().stem().string();
            for (SLanguage* l = _aLanguages; l->lid; ++l) {
                if (platform::text::iequals(l->pszISOLocale, base)) {
                    l->bSupported = 1;
                    break;
                }
            }
        }
    };
    list(a);
    if (!platform::text::iequals(a, b)) list(b);
}

bool CUsePreferences::CheckLangDLLVersion(const std::string& path) {
    auto m = res::ResourceModule::load_file(path);
    if (!m) return false;
    for (const res::ResId& name : m->names(res::RT_VERSION)) {
        auto data = m->find(res::RT_VERSION, name);
        res::ByteReader r(*data);
        std::uint16_t length = r.u16(), value_length = r.u16();
        r.u16();
        std::string key = r.sz();
        r.align(4);
        std::uint32_t signature = r.u32();
        if (!r.failed && length <= data->size() && key == "VS_VERSION_INFO" && value_length > 0 &&
            signature == 0xFEEF04BDu)
            return true;
    }
    return false;
}

void CUsePreferences::FreeLangDLL() {
    delete _hLangDLL;
    _hLangDLL = nullptr;
}

bool CUsePreferences::LoadLangLib(const std::string& a, const std::string& b, std::uint16_t lang) {
    bool result = false;
    const SLanguage* entry = nullptr;
    for (const SLanguage* l = _aLanguages; l->lid; ++l) {
        if (l->bSupported && l->lid == lang) {
            entry = l;
            break;
        }
    }
    if (entry) {
        FreeLangDLL();
        if (lang == 1033) {
            result = true; // the program's own texts
        } else {
            auto try_load = [&](const std::string& folder) {
                const std::string path = library_path(folder, entry->pszISOLocale);
                if (!CheckLangDLLVersion(path)) return;
                if (auto m = res::ResourceModule::load_file(path)) {
                    FreeLangDLL();
                    _hLangDLL = m.release();
                }
            };
            try_load(a);
            if (!platform::text::iequals(a, b)) try_load(b);
            result = _hLangDLL != nullptr;
        }
    }
    if (_hLangDLL) {
        const std::string target = CGlobal::get_program_folder() + "/English.lng";
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) platform::throw_code(0xE1000014u);
        if (auto text = _hLangDLL->find("TEXT", 2000))
            out.write(reinterpret_cast<const char*>(text->data()), std::streamsize(text->size()));
        out.close();
        if (!out) platform::throw_code(0xE1000014u);
    }
    return result;
}

std::string CUsePreferences::GetResString(std::uint32_t id) {
    if (_hLangDLL) {
        if (auto s = _hLangDLL->load_string(id)) return *s;
    }
    if (const res::ResourceModule* m = CLanguage::GetModule()) {
        if (auto s = m->load_string(id)) return *s;
    }
    return {};
}

std::string CUsePreferences::GetResString(std::uint32_t id, std::uint16_t) { return GetResString(id); }

std::uint16_t CUsePreferences::DetectWinVersion() { return 0; }

} // namespace zelfeed
