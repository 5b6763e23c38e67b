#include "zelfeed/translation/CUsePreferences.h"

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

SLanguage (&CUsePreferences::_aLanguages)[41] = language_table;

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
