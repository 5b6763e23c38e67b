/*
 * Tests how the program's language library is chosen and loaded, which folders the directory table
 * gives, how locale names map to language numbers, and the code pages of the language table. The
 * fixture's tests compile small resource modules into a temporary home, call LoadLangLib directly
 * or through SetLanguage, and then look at the library handle, English.lng and the recorded
 * messages. Language ID, library handle, language table and temporary folders are static and
 * outlive a test, so SetUp resets them and TearDown releases the library. The last two tests need
 * no fixture.
 */
#include "zelfeed/translation/CPreferences.h"
#include "zelfeed/translation/CUsePreferences.h"

#include "platform/errors/ErrorCode.h"
#include "platform/resources/ResourceCompiler.h"
#include "platform/text/CodePages.h"
#include "platform/text/Text.h"
#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using zelfeed::CPreferences;
using zelfeed::CUsePreferences;
namespace fs = std::filesystem;

namespace {

class CPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::write_file(home / "zelmark.ini", "[Main]\nLanguage=0\n");
        CUsePreferences::FreeLangDLL();
        CUsePreferences::m_wLanguageID = 0;
        // The table ends at the entry whose lid is 0. Marking just 1033 and 2052 as supported
        // makes a load of 1031 fail unless a test changes the flags first.
        for (auto* l = CUsePreferences::_aLanguages; l->lid; ++l) l->bSupported = l->lid == 1033 || l->lid == 2052;
        for (bool& b : CPreferences::m_abDefaultDirsCreated) b = false;
        CUsePreferences::tempdir.clear();
    }
    // The handle is static, so it has to be released here, while the temporary home that holds the
    // library file still exists.
    void TearDown() override { CUsePreferences::FreeLangDLL(); }

    // A language library: a resource module with a version resource and a "TEXT" resource 2000.
    void library(const fs::path& path, bool with_version = true, bool with_text = true) {
        std::string script;
        if (with_version)
            script += "1 VERSIONINFO\nFILEVERSION 1,0,0,1\nPRODUCTVERSION 1,0,0,1\nBEGIN\n BLOCK \"StringFileInfo\"\n "
                      "BEGIN\n END\nEND\n";
        if (with_text) script += "2000 TEXT \"text.lng\"\n";
        script += "STRINGTABLE\nBEGIN\n 5 \"from library\"\nEND\n";
        // The script names text.lng without a folder, so the file must be in home, the folder
        // passed to compile, before the compiler runs.
        testsupport::write_file(home / "text.lng", kText);
        platform::resources::ResourceCompiler rc;
        auto bytes = rc.compile(script, home.path());
        fs::create_directories(path.parent_path());
        // The bytes go through an iterator pair because a compiled module contains zero bytes, at
        // which a C string would end.
        testsupport::write_file(path, std::string(bytes.begin(), bytes.end()));
    }
    std::string dir() const { return home.path().string(); }

    static constexpr const char* kText = "[Language]\nLanguage=2052\n[00000]\nHello=\xE4\xBD\xA0\xE5\xA5\xBD\n";
    testsupport::TempHome home;
    testsupport::RecordingMessages rec;
};

} // namespace

// The library is in place on purpose: with language 0 from SetUp, the null handle then comes from
// the language choice and not from an absent file.
TEST_F(CPreferencesTest, LanguageZeroLoadsNothingButCreatesTheLangFolder) {
    library(home / "zh_CN.dll");
    CPreferences prefs;
    CUsePreferences use;
    prefs.SetLanguage(&use);
    EXPECT_TRUE(fs::is_directory(home / "lang"));
    EXPECT_FALSE(fs::exists(home / "English.lng"));
    EXPECT_EQ(CUsePreferences::_hLangDLL, nullptr);
    EXPECT_TRUE(rec.messages.empty());
}

// The steps build on one another. The checks that English.lng is absent mean something just until
// the first successful load writes it, so the refused cases have to come first.
TEST_F(CPreferencesTest, LoadingLanguageLibraries) {
    // English: the program's own texts.
    EXPECT_TRUE(CUsePreferences::LoadLangLib(dir(), dir(), 1033));
    EXPECT_FALSE(fs::exists(home / "English.lng"));
    // Chinese without its library.
    EXPECT_FALSE(CUsePreferences::LoadLangLib(dir(), dir(), 2052));
    EXPECT_FALSE(fs::exists(home / "English.lng"));
    // A library without a version resource is refused.
    library(home / "zh_CN.dll", false);
    EXPECT_FALSE(CUsePreferences::CheckLangDLLVersion((home / "zh_CN.dll").string()));
    EXPECT_FALSE(CUsePreferences::LoadLangLib(dir(), dir(), 2052));
    EXPECT_FALSE(fs::exists(home / "English.lng"));
    // With one: its "TEXT" resource 2000 becomes English.lng byte for byte.
    library(home / "zh_CN.dll");
    EXPECT_TRUE(CUsePreferences::CheckLangDLLVersion((home / "zh_CN.dll").string()));
    EXPECT_TRUE(CUsePreferences::LoadLangLib(dir(), dir(), 2052));
    EXPECT_EQ(testsupport::read_file(home / "English.lng"), kText);
    EXPECT_EQ(CUsePreferences::GetResString(5), "from library");
    // The string table holds ID 5 alone; an ID it lacks gives an empty text, not an error.
    EXPECT_EQ(CUsePreferences::GetResString(6), "");
    // A library without the text resource gives an empty file.
    library(home / "zh_CN.dll", true, false);
    // library() has replaced the file at the same path since the last load. The empty English.lng
    // shows that the new module was read and that the earlier text was not left behind.
    EXPECT_TRUE(CUsePreferences::LoadLangLib(dir(), dir(), 2052));
    EXPECT_EQ(testsupport::read_file(home / "English.lng"), "");
    // Not in the table, or not available.
    EXPECT_FALSE(CUsePreferences::LoadLangLib(dir(), dir(), 1031));
}

// Where file names are case-sensitive, ZH_CN.DLL differs from the zh_CN.dll of the other tests.
// The file is written before InitLanguages is given its folder.
TEST_F(CPreferencesTest, ListedLibraryWithAnUpperCaseNameIsLoaded) {
    library(home / "ZH_CN.DLL");
    CUsePreferences::InitLanguages(dir(), dir(), true);
    EXPECT_TRUE(CUsePreferences::LoadLangLib(dir(), dir(), 2052));
    EXPECT_NE(CUsePreferences::_hLangDLL, nullptr);
    EXPECT_EQ(testsupport::read_file(home / "English.lng"), kText);
}

TEST_F(CPreferencesTest, StartUpLoadsFromTheProgramFolderOnly) {
    library(home / "lang" / "de_DE.dll");
    CUsePreferences::InitLanguages((home / "lang").string(), (home / "lang").string(), true);
    // SetLanguage takes the language from this static ID, so the same two objects serve for both
    // halves of the test. German lies in lang alone and stays unloaded without a message; Chinese
    // lies in the program folder and loads.
    CUsePreferences::m_wLanguageID = 1031;
    CPreferences prefs;
    CUsePreferences use;
    prefs.SetLanguage(&use);
    EXPECT_EQ(CUsePreferences::_hLangDLL, nullptr);
    EXPECT_FALSE(fs::exists(home / "English.lng"));

    library(home / "zh_CN.dll");
    CUsePreferences::m_wLanguageID = 2052;
    prefs.SetLanguage(&use);
    EXPECT_NE(CUsePreferences::_hLangDLL, nullptr);
    EXPECT_EQ(testsupport::read_file(home / "English.lng"), kText);
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(CPreferencesTest, EnglishLngThatCannotBeCreatedShowsTheErrorBox) {
    library(home / "zh_CN.dll");
    // A directory occupies the file's name, so opening it for writing fails whatever the user's
    // rights are.
    fs::create_directory(home / "English.lng");
    EXPECT_THROW(CUsePreferences::LoadLangLib(dir(), dir(), 2052), platform::ErrorCode);
    CUsePreferences::m_wLanguageID = 2052;
    CPreferences prefs;
    CUsePreferences use;
    prefs.SetLanguage(&use); // start-up goes on
    // The direct LoadLangLib call above throws without a message, so the single box comes from
    // SetLanguage, which catches the error. ASSERT stops the test before messages[0] is read from
    // an empty list.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].caption, "internal error : 000");
    EXPECT_EQ(rec.messages[0].text, "the error code : 0X00000014");
}

TEST_F(CPreferencesTest, DirectoryTable) {
    CPreferences prefs;
    const std::string p = dir() + "/";
    struct Case {
        int kind;
        std::string folder;
    };
    // Some folders end in a slash and others, such as 7, 11 and 13, do not; callers that append a
    // file name depend on this. Kind 1 is empty here because SetUp cleared tempdir, and gives
    // "/t0" once the list is filled.
    for (const Case& c : {Case{0, p + "config/"}, Case{1, ""}, Case{2, ""}, Case{3, p + "logs/"}, Case{4, p + "lang/"},
                          Case{5, p + "lang/"}, Case{6, p + "webserver/"}, Case{7, p + "skins"}, Case{8, p},
                          Case{11, p + "skins"}, Case{12, p}, Case{13, p + "update"}})
        EXPECT_EQ(prefs.GetDirectory(c.kind), c.folder) << c.kind;
    EXPECT_EQ(CPreferences::m_nCurrentUserDirMode, 2);
    EXPECT_EQ(prefs.GetDefaultDirectory(1), p + "Temp");
    EXPECT_FALSE(fs::exists(home / "update"));
    // Asking for folder 13 in the loop did not create it; the second argument does, and sets its
    // flag. The flags are static, so SetUp clears them for the next home.
    prefs.GetDirectory(13, true);
    EXPECT_TRUE(fs::is_directory(home / "update"));
    EXPECT_TRUE(CPreferences::m_abDefaultDirsCreated[13]);

    // Temporary folders: the first for an index outside the list; an empty list is reported.
    EXPECT_EQ(prefs.GetTempDir(0), "");
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, "the error code : 0000040a");
    CUsePreferences::tempdir = {"/t0", "/t1"};
    EXPECT_EQ(prefs.GetTempDir(1), "/t1");
    // With two entries, index 7 is out of range and falls back to entry 0.
    EXPECT_EQ(prefs.GetTempDir(7), "/t0");
    EXPECT_EQ(prefs.GetDirectory(1), "/t0");
    EXPECT_EQ(prefs.GetWindowsVersion(), 0);
}

TEST(GetUserDefaultLangID, LocaleNamesGiveTheirLanguage) {
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The value is copied before unsetenv, which may invalidate the pointer from getenv. All
        // three variables are cleared because LC_ALL and LC_MESSAGES take precedence over LANG,
        // the one the cases set.
        saved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
        ::unsetenv(var);
    }
    struct Case {
        const char* locale;
        std::uint16_t lang;
    };
    // Chinese depends on the territory (CN 2052, TW 1028), while Austrian German gives plain
    // German, 1031. Names without a match, among them "C" and sr_RS@latin, fall back to 1033.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", 2052}, Case{"zh_TW.UTF-8", 1028}, Case{"de_AT.UTF-8", 1031}, Case{"ja_JP.UTF-8", 1041},
          Case{"cs_CZ.UTF-8", 1029}, Case{"uk_UA.UTF-8", 1058}, Case{"eu_ES.UTF-8", 1069}, Case{"sq_AL.UTF-8", 1052},
          Case{"sr_RS@latin", 1033}, Case{"C.UTF-8", 1033}, Case{"xx_YY", 1033}}) {
        ::setenv("LANG", c.locale, 1);
        EXPECT_EQ(zelfeed::GetUserDefaultLangID(), c.lang) << c.locale;
    }
    // An unset variable and an empty one are restored as different things. The loop above uses
    // EXPECT, so a failed case still reaches this point.
    for (const auto& [var, value] : saved) {
        if (value) ::setenv(var, value->c_str(), 1);
        else ::unsetenv(var);
    }
}

// The code page of each language of the table is the one Windows gives it, as the desktop's code
// page reads text files on a desktop of that language (Albanian: Central European).
TEST(LanguageTable, ItsCodePagesAreTheDesktopsCodePages) {
    static const std::pair<const char*, const char*> kSpelled[] = {
        {"cz", "cs"}, {"jp", "ja"}, {"ua", "uk"}, {"ba", "eu"}};
    for (const zelfeed::SLanguage* l = CUsePreferences::_aLanguages; l->lid; ++l) {
        const std::string file = l->pszISOLocale;
        // Takes pszISOLocale as two letters, a separator and two letters: "zh_CN" gives "zh" and
        // "CN". The table's own spellings, such as "jp", are then replaced by the ISO language
        // code that language_of is asked for.
        platform::text::LocaleName name{file.substr(0, 2), file.substr(3, 2), ""};
        for (const auto& [spelled, language] : kSpelled)
            if (name.language == spelled) name.language = language;
        const std::optional<platform::text::DesktopLanguage> desktop = platform::text::language_of(name);
        if (!desktop) continue; // Maltese: Windows gives it none
        EXPECT_EQ(l->uCodepage, static_cast<std::uint32_t>(desktop->page->number)) << file;
        // Below 1250, as with 936, the number alone is compared; from 1250 up the HTML charset
        // must also equal the iconv name, ignoring case.
        if (l->uCodepage >= 1250) {
            EXPECT_TRUE(platform::text::iequals(l->pszHtmlCharset, desktop->page->iconv)) << file;
        }
    }
}
