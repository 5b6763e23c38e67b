#include "zelfeed/translation/CLanguage.h"

#include <cstring>

namespace zelfeed {

std::uint32_t CLanguage::M_IDM_View_Default = 0;
std::uint32_t CLanguage::m_uLang = CLanguage::M_IDM_View_Default;
std::uint32_t CLanguage::m_uMax = CLanguage::M_IDM_View_Default;
QFont* CLanguage::m_hFont = nullptr;
char CLanguage::m_tzFileName[260] = {};
char CLanguage::m_tzText[1024] = {};
const platform::resources::ResourceModule* CLanguage::m_hInstance = nullptr;

std::uint16_t CLanguage::Initialize(const platform::resources::ResourceModule* module, std::uint32_t first_id) {
    M_IDM_View_Default = m_uLang = m_uMax = first_id;
    m_hInstance = module;
    return 0;
}

std::uint32_t CLanguage::List(QWidget*) { return m_uLang; }
void CLanguage::Set(QWidget*, std::uint32_t) {}
const char* CLanguage::GetDescription(QWidget*, std::uint32_t) { m_tzText[0] = 0; return m_tzText; }
const char* CLanguage::TranslateText(const char*, const char* def) { return def; }
const char* CLanguage::TranslateTextEx(const char*, const char* def) { return def; }
const char* CLanguage::TranslateString(std::uint32_t) { return nullptr; }
void CLanguage::TranslateMenu(QWidget*, std::uint32_t) {}
void CLanguage::TranslateMenu(QWidget*, const char*) {}
void CLanguage::TranslateDialog(QWidget*, std::uint32_t) {}
void CLanguage::TranslateDialog(QWidget*, const char*) {}
std::string CLanguage::TranslateTab_s(std::string_view text) { return std::string(text); }
void CLanguage::TranslateTab(char*, std::size_t) {}
int CLanguage::Translatecolordialog(QWidget*, long) { return 1; }
void CLanguage::TranslateTiTle(const char*, QPaintDevice*) {}
int CLanguage::Get_tzFileName(int index) { return index >= 0 && index < 260 ? int(static_cast<signed char>(m_tzFileName[index])) : 0; }
int CLanguage::Get_tzText(int index) { return index >= 0 && index < 1024 ? int(static_cast<signed char>(m_tzText[index])) : 0; }
void CLanguage::Destroy() {}
std::string CLanguage::TranslateText_s(std::string_view, std::string_view def) { return std::string(def); }
std::string CLanguage::TranslateTextEx_s(std::string_view, std::string_view def) { return std::string(def); }
std::optional<std::string> CLanguage::TranslateString_s(std::uint32_t) { return std::nullopt; }
std::string CLanguage::GetDescription_s(QWidget*, std::uint32_t) { return {}; }

} // namespace zelfeed
