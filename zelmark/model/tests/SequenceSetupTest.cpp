/*
 * Checks counting on label texts: the trailing characters that belong to the chosen alphabet form
 * the counted run, and whatever stands before them is kept as a prefix. next_value is tried
 * against a table of single results, against a slow reference that repeats step_char, and with the
 * largest possible step. Comparison relies on the working alphabet, so select_alphabet has to run
 * first. The archive test covers the stored settings, including that working state.
 */
#include "zelmark/model/CSequenceSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "zelmark/rules/Utf32.h"

using zelmark::CSequenceSetup;

namespace {

// One row holds the settings, the text before and the expected text after. Rows are filled by
// position, so changing the order of the int fields would silently alter their meaning.
struct StepCase {
    const char* name;
    int type;
    int direction;
    int step;
    int preserve;
    int rollover;
    const char* limit;
    const char* reset;
    const char* custom;
    const char* in;
    const char* out;
};

// Letters have no zero, so "Z" grows to "AA", while "999" grows to "1000". Keeping the length cuts
// that to "000" and pads a place lost in counting down, so "000" gives "099". In the automatic
// alphabet each place stays with its kind, "Z9" giving "AA0". Rollover acts when the new value
// reaches the limit, so "099" with limit 100 becomes the reset value, and "A099" keeps its prefix.
const StepCase kSteps[] = {
    {"numeric carry inside prefix", 1, 0, 1, 0, 0, "10000000", "1", "", "A0099", "A0100"},
    {"numeric grows a place", 1, 0, 1, 0, 0, "10000000", "1", "", "999", "1000"},
    {"numeric keeps length", 1, 0, 1, 1, 0, "10000000", "1", "", "999", "000"},
    {"numeric decrement keeps zero", 1, 1, 1, 0, 0, "10000000", "1", "", "100", "099"},
    {"numeric single zero stays", 1, 1, 1, 0, 0, "10000000", "1", "", "0", "0"},
    {"numeric underflow drops a place", 1, 1, 1, 0, 0, "10000000", "1", "", "000", "99"},
    {"numeric underflow kept length", 1, 1, 1, 1, 0, "10000000", "1", "", "000", "099"},
    {"alpha wrap", 2, 0, 1, 0, 0, "10000000", "1", "", "Z", "AA"},
    {"alpha carry", 2, 0, 1, 0, 0, "10000000", "1", "", "AZ", "BA"},
    {"alpha decrement of A stays", 2, 1, 1, 0, 0, "10000000", "1", "", "A", "A"},
    {"alpha borrow drops a place", 2, 1, 1, 0, 0, "10000000", "1", "", "AA", "Z"},
    {"auto digit into letter", 0, 0, 1, 0, 0, "10000000", "1", "", "A9", "B0"},
    {"auto grows a letter place", 0, 0, 1, 0, 0, "10000000", "1", "", "Z9", "AA0"},
    {"auto decrement of zeros", 0, 1, 1, 0, 0, "10000000", "1", "", "000", "0"},
    {"auto decrement of an empty text", 0, 1, 1, 0, 0, "10000000", "1", "", "", "0"},
    {"auto lower case ends the run", 0, 0, 1, 0, 0, "10000000", "1", "", "abc12", "abc13"},
    {"hexadecimal", 4, 0, 1, 0, 0, "10000000", "1", "", "0F", "10"},
    {"no I and O skips I", 5, 0, 1, 0, 0, "10000000", "1", "", "H", "J"},
    {"no I and O skips O", 5, 0, 1, 0, 0, "10000000", "1", "", "N", "P"},
    {"custom wrap", 6, 0, 1, 0, 0, "10000000", "1", "ACGT", "T", "AA"},
    {"custom carry", 6, 0, 1, 0, 0, "10000000", "1", "ACGT", "GT", "TA"},
    {"custom empty alphabet", 6, 0, 1, 0, 0, "10000000", "1", "", "123", "123"},
    {"custom one zero character", 6, 0, 1, 0, 0, "10000000", "1", "0", "0", "00"},
    {"custom one letter", 6, 0, 1, 0, 0, "10000000", "1", "X", "XX", "XXX"},
    {"custom multibyte characters", 6, 0, 1, 0, 0, "10000000", "1", "甲乙丙", "甲丙", "乙甲"},
    {"custom multibyte overflow", 6, 0, 1, 0, 0, "10000000", "1", "甲乙丙", "丙", "甲甲"},
    {"numeric foreign last character", 1, 0, 1, 0, 0, "10000000", "1", "", "12-X", "12-X"},
    {"alpha foreign last character", 2, 0, 1, 0, 0, "10000000", "1", "", "12ab", "12ab"},
    {"rollover at default limit", 1, 0, 1, 0, 1, "10000000", "1", "", "9999999", "1"},
    {"rollover at limit 100", 1, 0, 1, 0, 1, "100", "1", "", "099", "1"},
    {"rollover kept length", 1, 0, 1, 1, 1, "100", "1", "", "099", "001"},
    {"below the limit", 1, 0, 1, 0, 1, "100", "1", "", "098", "099"},
    {"rollover to the reset value", 1, 0, 1, 0, 1, "100", "20", "", "A099", "A20"},
    {"no rollover past the limit", 1, 0, 1, 0, 0, "100", "20", "", "099", "100"},
    {"step 5", 1, 0, 5, 0, 0, "10000000", "1", "", "10", "15"},
    {"step 0", 1, 0, 0, 0, 0, "10000000", "1", "", "10", "10"},
    {"empty text", 1, 0, 1, 0, 0, "10000000", "1", "", "", ""},
};

} // namespace

TEST(SequenceSetup, StepsByTable) {
    for (const auto& c : kSteps) {
        // A fresh object for each row keeps the alphabet and fill character of one case from
        // reaching the next.
        CSequenceSetup s;
        s.alphabet_type = c.type;
        s.direction = c.direction;
        s.step = c.step;
        s.preserve_length = c.preserve;
        s.rollover = c.rollover;
        s.limit = c.limit;
        s.reset_value = c.reset;
        s.custom_chars = c.custom;
        EXPECT_EQ(s.next_value(c.in, 0), c.out) << c.name;
    }
}

TEST(SequenceSetup, DirectionArgumentFlipsTheSetting) {
    CSequenceSetup s;
    s.alphabet_type = 1;
    // A second argument of 1 reverses the configured direction instead of naming one, so with
    // direction 1 it counts up again.
    EXPECT_EQ(s.next_value("5", 1), "4");
    s.direction = 1;
    EXPECT_EQ(s.next_value("5", 1), "6");
    EXPECT_EQ(s.next_value("5", 0), "4");
}

TEST(SequenceSetup, AlphabetChoiceKeepsStateForEmptyText) {
    CSequenceSetup s;
    s.alphabet_type = 0;
    // The last character decides the fill character: a letter gives "A". A last character outside
    // the alphabet gives no hint, so the earlier fill stays.
    s.select_alphabet("AB");
    EXPECT_EQ(s.working_alphabet, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(s.fill_char, "A");
    s.select_alphabet("a-"); // foreign last character: fill unchanged
    EXPECT_EQ(s.fill_char, "A");
    s.alphabet_type = 6;
    s.custom_chars = "甲乙";
    s.select_alphabet("");
    EXPECT_EQ(s.fill_char, "A");
    // With a custom alphabet the first of its characters becomes the fill, even though "x" is not
    // part of it. Only the empty text before left the old fill in place.
    s.select_alphabet("x");
    EXPECT_EQ(s.working_alphabet, "甲乙");
    EXPECT_EQ(s.fill_char, "甲");
}

TEST(SequenceSetup, ComparesByLengthThenAlphabetPosition) {
    CSequenceSetup s;
    s.alphabet_type = 1;
    // compare_values looks up positions in the working alphabet, so the alphabet has to be
    // selected before comparing and again after each change of type.
    s.select_alphabet("0");
    // The longer text is greater even though "1" sorts before "9"; positions count only between
    // texts of equal length, as in "09" and "10".
    EXPECT_EQ(s.compare_values("10", "9"), 1);
    EXPECT_EQ(s.compare_values("09", "10"), -1);
    EXPECT_EQ(s.compare_values("42", "42"), 0);
    s.alphabet_type = 6;
    s.custom_chars = "ZYX";
    s.select_alphabet("Z");
    EXPECT_EQ(s.compare_values("X", "Y"), 1); // X stands after Y in this alphabet
}

TEST(SequenceSetup, ArchiveRoundTripAndVersionCheck) {
    CSequenceSetup s;
    s.alphabet_type = 6;
    s.custom_chars = "ACGT";
    s.direction = 1;
    s.step = 3;
    s.every = 2;
    s.every_unit = 1;
    s.rollover = 1;
    s.limit = "TTT";
    s.reset_value = "A";
    s.preserve_length = 1;
    s.identical_copies = 1;
    s.update_after_print = 0;
    s.counter_on = 1;
    // The working alphabet and fill character are set by hand because no select_alphabet has run
    // here; they are stored as fields of their own.
    s.working_alphabet = "ACGT";
    s.fill_char = "A";
    platform::CArchive out(platform::CArchive::store);
    s.Serialize(out);

    platform::CArchive in(out.GetBuffer(), "mem");
    CSequenceSetup r;
    r.Serialize(in);
    // Nothing may be left over, which shows that the reader takes exactly as many bytes as the
    // writer produced.
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(r.alphabet_type, 6);
    EXPECT_EQ(r.custom_chars, "ACGT");
    EXPECT_EQ(r.direction, 1);
    EXPECT_EQ(r.step, 3);
    EXPECT_EQ(r.every, 2);
    EXPECT_EQ(r.every_unit, 1);
    EXPECT_EQ(r.rollover, 1);
    EXPECT_EQ(r.limit, "TTT");
    EXPECT_EQ(r.reset_value, "A");
    EXPECT_EQ(r.preserve_length, 1);
    EXPECT_EQ(r.identical_copies, 1);
    EXPECT_EQ(r.update_after_print, 0);
    EXPECT_EQ(r.counter_on, 1);
    EXPECT_EQ(r.working_alphabet, "ACGT");
    EXPECT_EQ(r.fill_char, "A");

    // The version word follows the class record; 2 is refused.
    std::string bytes = out.GetBuffer();
    // Six bytes and the 14 characters of the name put the version word at offset 20. Changing its
    // low byte is enough to turn version 1 into 2.
    const std::size_t class_record = 2 + 2 + 2 + std::string("CSequenceSetup").size();
    bytes[class_record] = 2;
    platform::CArchive bad(bytes, "mem");
    CSequenceSetup b;
    try {
        b.Serialize(bad);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "version 2 accepted";
    } catch (const platform::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::CArchiveException::badSchema);
    }
}

namespace {

// The advance by single steps: prefix, then `step` calls of step_char on the counted run.
std::string advance_by_single_steps(CSequenceSetup s, const std::string& text) {
    // The setup is passed by value, so selecting the alphabet here leaves the caller's object
    // unchanged. It must come before working_alphabet is read below.
    s.select_alphabet(text);
    const std::u32string t = zelmark::utf32::from_utf8(text);
    const std::u32string alpha = zelmark::utf32::from_utf8(s.working_alphabet);
    // Walks back from the end to the start of the counted run; for "x-12" with digits k ends at 2.
    // UTF-32 makes each index a whole character, which multibyte alphabets need.
    std::size_t k = t.size();
    while (k > 0 && alpha.find(t[k - 1]) != std::u32string::npos) --k;
    // Counting down in the automatic alphabet ends at "0" when the text has nothing but fill
    // characters. An empty text passes the test too, since all_of holds for an empty range.
    if (s.alphabet_type == 0 && s.direction == 1 && std::all_of(t.begin(), t.end(), [&](char32_t c) {
            return zelmark::utf32::to_utf8(std::u32string(1, c)) == s.fill_char;
        }))
        return "0";
    std::string run = zelmark::utf32::to_utf8(t.substr(k));
    // The run is stepped one at a time, so the time taken grows with the step. This reference
    // covers neither rollover nor length keeping, and the test using it leaves both settings
    // alone.
    for (int i = 0; i < s.step; ++i) run = s.step_char(s.direction == 0 ? 1 : -1, run);
    return zelmark::utf32::to_utf8(t.substr(0, k)) + run;
}

} // namespace

TEST(SequenceSetup, StepsOfManySingleStepsMatchTheSingleSteps) {
    // Every alphabet kind, custom ones with repeated characters among them, up and down.
    struct Alphabet {
        int type;
        const char* custom;
        const char* chars;
    };
    // The third column lists the characters from which the runs are drawn, without the repeats of
    // the custom alphabet. With "ABA" or "AAB" a character has several possible positions, and
    // both ways of counting must settle on the same one.
    const Alphabet alphabets[] = {
        {0, "", "09AZ"},  {1, "", "0123456789"}, {2, "", "AZ"},       {3, "", "09AZ"},
        {4, "", "0F"},    {5, "", "0HJZ"},       {6, "ACGT", "ACGT"}, {6, "X", "X"},
        {6, "0", "0"},    {6, "01", "01"},       {6, "ABA", "AB"},    {6, "ABCA", "ABC"},
        {6, "AAB", "AB"}, {6, "ABB", "AB"},      {6, "0A0B", "0AB"},  {6, "甲乙甲丙", "甲乙丙"},
    };
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const Alphabet& a : alphabets) {
        const std::u32string chars = zelmark::utf32::from_utf8(a.chars);
        for (int trial = 0; trial < 300; ++trial) {
            CSequenceSetup s;
            s.alphabet_type = a.type;
            s.custom_chars = a.custom;
            s.direction = static_cast<int>(rng() % 2);
            // Steps run from 1 to 120, enough for several carries in a short alphabet while the
            // reference stays quick. Run lengths go from 0 to 4, so empty runs occur as well.
            s.step = static_cast<int>(rng() % 120) + 1;
            std::u32string run;
            const std::size_t length = rng() % 5;
            for (std::size_t i = 0; i < length; ++i) run.push_back(chars[rng() % chars.size()]);
            // About a third of the texts get a prefix; its hyphen is in none of the alphabets and
            // so ends the counted run.
            const std::string text = (rng() % 3 == 0 ? "x-" : "") + zelmark::utf32::to_utf8(run);
            EXPECT_EQ(s.next_value(text, 0), advance_by_single_steps(s, text))
                << "type " << a.type << " custom " << a.custom << " step " << s.step << " direction " << s.direction
                << " text " << text;
        }
    }
}

TEST(SequenceSetup, HugeStepsCostNoMoreThanSmallOnes) {
    struct Case {
        int type;
        const char* custom;
        int direction;
        const char* in;
        std::size_t length;
        const char* out;
    };
    // Counting from "5" passes the int range: 5 + 2147483647 = 2147483652. In "ABA" the second A
    // is found at the first position again, so the value just alternates between A and B, and an
    // odd number of steps from A ends at B. Where no text is given, the expected result is that
    // many X characters.
    const Case cases[] = {
        {1, "", 0, "5", 0, "2147483652"},
        {4, "", 0, "0", 0, "7FFFFFFF"},
        {2, "", 0, "A", 0, "FXSHRXX"}, // letters count A..Z, AA..ZZ, ...
        {1, "", 1, "1000", 0, "0"},    // stops at a single zero
        {2, "", 1, "ZZZZ", 0, "A"},
        {6, "ABA", 0, "A", 0, "B"},                                // a repeated character never carries
        {6, "X", 0, "X", CSequenceSetup::kMaxCountedRun, nullptr}, // one place per step, up to the bound
        {6, "X", 1, "XXXX", 0, "X"},
    };
    for (const Case& c : cases) {
        CSequenceSetup s;
        s.alphabet_type = c.type;
        s.custom_chars = c.custom;
        s.direction = c.direction;
        // Single steps would need 2147483647 rounds per row, so the result has to be reached
        // without repeating them.
        s.step = INT_MAX;
        const std::string out = s.next_value(c.in, 0);
        if (c.out) EXPECT_EQ(out, c.out) << c.in;
        else EXPECT_EQ(out, std::string(c.length, 'X'));
    }
    // A run at the bound gains no place by a single step either.
    CSequenceSetup one;
    one.alphabet_type = 6;
    one.custom_chars = "X";
    // At the bound a further step leaves the text unchanged, while the short "XX" below still
    // gains a place.
    const std::string full(CSequenceSetup::kMaxCountedRun, 'X');
    EXPECT_EQ(one.next_value(full, 0), full);
    EXPECT_EQ(one.next_value("XX", 0), "XXX");
    // Keeping the length holds a growing run to its former length.
    CSequenceSetup s;
    s.alphabet_type = 6;
    s.custom_chars = "X";
    s.step = INT_MAX;
    // A one-letter alphabet grows with each step, but the result is cut back to the three places
    // of the input.
    s.preserve_length = 1;
    EXPECT_EQ(s.next_value("XXX", 0), "XXX");
}
