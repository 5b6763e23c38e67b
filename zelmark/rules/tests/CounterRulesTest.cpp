// The rule book's counter: steps, repeats, every alphabet, overflow and the two zero rules.
#include <gtest/gtest.h>

#include <climits>

#include "zelmark/rules/CSequenceRules.h"

namespace {

using zelmark::CSequenceRules;

// One row of the table: the counter's settings, a text and the text expected after it. A null
// job_out means that both zero rules must give the same result.
struct Case {
    int type;
    const char* custom;
    int direction, step, rollover, keep;
    const char* limit;
    const char* reset;
    const char* in;
    const char* out;     // the program's
    const char* job_out; // the label printer's job's, when it differs
};

// The leftmost character of an alphabet is its zero: in "ACGT", GT is 2,3, so one step wraps T to
// A and carries G to T, giving TA. Reaching the limit puts the reset value in place: 099 plus 1
// meets 100 and gives 1, or 001 when the length is kept.
const Case kCases[] = {
    // bases
    {1, "", 0, 1, 0, 0, "", "", "A0099", "A0100", nullptr},
    {2, "", 0, 1, 0, 0, "", "", "AZZ", "BAA", nullptr},
    {0, "", 0, 1, 0, 0, "", "", "Z9", "AA0", nullptr},
    {3, "", 0, 1, 0, 0, "", "", "0Z", "10", nullptr},
    {4, "", 0, 1, 0, 0, "", "", "9F", "A0", nullptr},
    {5, "", 0, 1, 0, 0, "", "", "1H", "1J", nullptr},
    {6, "ACGT", 0, 1, 0, 0, "", "", "GT", "TA", nullptr},
    {6, "\xE7\x94\xB2\xE4\xB9\x99", 0, 1, 0, 0, "", "", "\xE4\xB9\x99", "\xE7\x94\xB2\xE7\x94\xB2",
     nullptr}, // 乙 to 甲甲
    // steps and repeats
    {1, "", 0, 7, 0, 0, "", "", "95", "102", nullptr},
    {1, "", 1, 7, 0, 0, "", "", "102", "095", nullptr},
    {1, "", 0, 0, 0, 0, "", "", "10", "10", nullptr},
    {1, "", 0, -3, 0, 0, "", "", "10", "10", nullptr},
    {1, "", 0, INT_MAX, 0, 0, "", "", "0", "2147483647", nullptr},
    // overflow, underflow, keeping the length, rollover
    {1, "", 0, 1, 0, 0, "", "", "999", "1000", nullptr},
    {1, "", 0, 1, 0, 1, "", "", "999", "000", nullptr},
    {1, "", 1, 1, 0, 0, "", "", "000", "99", nullptr},
    {1, "", 1, 1, 0, 1, "", "", "000", "099", nullptr},
    {1, "", 1, 1, 0, 0, "", "", "0", "0", nullptr},
    {1, "", 0, 1, 1, 0, "100", "1", "098", "099", nullptr},
    {1, "", 0, 1, 1, 0, "100", "1", "099", "1", nullptr},
    {1, "", 0, 1, 1, 1, "100", "1", "099", "001", nullptr},
    {1, "", 0, 5, 1, 0, "ZZ", "7", "X12", "X7", nullptr},
    // foreign last character: nothing counts
    {1, "", 0, 1, 0, 0, "", "", "12-X", "12-X", nullptr},
    // the program's zero rule for an automatic alphabet counting down from fill characters only
    {0, "", 1, 1, 0, 0, "", "", "000", "0", "99"},
    {0, "", 1, 1, 0, 0, "", "", "", "0", ""},
    {0, "", 1, 1, 0, 0, "", "", "AA", "0", "Z"},
};

std::string step(const Case& c, bool job) {
    CSequenceRules r;
    r.alphabet_type = c.type;
    r.custom_chars = c.custom;
    r.direction = c.direction;
    r.step = c.step;
    r.rollover = c.rollover;
    r.preserve_length = c.keep;
    r.limit = c.limit;
    r.reset_value = c.reset;
    // The one setting that separates the two expected columns; everything else comes from the row.
    r.zero_rule = !job;
    return r.next_value(c.in, 0);
}

} // namespace

TEST(CounterRules, StepsRepeatsBasesAndOverflowByTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(step(c, false), c.out) << c.type << " " << c.in << " step " << c.step;
        EXPECT_EQ(step(c, true), c.job_out ? c.job_out : c.out) << c.type << " " << c.in << " step " << c.step;
    }
}

// The counter named one leaves its step at the default, which has to be a single step for the 37
// inner calls to match one call of many.
TEST(CounterRules, ManyStepsAtOnceEqualSingleStepsRepeated) {
    for (int type : {0, 1, 2, 4, 5, 6}) {
        for (int direction : {0, 1}) {
            CSequenceRules many, one;
            many.alphabet_type = one.alphabet_type = type;
            many.custom_chars = one.custom_chars = "XYXZ"; // a repeated character jumps
            many.direction = one.direction = direction;
            many.step = 37;
            // The start has to end in a character of the alphabet. A foreign last character stops
            // the counting, and both counters would then agree without having moved.
            const std::string start = type == 6 ? "ZYX" : type == 2 ? "QQQ" : "A50";
            std::string a = start, b = start;
            for (int i = 0; i < 20; ++i) {
                // Each result is the next round's input, so 20 rounds cover 740 steps, and the
                // check in each round stops at the first difference.
                a = many.next_value(a, 0);
                for (int k = 0; k < 37; ++k) b = one.next_value(b, 0);
                ASSERT_EQ(a, b) << "type " << type << " direction " << direction << " round " << i;
            }
        }
    }
}

// With one character there is no next digit to move to, so counting can only lengthen the text.
// INT_MAX steps would ask for an enormous string; the result has to stop at kMaxCountedRun
// characters.
TEST(CounterRules, AOneCharacterAlphabetStopsGrowingAtTheBound) {
    CSequenceRules r;
    r.alphabet_type = 6;
    r.custom_chars = "X";
    r.step = INT_MAX;
    EXPECT_EQ(r.next_value("X", 0), std::string(CSequenceRules::kMaxCountedRun, 'X'));
}
