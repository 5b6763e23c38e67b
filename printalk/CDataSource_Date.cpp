#include "printalk/CDataSource_Date.h"

#include <vector>

#include "platform/text/Text.h"
#include "printalk/CDateTimeText.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Date, CDataSourceBase)

namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_length(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) return leap(year) ? 29 : 28;
    return month >= 1 && month <= 12 ? kDays[month - 1] : 30;
}

// The settings' values: each ";" or "," ends one; what follows the last becomes value `last`.
std::vector<std::string> split_settings(const std::string& s, std::size_t last) {
    std::vector<std::string> values;
    std::string gathered;
    for (char c : s) {
        if (c == ';' || c == ',') {
            values.push_back(gathered);
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    values.resize(std::max(values.size(), last));
    if (!gathered.empty()) values[last - 1] = gathered;
    values.resize(last);
    return values;
}

struct DateLayout {
    const char* picture;
    const char* english; // null: none
};

// Layouts 0-38; a null picture is one of the computed layouts.
const DateLayout kDateLayouts[] = {
    {"MM/dd/yy", nullptr},
    {"dd/MM/yy", nullptr},
    {"MM-dd-yy", nullptr},
    {"dd-MM-yy", nullptr},
    {"dd.MM.yy", nullptr},
    {"yy-MM-dd", nullptr},
    {"yy/MM/dd", nullptr},
    {"dd.MM.yyyy", nullptr},
    {"yy.MM.dd", nullptr},
    {"MMM dd, yyyy", "%B %d, %Y"},
    {"dddd dd MMM, yyyy", "%A %d %B, %Y"},
    {"dd MMM, yyyy", "%d %B, %Y"},
    {"dd-MMM-yy", "%d-%B-%y"},
    {"MMM, yy", "%B, %y"},
    {"MMM, yy", "%B, %y"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"yyMMdd", nullptr},
    {"yyMM00", nullptr},
    {"MM", nullptr},
    {"M", nullptr},
    {"MMM", "%B"},
    {"MMM", "%B"},
    {"dd", nullptr},
    {"d", nullptr},
    {"y", nullptr},
    {"yy", nullptr},
    {"y", nullptr},
    {"yyy", nullptr},
    {"yyyy", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"dddd", "%A"},
    {"MMyy", nullptr},
};

} // namespace

CDataSource_Date::CDataSource_Date() {
    kind = kDate;
    display_name = "\xE6\x97\xA5\xE6\x9C\x9F"; // 日期
}

CDataSource_Date::~CDataSource_Date() = default;

void CDataSource_Date::parse_settings(const std::string& settings) {
    std::vector<std::string> v = split_settings(settings, 4);
    layout = v[0];
    offset = platform::text::to_int(v[1]);
    offset_unit = platform::text::to_int(v[2]);
    date_option = platform::text::to_int(v[3]);
}

long long CDataSource_Date::shift_days(int k, int unit, int y, int m) {
    long long days = 0;
    if (unit == 0) return k;
    if (unit == 1) {
        if (k > 0) {
            for (int i = m; i < m + k; ++i) {
                int r = i % 12;
                if (r == 0) {
                    r = 12;
                    days += month_length(r, y);
                    ++y;
                    continue;
                }
                days += month_length(r, y);
            }
        } else if (k < 0) {
            for (int i = m; i > m + k; --i) {
                int r = i % 12;
                if (r < 0) r += 12;
                if (r == 0) {
                    --y;
                    r = 12;
                }
                days -= r == 1 ? 31 : month_length(r - 1, y);
            }
        }
        return days;
    }
    if (unit == 2) {
        if (k > 0) {
            for (int i = 0; i < k; ++i) {
                days += leap(m >= 3 ? y + 1 : y) ? 366 : 365;
                ++y;
            }
        } else {
            for (int i = 0; i < -k; ++i) {
                days -= leap(m >= 3 ? y : y - 1) ? 366 : 365;
                --y;
            }
        }
        return days;
    }
    return 0;
}

int CDataSource_Date::day_of_year(int year, int month, int day) {
    int d = day;
    for (int m = 1; m < month; ++m) d += month_length(m, year);
    return d;
}

int CDataSource_Date::week_number(int rule, int year, int month, int day) {
    const int d = day_of_year(year, month, day);
    const int w0 = zelmark::CClock::weekday(year, 1, 1);
    const int q = d / 7, t = d % 7 + w0;
    switch (rule) {
    case 0: return q + (t > 7 ? 1 : 0);
    case 1: return q + (t > 8 ? 1 : 0);
    default: return q + 1 + (t > 8 ? 1 : 0);
    }
}

std::string CDataSource_Date::format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const {
    using platform::text::format;
    if (n < 0 || n > 38) return {};
    switch (n) {
    case 15:
    case 16: return format("%d", day_of_year(t.wYear, t.wMonth, t.wDay));
    case 30: return format("%d", t.wDayOfWeek);
    case 31:
    case 33:
    case 35: return format("%02d", week_number((n - 31) / 2, t.wYear, t.wMonth, t.wDay));
    case 32:
    case 34:
    case 36: return format("%d", week_number((n - 32) / 2, t.wYear, t.wMonth, t.wDay));
    default: break;
    }
    const DateLayout& l = kDateLayouts[n];
    if (english == 1 && l.english) return CDateTimeText::english(l.english, t);
    return CDateTimeText::format_date(l.picture, t, chinese);
}

std::string CDataSource_Date::get_text() {
    today = zelmark::CClock::now();
    const long long days = shift_days(offset, offset_unit, today.wYear, today.wMonth);
    const zelmark::SYSTEMTIME shifted = zelmark::CClock::add_days(today, days);
    return format(shifted, platform::text::to_int(layout), CDateTimeText::system_chinese());
}

} // namespace printalk
