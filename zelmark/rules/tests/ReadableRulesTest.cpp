// The rule book's readable-text templates and Code 39 check characters.
#include <gtest/gtest.h>

#include "zelmark/rules/CCheckCharacters.h"
#include "zelmark/rules/CReadableTemplate.h"

namespace {

using zelmark::CCheckCharacters;
using zelmark::CReadableTemplate;
using Ending = CReadableTemplate::Ending;
using Encoding = CReadableTemplate::Encoding;

} // namespace

TEST(ReadableRules, TemplatesOfTheProgramAndOfTheJob) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* program; // stops after the text's last character
        const char* job;     // runs to the template's end
    };
    const Case cases[] = {
        {"1234", "?\?-?\?", "12-34", "12-34"},
        {"12", "?\?-?\?", "12", "12-"},
        {"123456", "?\?-?\?", "12-3456", "12-3456"},
        {"", "(?\?)", "()", "()"},
        {"12", "(?->?-]?-]?]-?000111222333", "(1->2", "(1->2-]-]]-000111222333"},
        {"AB", "", "AB", "AB"},
        {"\xE7\x94\xB2\xE4\xB9\x99", "?-?", "\xE7\x94\xB2-\xE4\xB9\x99", nullptr}, // 甲乙: whole characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CReadableTemplate::apply(c.text, c.pattern, Ending::after_text, Encoding::utf8), c.program)
            << c.text << " in " << c.pattern;
        if (c.job) {
            EXPECT_EQ(CReadableTemplate::apply(c.text, c.pattern, Ending::whole_template, Encoding::ansi), c.job)
                << c.text << " in " << c.pattern;
        }
    }
    // Code-page-936 text: a '?' takes both bytes of a double-byte character.
    EXPECT_EQ(CReadableTemplate::apply("\xBC\xD7\xD2\xD2"
                                       "9",
                                       "?-?-?", Ending::whole_template, Encoding::ansi),
              "\xBC\xD7-\xD2\xD2-9");
}

TEST(ReadableRules, Code39CheckCharacters) {
    EXPECT_EQ(CCheckCharacters::code39(""), '0');
    EXPECT_EQ(CCheckCharacters::code39("AB"), CCheckCharacters::code39_character(21));
    EXPECT_EQ(CCheckCharacters::code39("CODE39"), CCheckCharacters::code39_character((12 + 24 + 13 + 14 + 3 + 9) % 43));
    EXPECT_EQ(CCheckCharacters::code39("%%"), CCheckCharacters::code39_character(84 % 43));
    EXPECT_EQ(CCheckCharacters::code39("a*b\x80"), '0'); // no value: each counts 0
    // Full ASCII sums the values of each byte's one or two characters: "a" is "+A", "*" is "/J".
    EXPECT_EQ(CCheckCharacters::code39_full_ascii("a*"), CCheckCharacters::code39_character((41 + 10 + 40 + 19) % 43));
    EXPECT_EQ(CCheckCharacters::code39_full_ascii(std::string("A\0B", 3)), CCheckCharacters::code39("AB"));
    EXPECT_EQ(CCheckCharacters::code39_full_ascii("\x80\xFF"), '0');
    EXPECT_EQ(CCheckCharacters::code39_value('*'), -1);
    EXPECT_EQ(CCheckCharacters::code39_character(43), 0);
}
