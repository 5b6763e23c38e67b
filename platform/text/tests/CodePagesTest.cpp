#include "platform/text/CodePages.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/common/TestSupport.h"

using namespace platform::text;

// The first of LC_ALL, LC_CTYPE and LANG that is set names the desktop's language, and its code
// page is the one Windows gives the language: Filipino, Hausa, Yoruba, Zulu and Xhosa Western,
// Albanian and Turkmen Central European, Yakut Cyrillic, Uyghur and Sindhi Arabic; Kazakh, Hindi and
// a language in a script of no code page (Sindhi in Devanagari, Serbian in Latin letters where it
// is Central European) none or the other.
TEST(CodePages, TheDesktopsCodePageIsTheOneWindowsGivesItsLanguage) {
    const std::pair<std::array<const char*, 3>, int> cases[] = {
        {{nullptr, nullptr, "pl_PL.UTF-8"}, 1250},
        {{"de_DE.UTF-8", "pl_PL", "ru_RU"}, 1252},
        {{"", "ru_RU.KOI8-R", "de_DE"}, 1251},
        {{nullptr, nullptr, "C.UTF-8"}, 0},
        {{nullptr, nullptr, nullptr}, 0},
        {{"POSIX", nullptr, "de_DE"}, 0},
        {{nullptr, nullptr, "zh_TW.UTF-8"}, 950},
        {{nullptr, nullptr, "zh_HK.UTF-8"}, 950},
        {{nullptr, nullptr, "zh_CN.GB18030"}, 936},
        {{nullptr, nullptr, "sr_RS@latin"}, 1250},
        {{nullptr, nullptr, "sr_RS.UTF-8"}, 1251},
        {{nullptr, nullptr, "uz_UZ@cyrillic"}, 1251},
        {{nullptr, nullptr, "lt_LT.UTF-8"}, 1257},
        {{nullptr, nullptr, "ja"}, 932},
        {{nullptr, nullptr, "fil_PH.UTF-8"}, 1252},
        {{nullptr, nullptr, "ha_NG.UTF-8"}, 1252},
        {{nullptr, nullptr, "yo_NG.UTF-8"}, 1252},
        {{nullptr, nullptr, "zu_ZA.UTF-8"}, 1252},
        {{nullptr, nullptr, "xh_ZA.UTF-8"}, 1252},
        {{nullptr, nullptr, "sq_AL.UTF-8"}, 1250},
        {{nullptr, nullptr, "tk_TM.UTF-8"}, 1250},
        {{nullptr, nullptr, "sah_RU.UTF-8"}, 1251},
        {{nullptr, nullptr, "ug_CN.UTF-8"}, 1256},
        {{nullptr, nullptr, "sd_IN.UTF-8"}, 1256},
        {{nullptr, nullptr, "sd_IN@devanagari"}, 0},
        {{nullptr, nullptr, "kk_KZ.UTF-8"}, 0},
        {{nullptr, nullptr, "hi_IN.UTF-8"}, 0},
        {{nullptr, nullptr, "ca_ES@valencia"}, 1252},
    };
    for (const auto& [names, page] : cases) {
        const testsupport::ScopedEnv all("LC_ALL", names[0]), ctype("LC_CTYPE", names[1]), lang("LANG", names[2]);
        EXPECT_EQ(desktop_code_page(), page)
            << (names[0] ? names[0] : "-") << " " << (names[1] ? names[1] : "-") << " " << (names[2] ? names[2] : "-");
    }
}
