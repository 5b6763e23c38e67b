// Date and time sources on a fixed clock: every layout, English and Chinese, offsets.
#include <gtest/gtest.h>

#include "printalk/CDataSource_Date.h"
#include "printalk/CDataSource_Time.h"
#include "zelmark/rules/CClock.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace {

using printalk::CDataSource_Date;
using printalk::CDataSource_Time;
using zelmark::CClock;

// Fixes the shared clock for the life of the object. The destructor also clears the system
// language that date() and time_text() set, so neither setting reaches the next test. It must be a
// named local: an unnamed temporary would end with its own statement.
struct FixedClock {
    FixedClock(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        CClock::set_fixed(CClock::make(y, mo, d, h, mi, s));
    }
    ~FixedClock() {
        CClock::reset();
        zelmark::CDateTimeFormat::set_system_chinese(std::nullopt);
    }
};

// Sets the system language on each call, because that setting is shared and would otherwise remain
// from the call before. english belongs to the source and stands for the label's own language.
std::string date(const std::string& settings, bool chinese = false, int english = 0) {
    zelmark::CDateTimeFormat::set_system_chinese(chinese);
    CDataSource_Date d;
    d.english = english;
    d.parse_settings(settings);
    return d.get_text();
}

// The counterpart of date() for time sources; it too needs a living FixedClock to give a
// predictable text.
std::string time_text(const std::string& settings, bool chinese = false, int english = 0) {
    zelmark::CDateTimeFormat::set_system_chinese(chinese);
    CDataSource_Time t;
    t.english = english;
    t.parse_settings(settings);
    return t.get_text();
}

TEST(DateSource, EveryLayoutOnTuesdayFifthOfMarch2024) {
    // Day, month, minute and second have one digit, which makes the padded and unpadded layouts
    // differ.
    FixedClock clock(2024, 3, 5, 14, 5, 9);
    // The index is the layout number. Layouts 15 and 16 give the day of the year: 31 + 29 + 5 = 65
    // in a leap year. The 09 of layout 31 fits weeks that begin on Sunday with the year's first
    // Sunday opening week 1: 7 January opens week 1 and 3 March opens week 9.
    const char* const system[] = {"03/05/24",
                                  "05/03/24",
                                  "03-05-24",
                                  "05-03-24",
                                  "05.03.24",
                                  "24-03-05",
                                  "24/03/05",
                                  "05.03.2024",
                                  "24.03.05",
                                  "Mar 05, 2024",
                                  "Tuesday 05 Mar, 2024",
                                  "05 Mar, 2024",
                                  "05-Mar-24",
                                  "Mar, 24",
                                  "Mar, 24",
                                  "065",
                                  "65",
                                  "240305",
                                  "240300",
                                  "03",
                                  "3",
                                  "Mar",
                                  "Mar",
                                  "05",
                                  "5",
                                  "4",
                                  "24",
                                  "4",
                                  "024",
                                  "2024",
                                  "2",
                                  "09",
                                  "9",
                                  "09",
                                  "9",
                                  "10",
                                  "10",
                                  "Tuesday",
                                  "0324"};
    // The bound is the last index of the table, so a new layout needs both a new entry and a new
    // bound.
    for (int n = 0; n <= 38; ++n) EXPECT_EQ(date(std::to_string(n) + ";0,0,0"), system[n]) << n;
    // A layout number past the table gives an empty text. Time sources differ: there 99 gives the
    // text of layout 0.
    EXPECT_EQ(date("39;0,0,0"), "");
    EXPECT_EQ(date("99;0,0,0"), "");
    // An English label writes month and weekday names in full.
    EXPECT_EQ(date("9;0,0,0", false, 1), "March 05, 2024");
    EXPECT_EQ(date("10;0,0,0", false, 1), "Tuesday 05 March, 2024");
    EXPECT_EQ(date("12;0,0,0", false, 1), "05-March-24");
    EXPECT_EQ(date("37;0,0,0", false, 1), "Tuesday");
    EXPECT_EQ(date("7;0,0,0", false, 1), "05.03.2024");
}

TEST(DateSource, ChineseNames) {
    FixedClock clock(2024, 3, 5);
    EXPECT_EQ(date("9;0,0,0", true), "\xE4\xB8\x89\xE6\x9C\x88 05, 2024");     // 三月
    EXPECT_EQ(date("37;0,0,0", true), "\xE6\x98\x9F\xE6\x9C\x9F\xE4\xBA\x8C"); // 星期二
    // The label's own English setting wins over the Chinese system, and it brings the full month
    // name.
    EXPECT_EQ(date("9;0,0,0", true, 1), "March 05, 2024");
}

TEST(DateSource, OffsetsInDaysMonthsAndYears) {
    struct Case {
        int y, m, d;
        const char* settings;
        const char* text;
    };
    // After the layout come the amount and its unit: 0 for days, 1 for months, 2 for years. A
    // month step keeps the day number and lets it run over: 31 January 2023 plus a month is 31
    // February, three days past the 28th, so 3 March. Ten days back from 5 March 2024 passes the
    // 29 days of February and lands on the 24th.
    const Case cases[] = {
        {2023, 1, 31, "7;1,1,0", "03.03.2023"},  {2024, 3, 15, "7;-1,1,0", "15.02.2024"},
        {2024, 12, 15, "7;1,1,0", "15.01.2025"}, {2023, 3, 1, "7;1,2,0", "01.03.2024"},
        {2024, 3, 1, "7;-1,2,0", "01.03.2023"},  {2024, 3, 5, "7;1,1", "06.03.2024"},
        {2024, 3, 5, "7;-10,0,0", "24.02.2024"}, {2024, 1, 15, "7;-1,1,0", "15.12.2023"},
        {2024, 1, 7, "31;0,0,0", "01"},          {2024, 3, 1, "15;0,0,0", "061"},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so its destructor restores the clock before the next case fixes
        // its own date.
        FixedClock clock(c.y, c.m, c.d);
        EXPECT_EQ(date(c.settings), c.text) << c.y << "-" << c.m << "-" << c.d << " " << c.settings;
    }
    CDataSource_Date d;
    // With two values after the layout, the second one goes to date_option and not to the unit.
    // The unit stays 0, which is why the same settings in the table above move 5 March by a day
    // and not by a month.
    d.parse_settings("7;1,1");
    EXPECT_EQ(d.offset, 1);
    EXPECT_EQ(d.offset_unit, 0);
    EXPECT_EQ(d.date_option, 1);
}

TEST(TimeSource, EveryLayoutAtFiveAfterTwoInTheAfternoon) {
    FixedClock clock(2024, 3, 5, 14, 5, 9);
    // Again the index is the layout number. Layouts 5 and 9 keep the PM marker beside a 24-hour
    // time. Layouts 19 to 21 differ in what is set to zero: nothing, the seconds, or the minutes
    // and seconds.
    const char* const texts[] = {"2:05 PM", "2:05",     "2:05:09",  "02:05:09",    "2:05:09 PM", "14:05 PM",
                                 "14:05",   "14:05:09", "14:05:09", "14:05:09 PM", "02",         "2",
                                 "14",      "14",       "05",       "5",           "09",         "9",
                                 "PM",      "140509",   "140500",   "140000"};
    for (int n = 0; n <= 21; ++n) EXPECT_EQ(time_text(std::to_string(n) + ";0,0,0,0"), texts[n]) << n;
    // An unknown time layout falls back to the text of layout 0.
    EXPECT_EQ(time_text("99;0,0,0,0"), "2:05 PM");
    // A Chinese system's marker, and its English form on an English label.
    EXPECT_EQ(time_text("4;0,0,0,0", true), "2:05:09 \xE4\xB8\x8B\xE5\x8D\x88");
    EXPECT_EQ(time_text("4;0,0,0,0", true, 1), "2:05:09 PM");
    // Replaces the afternoon time while the first clock object is still alive. Both destructors
    // reset the clock at the end of the test, so the afternoon time does not come back in between.
    FixedClock morning(2024, 3, 5, 9, 0, 0);
    EXPECT_EQ(time_text("18;0,0,0,0", true), "\xE4\xB8\x8A\xE5\x8D\x88");
}

TEST(TimeSource, OffsetsCrossMidnight) {
    // Two hours from 23:30 give 1:30 and 45 minutes give 0:15, so the hour wraps to 0 at midnight.
    // Layout 6 does not pad the hour.
    FixedClock clock(2024, 3, 5, 23, 30);
    EXPECT_EQ(time_text("6;0,2,0,0"), "1:30");
    EXPECT_EQ(time_text("6;0,0,45,0"), "0:15");
    CDataSource_Time t;
    // Four different values show which place feeds which field: the hours and minutes are the
    // middle two.
    t.parse_settings("6;1,2,3,4");
    EXPECT_EQ(t.time_option_1, 1);
    EXPECT_EQ(t.offset_hours, 2);
    EXPECT_EQ(t.offset_minutes, 3);
    EXPECT_EQ(t.time_option_2, 4);
}

} // namespace

namespace {

TEST(DateSource, MovesPastTheCalendarStopAtItsEnds) {
    // The 16-bit year field cannot hold the dates beyond: the move stops at the last or first date.
    FixedClock clock(2024, 3, 5);
    // The three units are each pushed past an end: 100000 years, 2000000000 months (about 166
    // million years) and 2000000000 days back. The result is the end date itself, not a wrapped
    // year.
    EXPECT_EQ(date("7;100000,2,0"), "31.12.30827");
    EXPECT_EQ(date("7;2000000000,1,0"), "31.12.30827");
    EXPECT_EQ(date("7;-2000000000,0,0"), "01.01.1601");
}

} // namespace
