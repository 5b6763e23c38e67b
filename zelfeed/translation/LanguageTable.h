#pragma once
// The languages the program knows: LANGID, locale, whether its library is present, file base name,
// code page and character set.
#include <cstdint>

#include "zelfeed_export.h"

namespace zelfeed {

// One entry of the language table.
struct SLanguage {
    std::uint16_t lid;          // LANGID; 0 ends the table
    const char* pszLocale;      // runtime locale name
    std::int32_t bSupported;    // available flag
    const char* pszISOLocale;   // file base name of the language library
    std::uint32_t uCodepage;    // ANSI code page
    const char* pszHtmlCharset; // character-set name
};

// The table, ended by an entry of LANGID 0.
extern SLanguage language_table[41];

// The user's default LANGID, from the process locale (LC_ALL, LC_MESSAGES, LANG); 1033 when the
// locale names no language of the table.
ZELFEED_EXPORT std::uint16_t GetUserDefaultLangID();

} // namespace zelfeed
