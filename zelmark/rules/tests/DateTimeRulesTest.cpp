// The rule book's dates and times: every picture token, the code forms, the layouts where the
// program and the label printer's job differ, moves and the calendar arithmetic.
#include <gtest/gtest.h>

#include <QDate>

#include "zelmark/rules/CClock.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace {

using zelmark::CClock;
using zelmark::CDateTimeFormat;

} // namespace

TEST(DateTimeRules, EveryDatePictureToken) {
    const auto t = CClock::make(2026, 3, 5); // a Thursday
    struct Case {
        const char* picture;
        const char* english;
        const char* chinese;
    };
    // Quoted text is copied as it stands, a doubled quote inside it gives one quote, and an
    // unclosed quote runs to the end of the picture. A single y gives only the last digit of the
    // year, while yyy already gives all four.
    const Case cases[] = {
        {"d", "5", "5"},
        {"dd", "05", "05"},
        {"ddd", "Thu", "\xE5\x91\xA8\xE5\x9B\x9B"},                   // 周四
        {"dddd", "Thursday", "\xE6\x98\x9F\xE6\x9C\x9F\xE5\x9B\x9B"}, // 星期四
        {"M", "3", "3"},
        {"MM", "03", "03"},
        {"MMM", "Mar", "\xE4\xB8\x89\xE6\x9C\x88"}, // 三月
        {"MMMM", "March", "\xE4\xB8\x89\xE6\x9C\x88"},
        {"y", "6", "6"},
        {"yy", "26", "26"},
        {"yyy", "2026", "2026"},
        {"yyyy", "2026", "2026"},
        {"'dd' d", "dd 5", "dd 5"},
        {"'it''s' yy", "it's 26", "it's 26"},
        {"'open", "open", "open"},
        {"d/M-y.x", "5/3-6.x", "5/3-6.x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDateTimeFormat::format_date(c.picture, t), c.english) << c.picture;
        // The third argument selects the Chinese names; left out, as above, the names are English.
        EXPECT_EQ(CDateTimeFormat::format_date(c.picture, t, true), c.chinese) << c.picture;
    }
}

TEST(DateTimeRules, EveryTimePictureTokenAndTheCodes) {
    const auto pm = CClock::make(2026, 3, 5, 14, 5, 9);
    const auto midnight = CClock::make(2026, 3, 5, 0, 7, 0);
    // The designator is passed in, not worked out from the time: t takes its first character and
    // tt the whole of it.
    EXPECT_EQ(CDateTimeFormat::format_time("h hh H HH m mm s ss t tt", pm, "PM"), "2 02 14 14 5 05 9 09 P PM");
    // Hour 0 reads 12 on the 12-hour clock, and the quoted h stays a letter.
    EXPECT_EQ(CDateTimeFormat::format_time("h:mm tt 'h'", midnight, "AM"), "12:07 AM h");
    const std::string afternoon = CDateTimeFormat::designator(pm, true);
    EXPECT_EQ(afternoon, "\xE4\xB8\x8B\xE5\x8D\x88"); // 下午
    // One t has to take a whole character, here three bytes of UTF-8, or the text would be cut
    // inside it.
    EXPECT_EQ(CDateTimeFormat::format_time("t", pm, afternoon), "\xE4\xB8\x8B");
    EXPECT_EQ(CDateTimeFormat::designator(midnight), "AM");
    // An unknown code such as %q and a lone % at the end stay as they are; %% gives one %.
    EXPECT_EQ(CDateTimeFormat::strftime("%A %a %B %b %d %m %y %Y %% %q %", pm),
              "Thursday Thu March Mar 05 03 26 2026 % %q %");
}

TEST(DateTimeRules, DateLayouts) {
    const auto t = CClock::make(2026, 3, 5);
    // The first style keeps the defaults and the other two set one flag each, so the three rows of
    // layout 9 show what each flag changes.
    CDateTimeFormat::DateStyle program, coded, chinese;
    coded.codes = true;
    chinese.chinese = true;
    struct Case {
        int layout;
        const CDateTimeFormat::DateStyle* style;
        const char* text;
    };
    // Layout 15 is the day of the year, 31 + 28 + 5 = 64, padded to three digits; layout 16 leaves
    // it unpadded. Numbers -1 and 39 have to give an empty text.
    const Case cases[] = {
        {7, &program, "05.03.2026"},
        {9, &program, "Mar 05, 2026"},
        {9, &coded, "March 05, 2026"},
        {9, &chinese, "\xE4\xB8\x89\xE6\x9C\x88 05, 2026"},
        {10, &coded, "Thursday 05 March, 2026"},
        {15, &program, "064"},
        {16, &program, "64"},
        {28, &program, "026"},
        {30, &program, "4"},
        {31, &program, "09"},
        {36, &program, "10"},
        {38, &program, "0326"},
        {-1, &program, ""},
        {39, &program, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CDateTimeFormat::date_layout(t, c.layout, *c.style), c.text) << c.layout;
    CDateTimeFormat::DateStyle preview;
    preview.last_three = true;
    // A three-digit year shows the difference: the default style gives 87 for 987, although it
    // gives 026 for 2026, while last_three keeps 987.
    EXPECT_EQ(CDateTimeFormat::date_layout(CClock::make(987, 1, 1), 28, program), "87");
    EXPECT_EQ(CDateTimeFormat::date_layout(CClock::make(987, 1, 1), 28, preview), "987");
}

TEST(DateTimeRules, TimeLayouts) {
    const auto t = CClock::make(2026, 3, 5, 14, 5, 9);
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 8, "PM"), "14:05:09");
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 4, "PM"), "2:05:09 PM");
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 18, "PM"), "PM");
    // The hour is kept and the minutes and seconds become zeros, so 14:05:09 gives 140000.
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 21, "PM"), "140000");
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 0, "PM"), "2:05 PM");
    EXPECT_EQ(CDateTimeFormat::time_layout(t, 22, "PM"), "2:05 PM");
}

TEST(DateTimeRules, MovesAndTheCalendarAgreeWithQDate) {
    // Leap years, month lengths, day of the year and weekdays across four centuries.
    for (int year = 1600; year <= 2400; year += 7) {
        EXPECT_EQ(CClock::is_leap_year(year), QDate::isLeapYear(year)) << year;
        for (int month = 1; month <= 12; ++month) {
            const QDate q(year, month, 1);
            ASSERT_EQ(CClock::month_length(month, year), q.daysInMonth()) << year << "-" << month;
            // Day 28 exists in every month, so the date is valid in February too.
            ASSERT_EQ(CClock::day_of_year(year, month, 28), QDate(year, month, 28).dayOfYear());
            // QDate counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and
            // leaves the others alone.
            ASSERT_EQ(CClock::weekday(year, month, 1), q.dayOfWeek() % 7);
        }
    }
    struct Move {
        int y, m, d, amount, unit, ty, tm, td;
    };
    // Units 0, 1 and 2 are days, months and years; unit 3 moves nothing. A day the target month
    // lacks runs on into the next: 31 January 2027 plus a month is three days past 28 February, so
    // 3 March. Huge moves stop at 1601-01-01 and 30827-12-31.
    const Move moves[] = {
        {2027, 1, 31, 1, 1, 2027, 3, 3},      {2024, 3, 15, -1, 1, 2024, 2, 15},
        {2024, 2, 29, 1, 2, 2025, 3, 1},      {2024, 3, 1, -1, 2, 2023, 3, 1},
        {2024, 3, 5, -10, 0, 2024, 2, 24},    {2024, 1, 15, -1, 1, 2023, 12, 15},
        {2024, 3, 5, 5, 3, 2024, 3, 5},       {2026, 1, 1, INT_MAX, 1, 30827, 12, 31},
        {2026, 1, 1, INT_MIN, 2, 1601, 1, 1}, {2026, 1, 1, INT_MAX, 0, 30827, 12, 31},
    };
    for (const Move& v : moves) {
        const auto to = CDateTimeFormat::moved(CClock::make(v.y, v.m, v.d), v.amount, v.unit);
        // Packs each date into one number, such as 20270303, so a single comparison covers year,
        // month and day.
        EXPECT_EQ(to.wYear * 10000 + to.wMonth * 100 + to.wDay, v.ty * 10000 + v.tm * 100 + v.td)
            << v.y << "-" << v.m << "-" << v.d << " by " << v.amount << " in " << v.unit;
        // The weekday has to follow the moved date, not stay that of the start.
        EXPECT_EQ(to.wDayOfWeek, CClock::weekday(to.wYear, to.wMonth, to.wDay));
    }
}
