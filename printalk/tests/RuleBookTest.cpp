// The program's sources and the job's sources count, date and time by one rule book: the same
// settings give the same texts, except where the two are specified differently.
#include <gtest/gtest.h>

#include <set>

#include "printalk/CDataSource_Date.h"
#include "printalk/CDataSource_Time.h"
#include "printalk/CSequenceSetup.h"
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/model/CSequenceSetup.h"
#include "zelmark/rules/CClock.h"

namespace {

using zelmark::CClock;

TEST(RuleBook, CountersOfTheProgramAndTheJobAgree) {
    struct Setting {
        int type;
        const char* custom;
        int direction, step, rollover, keep;
        const char* from;
    };
    const Setting settings[] = {
        {0, "", 0, 1, 0, 0, "AZ98"},    {0, "", 1, 3, 0, 1, "B02"}, {1, "", 0, 7, 1, 0, "X0990"},
        {1, "", 1, 11, 0, 0, "0100"},   {2, "", 0, 5, 0, 1, "YZ"},  {3, "", 0, 1, 0, 0, "0ZZ"},
        {4, "", 1, 2, 0, 0, "100"},     {5, "", 0, 1, 0, 0, "1HN"}, {6, "ACGT", 0, 3, 1, 0, "GGT"},
        {6, "XYXZ", 1, 2, 0, 0, "ZZY"}, {0, "", 1, 1, 0, 0, "000"},
    };
    for (const Setting& s : settings) {
        zelmark::CSequenceSetup program;
        program.alphabet_type = s.type;
        program.custom_chars = s.custom;
        program.direction = s.direction;
        program.step = s.step;
        program.rollover = s.rollover;
        program.limit = "1000";
        program.reset_value = "0";
        program.preserve_length = s.keep;
        printalk::CSequenceSetup job;
        job.type = s.type;
        job.custom_alphabet = s.custom;
        job.direction = s.direction;
        job.step = s.step;
        job.rollover = s.rollover;
        job.limit = "1000";
        job.reset_value = "0";
        job.keep_length = s.keep;
        std::string a = s.from, b = s.from;
        for (int i = 0; i < 30; ++i) {
            a = program.next_value(a, 0);
            b = job.next_value(0, b);
            // The program's zero rule: an automatic counter counting down from fill characters only.
            if (s.type == 0 && s.direction == 1 && std::string(s.from) == "000") {
                EXPECT_EQ(a, "0");
                EXPECT_EQ(b, "99");
                break;
            }
            ASSERT_EQ(a, b) << "type " << s.type << " from " << s.from << " advance " << i;
        }
    }
}

TEST(RuleBook, DateAndTimeLayoutsOfTheProgramAndTheJobAgree) {
    // Every layout as the label shows it, on Thursday 5 March 2026 at 00:59:01.
    const auto t = CClock::make(2026, 3, 5, 0, 59, 1);
    printalk::CDataSource_Date job_date;
    job_date.english = 1; // the job's code forms, as the program's without a language file
    for (int n = -1; n <= 40; ++n) {
        const std::string program = zelmark::CDataSource_Date::write_layout(t, n);
        const std::string job = job_date.format(t, n, false);
        EXPECT_EQ(program, job) << n;
    }
    printalk::CDataSource_Time job_time;
    for (int n = -1; n <= 23; ++n) {
        const std::string program = zelmark::CDataSource_Time::write_layout(t, n);
        const std::string job = job_time.format(t, n, false);
        EXPECT_EQ(program, job) << n;
    }
}

} // namespace
