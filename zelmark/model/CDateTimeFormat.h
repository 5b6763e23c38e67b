#pragma once
// Date and time pictures with the system's picture letters, and the run-time library's month and
// weekday codes, with English names whatever the process locale is.
#include <string>

#include "zelmark/model/CClock.h"

namespace zelmark {

class CDateTimeFormat {
public:
    // Date picture: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy; 'quoted' text is copied without
    // its quotes ('' gives one quote); every other character is copied.
    static std::string format_date(const std::string& picture, const SYSTEMTIME& t);
    // Time picture: h hh H HH m mm s ss t tt, with `designator` (AM/PM text) for t and tt.
    static std::string format_time(const std::string& picture, const SYSTEMTIME& t, const std::string& designator);
    // The run-time library's codes %B %b %A %a %d %m %y %Y %%; other characters are copied.
    static std::string strftime(const std::string& pattern, const SYSTEMTIME& t);
    // "AM" before noon, "PM" from noon.
    static std::string designator(const SYSTEMTIME& t);

    static const char* month_name(int month); // 1-12
    static const char* month_abbreviation(int month);
    static const char* weekday_name(int weekday); // 0 Sunday - 6 Saturday
    static const char* weekday_abbreviation(int weekday);
};

} // namespace zelmark
