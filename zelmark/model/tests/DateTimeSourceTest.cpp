/*
 * Checks the texts, the offset arithmetic and the settings strings of the date and time data
 * sources against a clock frozen by FixedClock. A test usually freezes the clock, configures a
 * source through its setters and compares what the screen, print and format calls return with
 * fixed strings. The frozen time and the language file name are static state shared by the whole
 * process, so a test that changes them has to put them back. The tables of expected texts are
 * indexed by layout number, which makes the order of their entries part of the test.
 */
#include "zelmark/model/CDataSource_Date.h"
#include "zelmark/model/CDataSource_Time.h"
#include "zelmark/rules/CDateTimeFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "zelfeed/translation/CLanguage.h"

using zelmark::CClock;
using zelmark::CDataSource_Date;
using zelmark::CDataSource_Time;

namespace {

// Fixes the sources' clock for one test.
struct FixedClock {
    // The default time is an afternoon hour with a one-digit minute and second, so 12-hour and
    // 24-hour texts differ and zero padding shows.
    FixedClock(int y, int mo, int d, int h = 14, int mi = 5, int s = 9) { set(y, mo, d, h, mi, s); }
    // Runs even when an ASSERT leaves the test early. Without it the frozen time would leak into
    // later tests.
    ~FixedClock() { CClock::reset(); }
    void set(int y, int mo, int d, int h = 14, int mi = 5, int s = 9) {
        CClock::set_fixed(CClock::make(y, mo, d, h, mi, s));
    }
};

} // namespace

TEST(DateSource, EveryLayoutOnAThursday) {
    FixedClock clock(2026, 3, 5);
    // The index is the layout number, so an entry inserted in the middle shifts those after it. 5
    // March is day 31 + 28 + 5 = 64, written "064" by layout 15 and "64" by layout 16.
    const char* expected[] = {
        "03/05/26",
        "05/03/26",
        "03-05-26",
        "05-03-26",
        "05.03.26",
        "26-03-05",
        "26/03/05",
        "05.03.2026",
        "26.03.05",
        "March 05, 2026",
        "Thursday 05 March, 2026",
        "05 March, 2026",
        "05-March-26",
        "March, 26",
        "March, 26",
        "064",
        "64",
        "260305",
        "260300",
        "03",
        "3",
        "March",
        "March",
        "05",
        "5",
        "6",
        "26",
        "6",
        "026",
        "2026",
        "4",
        "09",
        "9",
        "09",
        "9",
        "10",
        "10",
        "Thursday",
        "0326",
    };
    CDataSource_Date d;
    // The bound has to match the number of entries in the table. With the offset off, the screen
    // text, the printed text and format_date agree.
    for (int layout = 0; layout < 39; ++layout) {
        d.set_layout(layout);
        EXPECT_EQ(d.get_text(), expected[layout]) << layout;
        EXPECT_EQ(d.get_print_text({}), expected[layout]) << layout;
        EXPECT_EQ(d.format_date(layout), expected[layout]) << layout;
    }
    // Layouts run from 0 to 38; a number on either side gives an empty text instead of the nearest
    // layout.
    d.set_layout(39);
    EXPECT_EQ(d.get_text(), "");
    d.set_layout(-1);
    EXPECT_EQ(d.get_text(), "");
    EXPECT_EQ(d.format_date(-1), "");
}

TEST(DateSource, LanguageLayoutsUsePicturesWithALanguageFile) {
    FixedClock clock(2026, 3, 5);
    const char saved = zelfeed::CLanguage::m_tzFileName[0];
    zelfeed::CLanguage::m_tzFileName[0] = 'x';
    // Compared with the table above, the layouts with a month name now shorten it: layout 9 gives
    // "Mar 05, 2026" instead of "March 05, 2026". Layouts 37 and 7 have no month name and stay as
    // they were.
    const std::pair<int, const char*> cases[] = {
        {9, "Mar 05, 2026"},  {10, "Thursday 05 Mar, 2026"},
        {11, "05 Mar, 2026"}, {12, "05-Mar-26"},
        {13, "Mar, 26"},      {14, "Mar, 26"},
        {21, "Mar"},          {22, "Mar"},
        {37, "Thursday"},     {7, "05.03.2026"},
    };
    CDataSource_Date d;
    for (const auto& [layout, text] : cases) {
        d.set_layout(layout);
        EXPECT_EQ(d.get_text(), text) << layout;
    }
    // The buffer is static, so it must be restored for later tests. The loop uses EXPECT, which
    // does not return, so a failed case still reaches this line.
    zelfeed::CLanguage::m_tzFileName[0] = saved;
}

TEST(DateSource, PicturesWithNamesAndQuotes) {
    const auto t = CClock::make(2026, 3, 5);
    EXPECT_EQ(zelmark::CDateTimeFormat::format_date("ddd, d MMM yyyy", t), "Thu, 5 Mar 2026");
    // Letters between quotes are copied literally and a doubled quote inside them stands for one,
    // so 'dd''MM' gives dd'MM.
    EXPECT_EQ(zelmark::CDateTimeFormat::format_date("dddd MMMM yyy 'dd''MM'", t), "Thursday March 2026 dd'MM");
    EXPECT_EQ(zelmark::CDateTimeFormat::format_date("dd MMM", CClock::make(2026, 12, 25)), "25 Dec");
}

TEST(DateSource, OffsetsByDaysMonthsAndYears) {
    struct Case {
        int y, m, d, amount, unit;
        const char* out;
    };
    // Units are 0 for days, 1 for months and 2 for years. A month forward adds the length of the
    // month being left: 31 January 2027 plus 31 days is 3 March. A month back subtracts the length
    // of the month before: 31 March 2024 minus 29 days is 2 March.
    const Case cases[] = {
        {2027, 1, 31, 1, 1, "03.03.2027"},                                        // runs over the short February
        {2024, 3, 31, -1, 1, "02.03.2024"},                                       // back over a leap February
        {2024, 12, 31, -10, 1, "02.03.2024"}, {2026, 11, 15, 3, 1, "15.02.2027"}, // across the year end
        {2024, 2, 29, 1, 2, "01.03.2025"},    {2024, 3, 1, -1, 2, "01.03.2023"},
        {2024, 1, 15, 1, 2, "15.01.2025"},  // crosses February 2024
        {2023, 3, 1, 1, 2, "01.03.2024"},   // crosses February 2024
        {2025, 1, 10, -1, 2, "10.01.2024"}, // back over February 2024
        {2026, 3, 5, 30, 0, "04.04.2026"},    {2026, 3, 5, -5, 0, "28.02.2026"},
        {2026, 3, 5, 7, 3, "05.03.2026"}, // unknown unit: no move
    };
    for (const auto& c : cases) {
        FixedClock clock(c.y, c.m, c.d);
        CDataSource_Date d;
        d.set_layout(7);
        d.set_offset(c.amount);
        d.set_offset_unit(c.unit);
        d.offset_on = 1;
        EXPECT_EQ(d.get_text(), c.out) << c.y << "-" << c.m << "-" << c.d << " " << c.amount << "/" << c.unit;
        // The offset is applied when the text is read and does not accumulate, so switching it off
        // brings back the plain clock date.
        d.offset_on = 0;
        EXPECT_EQ(d.get_text(), CDataSource_Date::write_layout(CClock::now(), 7));
    }
}

TEST(DateSource, PreviewShowsTheStoredReferenceDateWhenTheOffsetIsOn) {
    FixedClock clock(2026, 3, 5);
    CDataSource_Date d;
    d.offset_on = 1;
    d.offset_date = CClock::make(2030, 7, 1);
    // The preview shows offset_date as stored and does not work it out from the clock and the
    // amount.
    EXPECT_EQ(d.format_date(29), "2030");
    d.offset_on = 0;
    EXPECT_EQ(d.format_date(29), "2026");
    // With the offset off, format_date writes the clock's date and also stores it in offset_date,
    // replacing the 2030 set above.
    EXPECT_EQ(d.offset_date.wYear, 2026);
}

TEST(DateSource, DayAndWeekOfYear) {
    EXPECT_EQ(CDataSource_Date::day_of_year(CClock::make(2024, 12, 31)), 366);
    EXPECT_EQ(CDataSource_Date::day_of_year(CClock::make(2026, 2, 5)), 36);
    const auto jan1 = CClock::make(2026, 1, 1);
    const auto jan4 = CClock::make(2026, 1, 4);
    // 1 January 2026 is a Thursday. Mode 0 starts week 1 on the first Sunday, 4 January, and mode
    // 1 on the first Monday, 5 January, so earlier days are in week 0. In mode 2, 1 January is
    // already in week 1, and Sunday the 4th still is.
    EXPECT_EQ(CDataSource_Date::week_of_year(jan1, 0), 0);
    EXPECT_EQ(CDataSource_Date::week_of_year(jan1, 1), 0);
    EXPECT_EQ(CDataSource_Date::week_of_year(jan1, 2), 1);
    EXPECT_EQ(CDataSource_Date::week_of_year(jan4, 0), 1);
    EXPECT_EQ(CDataSource_Date::week_of_year(jan4, 1), 0);
    EXPECT_EQ(CDataSource_Date::week_of_year(jan4, 2), 1);
    EXPECT_EQ(CDataSource_Date::write_layout(CClock::make(2026, 2, 5), 15), "036");
    // 8 March 2026 is a Sunday, and layout 30 counts weekdays from Sunday as 0.
    EXPECT_EQ(CDataSource_Date::write_layout(CClock::make(2026, 3, 8), 30), "0");
    EXPECT_EQ(zelmark::is_leap_year(2000), 1);
    EXPECT_EQ(zelmark::is_leap_year(1900), 0);
    EXPECT_EQ(zelmark::is_leap_year(2024), 1);
}

TEST(DateSource, SettingsTextAndNoCounter) {
    CDataSource_Date d;
    d.set_layout(7);
    d.set_offset(30);
    // An offset switched off moves nothing, so the job is given none.
    EXPECT_EQ(d.get_settings_text(), "[Date][7;0,0,0]");
    d.offset_on = 1;
    EXPECT_EQ(d.get_settings_text(), "[Date][7;30,0,0]");
    d.set_layout(39);
    d.set_offset(-5);
    d.set_offset_unit(2);
    d.set_option(3);
    // Layout 39 lies outside the range and is written as 99, and option 3 comes out as 1.
    EXPECT_EQ(d.get_settings_text(), "[Date][99;-5,2,1]");
    d.set_offset_unit(4);
    // A unit outside the known ones leaves its field empty, but the comma stays so the fields keep
    // their places.
    EXPECT_EQ(d.get_settings_text(), "[Date][99;-5,,1]");
    d.sequence().counter_on = 1;
    // Starting from 1 proves that is_serial writes 0 itself, even though the counter was switched
    // on.
    int serial = 1;
    d.is_serial(&serial);
    EXPECT_EQ(serial, 0);
}

TEST(TimeSource, EveryLayoutAfterNoon) {
    FixedClock clock(2026, 3, 5, 14, 5, 9);
    const char* expected[] = {
        "2:05 PM",  "2:05",        "2:05:09", "02:05:09", "2:05:09 PM", "14:05 PM", "14:05",   "14:05:09",
        "14:05:09", "14:05:09 PM", "02",      "2",        "14",         "14",       "05",      "5",
        "09",       "9",           "PM",      "140509",   "140500",     "140000",   "2:05 PM",
    };
    CDataSource_Time t;
    for (int layout = 0; layout <= 22; ++layout) {
        t.set_layout(layout);
        EXPECT_EQ(t.get_text(), expected[layout]) << layout;
        EXPECT_EQ(t.get_print_text({}), expected[layout]) << layout;
        EXPECT_EQ(t.format_now(layout), expected[layout]) << layout;
    }
    // Hour 0 must be written as 12 with AM on a 12-hour clock.
    clock.set(2026, 3, 5, 0, 7, 0);
    t.set_layout(4);
    EXPECT_EQ(t.get_text(), "12:07:00 AM");
}

TEST(TimeSource, OffsetsAndNegativeLayouts) {
    FixedClock clock(2026, 3, 5, 14, 5, 9);
    CDataSource_Time t;
    t.set_offset_hours(2);
    EXPECT_EQ(t.get_text(), "2:05 PM");         // offset off: the screen shows the clock
    EXPECT_EQ(t.get_print_text({}), "4:05 PM"); // a printed label always adds it

    clock.set(2026, 3, 5, 23, 45, 0);
    t.set_offset_hours(0);
    t.set_offset_minutes(30);
    t.offset_on = 1;
    t.set_layout(6);
    // 23:45 plus 30 minutes passes midnight, so the stored time moves to the 6th as well.
    EXPECT_EQ(t.get_text(), "0:15");
    EXPECT_EQ(t.format_time(6), "0:15");
    EXPECT_EQ(t.offset_time.wDay, 6);

    t.set_offset_minutes(-50);
    EXPECT_EQ(t.get_text(), "22:55");

    t.set_layout(-1);
    t.offset_on = 0;
    EXPECT_EQ(t.get_text(), "");
    // Layout -1 leaves the screen empty, but printing falls back to the form of layout 0 and still
    // adds the -50 minutes.
    EXPECT_EQ(t.get_print_text({}), "10:55 PM");
    EXPECT_EQ(t.get_settings_text(), "[Time][99;0,0,-50,0]");
    t.set_layout(8);
    t.offset_on = 1;
    t.set_offset_hours(2);
    t.set_offset_minutes(30);
    EXPECT_EQ(t.get_settings_text(), "[Time][8;1,2,30,0]");
    int serial = 1;
    t.sequence().counter_on = 1;
    t.is_serial(&serial);
    EXPECT_EQ(serial, 0);
}

TEST(DateSource, MovesByMonthsAndYearsAsTheSumsOfTheirLengths) {
    // The month and year moves against the plain sums of month and year lengths.
    auto month_days = [](int m, int y) {
        static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && zelmark::is_leap_year(y) ? 29 : k[m - 1];
    };
    for (int year : {1900, 1999, 2000, 2023, 2024}) {
        for (int month : {1, 2, 3, 12}) {
            std::int64_t fwd_m = 0, back_m = 0, fwd_y = 0, back_y = 0;
            int fm = month, fy = year, bm = month, by = year;
            for (int n = 1; n <= 500; ++n) {
                // Going forward adds the current month's length before stepping. Going back steps
                // first and then subtracts the month entered. From March 2024 the first steps are
                // +31 and -29.
                fwd_m += month_days(fm, fy);
                if (++fm > 12) {
                    fm = 1;
                    ++fy;
                }
                if (--bm < 1) {
                    bm = 12;
                    --by;
                }
                back_m -= month_days(bm, by);
                // A year's move has 366 days when it crosses a 29 February. From January or
                // February that is the one of the starting year, from March on that of the next:
                // March 2023 plus one year crosses February 2024.
                fwd_y += zelmark::is_leap_year((month <= 2 ? year : year + 1) + n - 1) ? 366 : 365;
                back_y -= zelmark::is_leap_year((month <= 2 ? year - 1 : year) - n + 1) ? 366 : 365;
                ASSERT_EQ(CDataSource_Date::months_to_days(month, year, n), fwd_m) << year << "-" << month << " +" << n;
                ASSERT_EQ(CDataSource_Date::months_to_days(month, year, -n), back_m)
                    << year << "-" << month << " -" << n;
                ASSERT_EQ(CDataSource_Date::years_to_days(month, year, n), fwd_y) << year << "-" << month << " +" << n;
                ASSERT_EQ(CDataSource_Date::years_to_days(month, year, -n), back_y)
                    << year << "-" << month << " -" << n;
            }
        }
    }
}

TEST(DateSource, OffsetsBeyondTheCalendarStopAtItsEnds) {
    FixedClock clock(2026, 3, 5);
    for (int unit : {0, 1, 2}) {
        // INT_MIN has no positive counterpart in an int, so code that negates the amount would
        // overflow. 20000000 days are about 54,700 years, already past the end of the calendar.
        for (int amount : {INT_MIN, INT_MIN + 1, -20000000, 20000000, INT_MAX}) {
            CDataSource_Date d;
            d.set_layout(7);
            d.set_offset(amount);
            d.set_offset_unit(unit);
            d.offset_on = 1;
            EXPECT_EQ(d.get_text(), amount < 0 ? "01.01.1601" : "31.12.30827") << amount << "/" << unit;
        }
    }
}
