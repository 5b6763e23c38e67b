#include "zelmark/rules/CClock.h"

#include <algorithm>
#include <chrono>

#include "platform/clock/Clock.h"

namespace zelmark {

SYSTEMTIME CClock::now() {
    const platform::clock::Moment m = platform::clock::now();
    SYSTEMTIME t = make(m.year, m.month, m.day, m.hour, m.minute, m.second);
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

namespace {

namespace chr = std::chrono;

// Days of the calendar std::chrono can name (years -32767 to 32767); further days are held at its ends.
const std::int64_t kFirstCivilDay = chr::sys_days(chr::year::min() / chr::January / 1).time_since_epoch().count();
const std::int64_t kLastCivilDay = chr::sys_days(chr::year::max() / chr::December / 31).time_since_epoch().count();

chr::year_month_day civil(int year, int month, int day) {
    return chr::year(std::clamp(year, static_cast<int>(chr::year::min()), static_cast<int>(chr::year::max()))) /
           chr::month(static_cast<unsigned>(month)) / chr::day(static_cast<unsigned>(day));
}

} // namespace

std::int64_t CClock::days_from_civil(int year, int month, int day) {
    // A month outside 1-12 or a day past the month's end counts on, as the date arithmetic did by hand.
    const std::int64_t months = std::int64_t(year) * 12 + (month - 1);
    const std::int64_t y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m = static_cast<int>(months - y * 12) + 1;
    return chr::sys_days(civil(static_cast<int>(y), m, 1)).time_since_epoch().count() + (day - 1);
}

void CClock::civil_from_days(std::int64_t z, int* year, int* month, int* day) {
    z = std::clamp(z, kFirstCivilDay, kLastCivilDay);
    const chr::year_month_day d{chr::sys_days(chr::days(z))};
    *year = static_cast<int>(d.year());
    *month = static_cast<int>(static_cast<unsigned>(d.month()));
    *day = static_cast<int>(static_cast<unsigned>(d.day()));
}

int CClock::weekday(int year, int month, int day) {
    return static_cast<int>(chr::weekday(chr::sys_days(chr::days(days_from_civil(year, month, day)))).c_encoding());
}

bool CClock::is_leap_year(int year) { return civil(year, 1, 1).year().is_leap(); }

int CClock::month_length(int month, int year) {
    const auto m = chr::month(static_cast<unsigned>(std::clamp(month, 1, 12)));
    const chr::year_month_day_last last{civil(year, 1, 1).year() / m / chr::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int CClock::day_of_year(int year, int month, int day) {
    return static_cast<int>(days_from_civil(year, month, day) - days_from_civil(year, 1, 1)) + 1;
}

SYSTEMTIME CClock::add_days(const SYSTEMTIME& t, std::int64_t days) {
    int y = 0, m = 0, d = 0;
    civil_from_days(days_from_civil(t.wYear, t.wMonth, t.wDay) + days, &y, &m, &d);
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
