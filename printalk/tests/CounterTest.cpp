// Counters: stepping in every alphabet with keep length and rollover, and the steps a label takes.
#include <gtest/gtest.h>

#include "printalk/CDataSource_ScreenData.h"
#include "printalk/CSequenceSetup.h"
#include "tests/common/CommandXmlBuilder.h"

namespace {

using printalk::CSequenceSetup;

// The table rows fill these fields by position, so a new field goes at the end or every row
// shifts. from is the text before one step and to is the text expected after it.
struct Step {
    int type, direction = 0, step = 1, rollover = 1, keep = 0;
    std::string custom, from, to;
};

TEST(Counter, OneStepInEveryAlphabet) {
    const Step steps[] = {
        {1, 0, 1, 1, 0, "", "A001", "A002"},
        {1, 0, 1, 1, 0, "", "A0099", "A0100"},
        {1, 0, 1, 1, 0, "", "99", "100"},
        {1, 0, 1, 1, 1, "", "999", "000"},
        {2, 0, 1, 1, 0, "", "ZZ", "AAA"},
        {0, 0, 1, 1, 0, "", "A9", "B0"},
        {0, 0, 1, 1, 0, "", "Z9", "AA0"},
        {0, 0, 1, 1, 0, "", "ab9", "ab10"},
        {3, 0, 1, 1, 0, "", "0Z", "10"},
        {4, 0, 1, 1, 0, "", "0F", "10"},
        {5, 0, 1, 1, 0, "", "H", "J"},
        {5, 0, 1, 1, 0, "", "N", "P"},
        {6, 0, 1, 1, 0, "XYZ", "XZ", "YX"},
        {6, 0, 1, 1, 0, "XYZ", "Z", "XX"},
        {6, 0, 1, 1, 0, "\xE7\x94\xB2\xE4\xB9\x99\xE4\xB8\x99", "\xE7\x94\xB2\xE4\xB8\x99", "\xE4\xB9\x99\xE7\x94\xB2"},
        {1, 1, 1, 1, 0, "", "10", "09"},
        {1, 1, 1, 1, 0, "", "0", "0"},
        {1, 1, 1, 1, 0, "", "00", "9"},
        {1, 1, 1, 1, 1, "", "00", "09"},
        {1, 0, 1, 1, 0, "", "999999", "1"},
        {1, 0, 1, 1, 1, "", "999999", "000001"},
        {1, 0, 1, 0, 0, "", "999999", "1000000"},
        {1, 0, 5, 1, 0, "", "10", "15"},
        {1, 0, 0, 1, 0, "", "10", "10"},
        {1, 0, 1, 1, 0, "", "ABC", "ABC"},
        {2, 0, 1, 1, 0, "", "AZ9", "AZ9"},
    };
    for (const Step& s : steps) {
        CSequenceSetup q;
        q.type = s.type;
        q.direction = s.direction;
        q.step = s.step;
        q.rollover = s.rollover;
        q.keep_length = s.keep;
        q.custom_alphabet = s.custom;
        EXPECT_EQ(q.next_value(0, s.from), s.to) << s.type << " " << s.from;
    }
}

TEST(Counter, ExtraOptionFields) {
    CSequenceSetup q;
    // Type, step and every get different numbers, so a parser that swaps two of them fails here.
    q.parse(pttest::Source::counter(4, 1, 2, 3, 1, 0, "FF", "0A", 1, 1, "XY"));
    EXPECT_EQ(q.enabled, 1);
    EXPECT_EQ(q.type, 4);
    EXPECT_EQ(q.direction, 1);
    EXPECT_EQ(q.step, 2);
    EXPECT_EQ(q.every, 3);
    EXPECT_EQ(q.every_unit, 1);
    EXPECT_EQ(q.rollover, 0);
    EXPECT_EQ(q.limit, "FF");
    EXPECT_EQ(q.reset_value, "0A");
    EXPECT_EQ(q.keep_length, 1);
    EXPECT_EQ(q.count_copies, 1);
    EXPECT_EQ(q.custom_alphabet, "XY");
    // Seven fields: the rest empty, the flags 0.
    CSequenceSetup seven;
    // The unbracketed tail after the seventh field must not end up in limit or in another optional
    // text.
    seven.parse("[1][1][0][1][1][0][1]tail");
    EXPECT_EQ(seven.limit, "");
    EXPECT_EQ(seven.reset_value, "");
    EXPECT_EQ(seven.custom_alphabet, "");
    EXPECT_EQ(seven.keep_length, 0);
    EXPECT_EQ(seven.count_copies, 0);
    EXPECT_EQ(seven.update_after_print, 0);
}

// A screen counter's text for a label at copy c, sequence step s, record r.
struct Counting {
    // The settings are parsed once and the source then lives as long as this object, so whatever
    // it keeps between labels carries over from one at() to the next.
    explicit Counting(const std::string& sequence, const std::string& value = "0001") {
        source.parse_counter_settings(sequence);
        source.value = value;
    }
    // Puts the source at one place in the job. The old entry is removed before the new one is
    // added, so get_text() finds a single set of counters, while the source itself is not rebuilt.
    std::string at(int c, int s, int r, int copies, int steps) {
        printalk::CPrint_info p;
        p.copy_no = c;
        p.sequence_no = s;
        p.record_no = r;
        p.same_label_count = copies;
        p.sequence_count = steps;
        source.control_info.RemoveAll();
        source.control_info.Add(p);
        return source.get_text();
    }
    printalk::CDataSource_ScreenData source;
};

TEST(Counter, TheStepsOfALabelByItsPlaceInTheJob) {
    using S = pttest::Source;
    {
        Counting every2(S::counter(1, 0, 1, 2));
        // With every at 2, the number of steps is the label's index from zero, halved and rounded
        // down: label 2 gives 1 / 2 = 0 and label 3 gives 2 / 2 = 1.
        EXPECT_EQ(every2.at(1, 1, 1, 1, 3), "0001");
        EXPECT_EQ(every2.at(1, 2, 1, 1, 3), "0001");
        EXPECT_EQ(every2.at(1, 3, 1, 1, 3), "0002");
    }
    {
        Counting copies(S::counter(1, 0, 1, 2, 0, 1, "1000000", "1", 0, 1));
        // The last argument turns on count_copies. The four labels, in printing order, have the
        // indexes 0, 1, 2 and 3, and halving these gives 0, 0, 1 and 1 steps.
        EXPECT_EQ(copies.at(1, 1, 1, 2, 1), "0001");
        EXPECT_EQ(copies.at(2, 1, 1, 2, 1), "0001");
        EXPECT_EQ(copies.at(1, 1, 2, 2, 1), "0002");
        EXPECT_EQ(copies.at(2, 1, 2, 2, 1), "0002");
    }
    {
        Counting by_record(S::counter(1, 0, 1, 1, 1));
        // An every_unit of 1 counts records: the third sequence step of record 1 is still at the
        // start value, while record 3 is two steps on.
        EXPECT_EQ(by_record.at(1, 3, 1, 1, 3), "0001");
        EXPECT_EQ(by_record.at(1, 1, 3, 1, 3), "0003");
    }
    {
        // An every of 0 or less counts every label.
        Counting zero(S::counter(1, 0, 1, 0));
        EXPECT_EQ(zero.at(1, 3, 1, 1, 3), "0003");
        Counting negative(S::counter(1, 0, 1, -4));
        EXPECT_EQ(negative.at(1, 4, 1, 1, 9), "0004");
    }
    {
        // Off: the value as it is, blanks included.
        Counting off(S::counter_off(), " 7 ");
        EXPECT_EQ(off.at(1, 5, 1, 1, 9), " 7 ");
    }
}

TEST(Counter, TheKeptValueGivesTheSameTextsAsCountingFromTheStart) {
    // Step 3 on every second label, so label 400 has taken 399 / 2 = 199 steps, a distance of 597
    // from A00.
    const std::string seq = pttest::Source::counter(0, 0, 3, 2, 0, 1, "Z99", "A00", 1);
    Counting kept(seq, "A00");
    // kept is asked for rising labels and may go on from its last value, while fresh has no
    // earlier label to go on from. The assertion stops at the first difference, since later texts
    // could inherit it.
    for (int s = 1; s <= 400; ++s) {
        Counting fresh(seq, "A00");
        ASSERT_EQ(kept.at(1, s, 1, 1, 400), fresh.at(1, s, 1, 1, 400)) << s;
    }
    // Asked again for an earlier label: computed from the start.
    EXPECT_EQ(kept.at(1, 1, 1, 1, 400), "A00");
}

} // namespace
