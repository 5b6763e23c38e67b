/*
 * Gives the current date and time as a SYSTEMTIME and does calendar arithmetic on such values. The
 * time comes from the platform clock, so fixing or resetting it here acts on that shared clock.
 * Date steps go through a day number with 1 January 1970 as day 0: add_days converts to it, adds
 * and converts back, and add_minutes hands its whole days to add_days.
 */
#include "zelmark/model/CClock.h"

#include "platform/clock/Clock.h"

namespace zelmark {

SYSTEMTIME CClock::now() {
    const platform::clock::Moment m = platform::clock::now();
    SYSTEMTIME t = make(m.year, m.month, m.day, m.hour, m.minute, m.second);
    // make takes no milliseconds, so they are set afterwards.
    t.wMilliseconds = static_cast<std::uint16_t>(m.millisecond);
    return t;
}

void CClock::set_fixed(const SYSTEMTIME& moment) {
    platform::clock::Moment m;
    m.year = moment.wYear;
    m.month = moment.wMonth;
    m.day = moment.wDay;
    m.hour = moment.wHour;
    m.minute = moment.wMinute;
    m.second = moment.wSecond;
    m.millisecond = moment.wMilliseconds;
    platform::clock::set_fixed(m);
}

void CClock::reset() { platform::clock::reset(); }

SYSTEMTIME CClock::make(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    t.wDayOfWeek = static_cast<std::uint16_t>(weekday(year, month, day));
    return t;
}

std::int64_t CClock::days_from_civil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end. January and February
    // therefore belong to the year before.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division rounds towards zero, so negative years are shifted first to round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 March 2000 the era is 5 and doe is 0, which gives 5 * 146097 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

// The reverse of days_from_civil: 11017 gives era 5 and day 0 of it, and so 1 March 2000.
void CClock::civil_from_days(std::int64_t z, int* year, int* month, int* day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    *month = static_cast<int>(m);
    *day = static_cast<int>(d);
}

int CClock::weekday(int year, int month, int day) {
    const std::int64_t z = days_from_civil(year, month, day);
    // Day 0 was a Thursday, so adding 4 makes Sunday 0. Day 11017 gives 3, a Wednesday. The
    // remainder is negative for days before -4 and is moved up by 7.
    int w = static_cast<int>((z + 4) % 7);
    if (w < 0) w += 7;
    return w;
}

SYSTEMTIME CClock::add_days(const SYSTEMTIME& t, std::int64_t days) {
    int y = 0, m = 0, d = 0;
    civil_from_days(days_from_civil(t.wYear, t.wMonth, t.wDay) + days, &y, &m, &d);
    // Starting from a copy keeps the time of day.
    SYSTEMTIME r = t;
    r.wYear = static_cast<std::uint16_t>(y);
    r.wMonth = static_cast<std::uint16_t>(m);
    r.wDay = static_cast<std::uint16_t>(d);
    r.wDayOfWeek = static_cast<std::uint16_t>(weekday(y, m, d));
    return r;
}

SYSTEMTIME CClock::add_minutes(const SYSTEMTIME& t, std::int64_t minutes) {
    std::int64_t total = t.wHour * 60 + t.wMinute + minutes;
    std::int64_t days = total / 1440;
    total %= 1440;
    // Brings the time back into 0 to 1439 by borrowing a day: 00:10 less 30 minutes is -20, which
    // becomes 1420, or 23:40 on the day before.
    if (total < 0) {
        total += 1440;
        --days;
    }
    SYSTEMTIME r = add_days(t, days);
    r.wHour = static_cast<std::uint16_t>(total / 60);
    r.wMinute = static_cast<std::uint16_t>(total % 60);
    return r;
}

} // namespace zelmark
