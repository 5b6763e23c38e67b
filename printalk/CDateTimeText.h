#pragma once
// Date and time pictures as the system formats them for its default locale (English or Chinese
// names and morning/afternoon markers), and the run-time library's English month and weekday codes.
#include <optional>
#include <string>

#include "zelmark/model/CClock.h"

namespace printalk {

class CDateTimeText {
public:
    using SYSTEMTIME = zelmark::SYSTEMTIME;

    // Date picture: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy; 'quoted' text is copied without
    // its quotes; every other character is copied.
    static std::string format_date(const std::string& picture, const SYSTEMTIME& t, bool chinese);
    // Time picture: h hh H HH m mm s ss t tt.
    static std::string format_time(const std::string& picture, const SYSTEMTIME& t, bool chinese);
    // The locale's morning or afternoon marker: "AM"/"PM", or "上午"/"下午".
    static std::string marker(const SYSTEMTIME& t, bool chinese);
    // %A %B %d %y %Y with English names; other characters are copied.
    static std::string english(const std::string& pattern, const SYSTEMTIME& t);

    // Whether the system's default locale is Chinese: LC_ALL, LC_TIME or LANG (the first set)
    // starts with "zh"; tests may fix the answer.
    static bool system_chinese();
    static void set_system_chinese(std::optional<bool> fixed);
};

} // namespace printalk
