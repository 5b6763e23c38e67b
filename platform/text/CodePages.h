#pragma once
// The code pages text without a mark is read in, and the languages of desktops: one table of the
// pages (iconv's names, the detector's names, script, ISO-8859 part, the script's other legacy
// pages, the desktop languages Windows gives a page) and the desktop's language as the environment
// names it.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform::text {

// The scripts of code pages. Chinese and Taiwanese are GB18030's and Big5's Han characters.
enum class Script { unknown, latin, cyrillic, greek, hebrew, arabic, thai, japanese, chinese, taiwanese, korean };

// One code page of the table.
struct CodePage {
    // Windows' number of it; for a page of another maker (ISO-8859, KOI8, EUC-JP), the number of
    // the Windows page of the same script, whose languages it is read for.
    int number;
    const char* iconv;         // iconv's name of it
    std::string_view detected; // the charset detector's names of it, each between blanks
    Script script;
    bool windows;               // one of Windows' ANSI code pages
    bool single_byte;           // its characters are single bytes
    const char* iso;            // of a Windows page: its ISO-8859 part, read where it is not
    const char* with_c1;        // of an ISO-8859 part: the Windows page its text is read in where it
                                // holds bytes 0x80-0x9F (controls in ISO-8859, characters in Windows')
    std::string_view siblings;  // of a Windows page: the script's other legacy pages (iconv's names)
    std::string_view languages; // of a Windows page: the desktop languages Windows gives it
};

// The page of the table that iconv's name or one of the detector's names names (any case);
// nullptr for none.
ZMPLATFORM_EXPORT const CodePage* code_page_named(std::string_view name);
// The Windows page of the table of that number; nullptr for none.
ZMPLATFORM_EXPORT const CodePage* windows_code_page(int number);
// Whether a page's characters are Chinese, Japanese or Korean ones.
ZMPLATFORM_EXPORT bool is_cjk(Script script);

// A locale name as the environment gives it: language[_territory][.codeset][@modifier], the
// language lower case, the territory upper case, the modifier lower case.
struct LocaleName {
    std::string language, territory, modifier;
};
// The locale named by the first of `variables` set and not empty ("" for none of them).
ZMPLATFORM_EXPORT LocaleName locale_name(std::initializer_list<const char*> variables);

// A desktop language and the Windows page Windows gives it.
struct DesktopLanguage {
    std::string language; // as the locale names it ("pl", "zh")
    // ICU's name of the language written in the page's script ("pl_Latn", "zh_Hant"), whose
    // exemplar characters are its letters.
    std::string icu;
    const CodePage* page;
};
// The language of a locale name and its page; none for C, POSIX and languages Windows gives no
// ANSI code page (Kazakh, Hindi...), or a script the page does not write (`sd@devanagari`).
ZMPLATFORM_EXPORT std::optional<DesktopLanguage> language_of(const LocaleName& name);
// The desktop's language: the locale of text (the first of LC_ALL, LC_CTYPE and LANG set).
ZMPLATFORM_EXPORT std::optional<DesktopLanguage> desktop_language();
// The ANSI code page Windows gives the desktop's language (1252, 1250, 1251, 1253-1258, 874, 932,
// 936, 949, 950); 0 with no desktop language or one Windows gives none.
ZMPLATFORM_EXPORT int desktop_code_page();
// The ICU name of a language of the table written in a script ("sr" and Script::latin: "sr_Latn").
ZMPLATFORM_EXPORT std::string icu_language(std::string_view language, Script script);

} // namespace platform::text
