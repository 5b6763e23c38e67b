#pragma once
// Date and time texts: the system's date and time pictures, the run-time library's month and
// weekday codes, and the date and time layouts of the date and time sources, for the program and
// for the label printer's job alike.
#include <cstdint>
#include <optional>
#include <string>

#include "zelmark/rules/CClock.h"

namespace zelmark {

class CDateTimeFormat {
public:
    enum { kDateLayoutCount = 39, kLastTimeLayout = 21 };

    // How a date layout is written: by the program's language, the locale and where it is shown.
    struct DateStyle {
        // The layouts with a code form use it (%B %A %d %y %Y) rather than their picture.
        bool codes = false;
        // Month and weekday names of the Chinese locale in pictures.
        bool chinese = false;
        // Layout 28 keeps the last three characters of its year rather than characters 2 to 4.
        bool last_three = false;
    };

    // Date picture: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy; 'quoted' text is copied without
    // its quotes ('' gives one quote); every other character is copied. Names are English unless
    // `chinese`.
    static std::string format_date(const std::string& picture, const SYSTEMTIME& t, bool chinese = false);
    // Time picture: h hh H HH m mm s ss t tt, with `designator` (AM/PM text) for t and tt.
    static std::string format_time(const std::string& picture, const SYSTEMTIME& t, const std::string& designator);
    // The run-time library's codes %B %b %A %a %d %m %y %Y %%; other characters are copied.
    static std::string strftime(const std::string& pattern, const SYSTEMTIME& t);
    // "AM" before noon, "PM" from noon; the Chinese locale's "上午" and "下午".
    static std::string designator(const SYSTEMTIME& t, bool chinese = false);

    static const char* month_name(int month); // 1-12
    static const char* month_abbreviation(int month);
    static const char* weekday_name(int weekday); // 0 Sunday - 6 Saturday
    static const char* weekday_abbreviation(int weekday);

    // Whether the system's default locale is Chinese: LC_ALL, LC_TIME or LANG (the first set)
    // starts with "zh"; tests may fix the answer.
    static bool system_chinese();
    static void set_system_chinese(std::optional<bool> fixed);

    // `date` in date layout 0-38 (empty for another layout).
    static std::string date_layout(const SYSTEMTIME& date, int layout, const DateStyle& style);
    // `t` in time layout 1-21 (another layout: "h:mm" and the designator).
    static std::string time_layout(const SYSTEMTIME& t, int layout, const std::string& designator);

    // Week of the year by rule 0, 1 or 2 (another rule counts as 2).
    static int week_of_year(const SYSTEMTIME& date, int rule);
    static int day_of_year(const SYSTEMTIME& date);
    // The moment `from` moved by `amount` days (unit 0), months (1) or years (2), kept within
    // 1 January 1601 to 31 December 30827; another unit leaves it as it is.
    static SYSTEMTIME moved(const SYSTEMTIME& from, int amount, int unit);
    // The days of a move by months or years from a date of that month and year.
    static std::int64_t months_to_days(int month, int year, int amount);
    static std::int64_t years_to_days(int month, int year, int amount);
};

} // namespace zelmark
