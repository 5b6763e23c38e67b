#include "zelfeed/translation/LanguageTable.h"

#include <string>
#include <utility>

#include "platform/text/CodePages.h"
#include "platform/text/Text.h"

namespace zelfeed {

SLanguage language_table[41] = {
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
    {1052, "", 0, "sq_AL", 1250, "windows-1250"},
    {1053, "swedish", 0, "sv_SE", 1252, "windows-1252"},
    {1055, "turkish", 0, "tr_TR", 1254, "windows-1254"},
    {1058, "", 0, "ua_UA", 1251, "windows-1251"},
    {2052, "chs", 1, "zh_CN", 936, "gb2312"},
    {1028, "cht", 0, "zh_TW", 950, "big5"},
    {1066, "", 0, "vi_VN", 1258, "windows-1258"},
    {0, nullptr, 0, nullptr, 0, nullptr},
};

std::uint16_t GetUserDefaultLangID() {
    // The locale as the desktop's code page reads it, of the messages' category.
    const platform::text::LocaleName name = platform::text::locale_name({"LC_ALL", "LC_MESSAGES", "LANG"});
    if (name.language.size() < 2) return 1033; // C, POSIX, none
    // The whole name first ("zh_TW"), then the language alone ("de").
    const std::string locale = name.territory.empty() ? name.language : name.language + "_" + name.territory;
    for (const SLanguage* l = language_table; l->lid; ++l)
        if (platform::text::iequals(l->pszISOLocale, locale)) return l->lid;
    std::string lang = name.language;
    // Language codes that the table's file base names spell differently.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"cs", "cz"}, {"ja", "jp"}, {"uk", "ua"}, {"eu", "ba"}};
    for (const auto& [posix, table] : kAliases)
        if (lang == posix) lang = table;
    for (const SLanguage* l = language_table; l->lid; ++l)
        if (platform::text::iequals(std::string(l->pszISOLocale).substr(0, 2), lang)) return l->lid;
    return 1033;
}

} // namespace zelfeed
