#include "platform/text/CodePages.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/text/Text.h"

namespace platform::text {

namespace {

// Every page text without a mark is read in. A Windows page lists the languages Windows gives it
// (as locales name them: "lang", "lang_TERRITORY" or "lang@modifier", the longer forms first);
// the ISO-8859 parts, KOI8 and EUC-JP are read for the languages of the Windows page of their
// script. The detector names ISO-8859-1 for text that Windows-1252 reads alike, and TIS-620 and
// ISO-8859-11 for text of Windows' Thai page, which holds them. The DOS and Mac pages and the
// ISO-8859 parts it names that are not read are taken for the Windows page of their script and
// languages, which reads the text where it is words (a file in them is not).
constexpr CodePage kCodePages[] = {
    {1252, "WINDOWS-1252", " WINDOWS-1252 ISO-8859-1 ", Script::latin, true, true, "ISO-8859-15", nullptr, "",
     " af br ca co cy da de dsb en es eu fi fil fo fr fy ga gd gl gsw ha hsb id ig is it kl lb ms nb nl nn no nso oc "
     "pt quz rm rw se sv sw tn wa wo xh yo zu "},
    {1252, "ISO-8859-15", " ISO-8859-15 ", Script::latin, false, true, nullptr, nullptr, "", ""},
    {1250, "WINDOWS-1250", " WINDOWS-1250 MAC-CENTRALEUROPE IBM852 ISO-8859-16 ", Script::latin, true, true,
     "ISO-8859-2", nullptr, "", " sr@latin bs cs hr hu pl ro sk sl sq tk "},
    {1250, "ISO-8859-2", " ISO-8859-2 ", Script::latin, false, true, nullptr, "WINDOWS-1250", "", ""},
    {1251, "WINDOWS-1251", " WINDOWS-1251 MAC-CYRILLIC IBM855 IBM866 ", Script::cyrillic, true, true, "ISO-8859-5",
     nullptr, " KOI8-R KOI8-U ", " bs@cyrillic uz@cyrillic ba be bg ky mk mn ru sah sr tg tt uk "},
    {1251, "ISO-8859-5", " ISO-8859-5 ", Script::cyrillic, false, true, nullptr, nullptr, "", ""},
    {1251, "KOI8-R", " KOI8-R ", Script::cyrillic, false, true, nullptr, nullptr, "", ""},
    {1251, "KOI8-U", " KOI8-U ", Script::cyrillic, false, true, nullptr, nullptr, "", ""},
    {1253, "WINDOWS-1253", " WINDOWS-1253 ", Script::greek, true, true, "ISO-8859-7", nullptr, "", " el "},
    {1253, "ISO-8859-7", " ISO-8859-7 ", Script::greek, false, true, nullptr, "WINDOWS-1253", "", ""},
    {1254, "WINDOWS-1254", " WINDOWS-1254 ISO-8859-3 ", Script::latin, true, true, "ISO-8859-9", nullptr, "",
     " az tr uz "},
    {1254, "ISO-8859-9", " ISO-8859-9 ", Script::latin, false, true, nullptr, "WINDOWS-1254", "", ""},
    {1255, "WINDOWS-1255", " WINDOWS-1255 ", Script::hebrew, true, true, "ISO-8859-8", nullptr, "", " he iw yi "},
    {1255, "ISO-8859-8", " ISO-8859-8 ", Script::hebrew, false, true, nullptr, "WINDOWS-1255", "", ""},
    {1256, "WINDOWS-1256", " WINDOWS-1256 ", Script::arabic, true, true, "ISO-8859-6", nullptr, "",
     " ar fa ps sd ug ur "},
    {1256, "ISO-8859-6", " ISO-8859-6 ", Script::arabic, false, true, nullptr, nullptr, "", ""},
    {1257, "WINDOWS-1257", " WINDOWS-1257 ISO-8859-4 ", Script::latin, true, true, "ISO-8859-13", nullptr, "",
     " et lt lv "},
    {1257, "ISO-8859-13", " ISO-8859-13 ", Script::latin, false, true, nullptr, "WINDOWS-1257", "", ""},
    {1258, "WINDOWS-1258", " WINDOWS-1258 ", Script::latin, true, true, nullptr, nullptr, "", " vi "},
    {874, "CP874", " TIS-620 ISO-8859-11 ", Script::thai, true, true, nullptr, nullptr, "", " th "},
    {932, "CP932", " SHIFT_JIS ", Script::japanese, true, false, nullptr, nullptr, " EUC-JP ", " ja "},
    {932, "EUC-JP", " EUC-JP ", Script::japanese, false, false, nullptr, nullptr, "", ""},
    {936, "GB18030", " GB18030 ", Script::chinese, true, false, nullptr, nullptr, "", " zh "},
    {949, "CP949", " UHC EUC-KR ", Script::korean, true, false, nullptr, nullptr, "", " ko "},
    {950, "CP950", " BIG5 ", Script::taiwanese, true, false, nullptr, nullptr, "", " zh_TW zh_HK zh_MO "},
};

// Modifiers that name the script a language is written in: a language whose script so named is
// not listed with a page has none.
constexpr std::string_view kScriptModifiers = " latin cyrillic devanagari arabic iqtelif ";

bool listed(std::string_view list, std::string_view word) {
    if (word.empty()) return false;
    for (std::size_t at = list.find(word); at != std::string_view::npos; at = list.find(word, at + 1))
        if (at > 0 && list[at - 1] == ' ' && at + word.size() < list.size() && list[at + word.size()] == ' ')
            return true;
    return false;
}

} // namespace

const CodePage* code_page_named(std::string_view name) {
    const std::string upper = to_upper(name);
    for (const CodePage& page : kCodePages)
        if (upper == page.iconv || listed(page.detected, upper)) return &page;
    return nullptr;
}

const CodePage* windows_code_page(int number) {
    for (const CodePage& page : kCodePages)
        if (page.windows && page.number == number) return &page;
    return nullptr;
}

bool is_cjk(Script script) {
    return script == Script::japanese || script == Script::chinese || script == Script::taiwanese ||
           script == Script::korean;
}

LocaleName locale_name(std::initializer_list<const char*> variables) {
    std::string_view name;
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    LocaleName out;
    out.language = to_lower(name.substr(0, name.find_first_of("_.@")));
    if (const std::size_t under = name.find('_'); under != std::string_view::npos && under < name.find_first_of(".@"))
        out.territory = to_upper(name.substr(under + 1, name.find_first_of(".@", under) - under - 1));
    if (const std::size_t at = name.find('@'); at != std::string_view::npos)
        out.modifier = to_lower(name.substr(at + 1));
    return out;
}

std::optional<DesktopLanguage> language_of(const LocaleName& name) {
    if (name.language.size() < 2) return std::nullopt; // C, POSIX, none
    // The language with its modifier, with its territory, alone.
    const std::string words[] = {name.language + "@" + name.modifier, name.language + "_" + name.territory,
                                 name.language};
    const CodePage* found = nullptr;
    for (const std::string& word : words) {
        for (const CodePage& page : kCodePages) {
            if (page.windows && listed(page.languages, word)) {
                found = &page;
                break;
            }
        }
        // A language written in another script than the ones listed has no page.
        if (found || (&word == &words[0] && listed(kScriptModifiers, name.modifier))) break;
    }
    if (!found) return std::nullopt;
    return DesktopLanguage{name.language, icu_language(name.language, found->script), found};
}

std::optional<DesktopLanguage> desktop_language() { return language_of(locale_name({"LC_ALL", "LC_CTYPE", "LANG"})); }

int desktop_code_page() {
    const std::optional<DesktopLanguage> desktop = desktop_language();
    return desktop ? desktop->page->number : 0;
}

std::string icu_language(std::string_view language, Script script) {
    struct Tag {
        Script script;
        const char* tag;
    };
    static constexpr Tag kTags[] = {
        {Script::latin, "_Latn"},   {Script::cyrillic, "_Cyrl"},  {Script::greek, "_Grek"},
        {Script::hebrew, "_Hebr"},  {Script::arabic, "_Arab"},    {Script::thai, "_Thai"},
        {Script::chinese, "_Hans"}, {Script::taiwanese, "_Hant"},
    };
    std::string name(language);
    const auto tag = std::find_if(std::begin(kTags), std::end(kTags), [&](const Tag& t) { return t.script == script; });
    if (tag != std::end(kTags)) name += tag->tag;
    return name;
}

} // namespace platform::text
