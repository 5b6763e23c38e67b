/*
 * Pins how CIniFile creates, reads, edits and empties an INI file on disk, with a temporary
 * directory for each test. The tests call open first, then edit through the object, and compare
 * either the bytes of the file, CRLF included, or the values and counts handed back.
 */
#include "zelmark/model/CIniFile.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::read_file;
using testsupport::write_file;
using zelmark::CIniFile;

TEST(CIniFile, OpenCreatesAnEmptyFileAndEnsuresThePrompt) {
    testsupport::TempDir dir;
    CIniFile ini;
    // The directory "no" does not exist: open creates a missing file but not a missing parent
    // directory.
    EXPECT_EQ(ini.open((dir / "no" / "Tesmiro.ini").string()), 0);
    ASSERT_EQ(ini.open((dir / "Tesmiro.ini").string()), 1);
    EXPECT_EQ(read_file(dir / "Tesmiro.ini"), "");
    ini.ensure_prompt_section("prompt");
    EXPECT_EQ(read_file(dir / "Tesmiro.ini"), "[prompt]\r\nIsPrompt=true");
    std::string v;
    // Both names differ in case from what was written, so the lookup must ignore case; 0 is the
    // success result here.
    EXPECT_EQ(ini.read_value("Prompt", "isprompt", v), 0);
    EXPECT_EQ(v, "true");
    // Opening an existing file keeps it.
    CIniFile again;
    ASSERT_EQ(again.open((dir / "Tesmiro.ini").string()), 1);
    EXPECT_EQ(read_file(dir / "Tesmiro.ini"), "[prompt]\r\nIsPrompt=true");
}

TEST(CIniFile, EnsurePromptKeepsTheFilesOtherSections) {
    testsupport::TempDir dir;
    struct Case {
        std::string before, after;
    } cases[] = {
        // keys under [prompt]: unchanged
        {"[Main]\r\nA=1\r\n[prompt]\r\nIsPrompt=false\r\n", "[Main]\r\nA=1\r\n[prompt]\r\nIsPrompt=false\r\n"},
        // other sections, no [prompt]: they survive and the section is added
        {"[Main]\r\nA=1\r\n[Other]\r\nB=2\r\n", "[Main]\r\nA=1\r\n[Other]\r\nB=2\r\n[prompt]\r\nIsPrompt=true\r\n"},
        // an empty [prompt] section gets the key
        {"[prompt]\r\n[Main]\r\nA=1\r\n", "[prompt]\r\nIsPrompt=true\r\n[Main]\r\nA=1\r\n"},
        // other text without sections stays in front
        {"just text", "just text\r\n[prompt]\r\nIsPrompt=true"},
    };
    for (const auto& c : cases) {
        write_file(dir / "t.ini", c.before);
        CIniFile ini;
        ASSERT_EQ(ini.open((dir / "t.ini").string()), 1);
        ini.ensure_prompt_section("prompt");
        EXPECT_EQ(read_file(dir / "t.ini"), c.after) << c.before;
    }
}

TEST(CIniFile, KeysAndSections) {
    testsupport::TempDir dir;
    CIniFile ini;
    ASSERT_EQ(ini.open((dir / "t.ini").string()), 1);
    EXPECT_TRUE(ini.write_value("one", "a", "1"));
    EXPECT_TRUE(ini.write_value("one", "b", "x=y"));
    EXPECT_TRUE(ini.write_value("two", "c", std::string(300, 'z')));
    // A missing key must clear the output string, which the old content makes visible.
    std::string v = "stale";
    ini.read_value("one", "missing", v);
    EXPECT_EQ(v, "");
    ini.read_value("two", "c", v);
    // Reading stops at 259 characters: of the 300 written, 41 are cut off without an error from
    // the call.
    EXPECT_EQ(v, std::string(259, 'z'));
    std::vector<std::string> names, keys, values;
    EXPECT_EQ(ini.get_section_names(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ini.get_section("ONE", keys, values), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    // The value keeps its own "=", so a line is split at the first one only.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "x=y"}));
    EXPECT_TRUE(ini.delete_key("one", "a"));
    EXPECT_EQ(ini.get_section("one", keys, values), 1);
    EXPECT_TRUE(ini.delete_section("one"));
    EXPECT_EQ(ini.get_section_names(names), 1);
    ini.delete_all_sections();
    EXPECT_EQ(ini.get_section_names(names), 0);
    // Removing the last section leaves an existing file of zero bytes.
    EXPECT_EQ(read_file(dir / "t.ini"), "");
}
