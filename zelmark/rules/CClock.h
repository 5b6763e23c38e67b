#pragma once
// The local clock the date and time sources read: the process's one clock (platform/clock), which
// tests can fix for every library of the process at once.
#include <cstdint>

namespace zelmark {

// A calendar moment in the system's 16-bit field form. wDayOfWeek: 0 Sunday to 6 Saturday.
struct SYSTEMTIME {
    std::uint16_t wYear = 1601;
    std::uint16_t wMonth = 1;
    std::uint16_t wDayOfWeek = 1;
    std::uint16_t wDay = 1;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

class CClock {
public:
    // The current local time, or the fixed moment while one is set.
    static SYSTEMTIME now();
    // Fixes the clock at a moment (its weekday is recomputed); `reset` lets it run again.
    static void set_fixed(const SYSTEMTIME& moment);
    static void reset();

    // A moment from its date and time fields, with the weekday computed.
    static SYSTEMTIME make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Days since 1 January 1970 of a calendar date (proleptic Gregorian), and back.
    static std::int64_t days_from_civil(int year, int month, int day);
    static void civil_from_days(std::int64_t days, int* year, int* month, int* day);
    // The moment moved by whole days / by minutes, weekday updated.
    static SYSTEMTIME add_days(const SYSTEMTIME& t, std::int64_t days);
    static SYSTEMTIME add_minutes(const SYSTEMTIME& t, std::int64_t minutes);
    // 0 Sunday to 6 Saturday.
    static int weekday(int year, int month, int day);
    // The Gregorian calendar's leap years, month lengths (month 1-12) and day of the year (1 January is 1).
    static bool is_leap_year(int year);
    static int month_length(int month, int year);
    static int day_of_year(int year, int month, int day);
};

} // namespace zelmark
