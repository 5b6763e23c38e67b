#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::profile;
using testsupport::read_file;
using testsupport::write_file;

namespace {
const char* kFixture = "; comment line\r\n"
                       "[Main]\r\n"
                       "Language = 2052 \r\n"
                       "Empty=\r\n"
                       "  Spaced Key\t=\t a value with = sign \r\n"
                       "NoEquals\r\n"
                       "Quoted=\" padded \"\r\n"
                       "Single='x'\r\n"
                       "Unpaired=\"x'\r\n"
                       ";Hidden=1\r\n"
                       "language=second\r\n"

                       "\r\n"
                       "[ Other ]\r\n"
                       "Language=1033\r\n"
                       "[main]\r\n"
                       "Late=1\r\n";
}

TEST(Profile, ReadsWithWindowsRules) {
    testsupport::TempDir dir;
    const std::string ini = (dir / "a.ini").string();
    write_file(ini, kFixture);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"MAIN", "LANGUAGE", "2052"},                  // names compare case-insensitively, first wins
        {"main", "spaced key", "a value with = sign"}, // value after the first "=", trimmed
        {"Main", "Empty", "dflt"},                     // empty counts as absent
        {"Main", "NoEquals", "dflt"},
        {"Main", ";Hidden", "dflt"},   // comments are not keys
        {"Main", "Late", "dflt"},      // a repeated section is not searched
        {"other", "Language", "1033"}, // section name trimmed
        {"Missing", "Language", "dflt"},
        {"Main", "Missing", "dflt"},
        {"Main", "Quoted", " padded "}, // enclosing quotation marks are discarded
        {"Main", "Single", "x"},
        {"Main", "Unpaired", "\"x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", ini), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString("Main", "Language", "x", (dir / "none.ini").string()), "x");
    EXPECT_EQ(GetPrivateProfileInt("Main", "Language", 7, ini), 2052);
    EXPECT_EQ(GetPrivateProfileInt("Main", "Empty", 7, ini), 7);
    EXPECT_EQ(GetPrivateProfileInt("Main", "spaced key", 7, ini), 0);
    EXPECT_EQ(GetPrivateProfileSectionNames(ini), (std::vector<std::string>{"Main", "Other", "main"}));
    EXPECT_EQ(GetPrivateProfileKeys("MAIN", ini),
              (std::vector<std::string>{"Language", "Empty", "Spaced Key", "NoEquals", "Quoted", "Single", "Unpaired",
                                        "language"}));
    using KV = std::pair<std::string, std::string>;
    EXPECT_EQ(GetPrivateProfileSection("Other", ini), (std::vector<KV>{{"Language", "1033"}}));
}

TEST(Profile, LongValuesAreCutAndOldFilesConvert) {
    testsupport::TempDir dir;
    const std::string ini = (dir / "a.ini").string();
    // 1,022 ASCII bytes then a three-byte character: the cut keeps whole characters only.
    const std::string value = std::string(1022, 'v') + "\xE4\xB8\xAD" + "tail";
    write_file(ini, "[s]\nk=" + value + "\n");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", ini), std::string(1022, 'v'));
    // A file from the Windows program in GB18030.
    write_file(ini, "[\xD6\xD0]\r\nk=\xCE\xC4\r\n");
    EXPECT_EQ(GetPrivateProfileString("\xE4\xB8\xAD", "k", "", ini), "\xE6\x96\x87");
    // A UTF-8 byte-order mark is not part of the first section name.
    write_file(ini, "\xEF\xBB\xBF[s]\nk=1\n");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", ini), "1");
    ASSERT_TRUE(WritePrivateProfileString("s", std::string("j"), std::string("2"), ini));
    EXPECT_EQ(read_file(ini), "\xEF\xBB\xBF[s]\nk=1\nj=2\n");
}

TEST(Profile, WritesChangeOnlyWhatTheyMust) {
    testsupport::TempDir dir;
    const std::string ini = (dir / "a.ini").string();
    write_file(ini, kFixture);
    using S = std::optional<std::string>;
    struct Step {
        const char* section;
        S key, value;
        std::string expect_replaced, expect_with;
    } steps[] = {
        // replace keeps the key as written
        {"MAIN", S("LANGUAGE"), S("0"), "Language = 2052 \r\n", "Language=0\r\n"},
        // a new key goes after the section's last entry, before the blank line
        {"main", S("New"), S("v"), "language=second\r\n\r\n", "language=second\r\nNew=v\r\n\r\n"},
        // delete key
        {"Main", S("empty"), std::nullopt, "Empty=\r\n", ""},
        // delete section with all its lines
        {"OTHER", std::nullopt, std::nullopt, "[ Other ]\r\nLanguage=1033\r\n", ""},
    };
    std::string expect = kFixture;
    for (const auto& s : steps) {
        ASSERT_TRUE(WritePrivateProfileString(s.section, s.key, s.value, ini));
        const auto at = expect.find(s.expect_replaced);
        ASSERT_NE(at, std::string::npos);
        expect.replace(at, s.expect_replaced.size(), s.expect_with);
        EXPECT_EQ(read_file(ini), expect);
    }
    // Deleting what is not there changes nothing.
    EXPECT_TRUE(WritePrivateProfileString("nope", std::nullopt, std::nullopt, ini));
    EXPECT_TRUE(WritePrivateProfileString("Main", S("nope"), std::nullopt, ini));
    EXPECT_EQ(read_file(ini), expect);
    // A new section is appended.
    ASSERT_TRUE(WritePrivateProfileString("Added", S("k"), S("1"), ini));
    EXPECT_EQ(read_file(ini), expect + "[Added]\r\nk=1\r\n");
}

TEST(Profile, NewFilesAndFailures) {
    testsupport::TempDir dir;
    const std::string ini = (dir / "new.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("prompt", std::string("IsPrompt"), std::string("true"), ini));
    EXPECT_EQ(read_file(ini), "[prompt]\r\nIsPrompt=true");
    ASSERT_TRUE(WritePrivateProfileString("prompt", std::string("b"), std::string("2"), ini));
    EXPECT_EQ(read_file(ini), "[prompt]\r\nIsPrompt=true\r\nb=2");
    // The file keeps its mode across the rewrite.
    ::chmod(ini.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("prompt", std::string("b"), std::string("3"), ini));
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(
        WritePrivateProfileString("s", std::string("k"), std::string("v"), (dir / "no" / "such" / "dir.ini").string()));
    // A pipe reads as no file, without waiting for a writer.
    testsupport::UnwrittenPipe pipe(dir / "pipe.ini");
    EXPECT_EQ(GetPrivateProfileString("prompt", "IsPrompt", "none", pipe.str()), "none");
    EXPECT_FALSE(pipe.waited());
}
