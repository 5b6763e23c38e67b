#include "zelmark/rules/CDateTimeFormat.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/Text.h"
#include "zelmark/rules/Utf32.h"

namespace zelmark {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// 一月 ... 十二月; 星期 and 周 before 日 一 ... 六; 上午, 下午.
const char* const kMonthsZh[] = {"\xE4\xB8\x80\xE6\x9C\x88",
                                 "\xE4\xBA\x8C\xE6\x9C\x88",
                                 "\xE4\xB8\x89\xE6\x9C\x88",
                                 "\xE5\x9B\x9B\xE6\x9C\x88",
                                 "\xE4\xBA\x94\xE6\x9C\x88",
                                 "\xE5\x85\xAD\xE6\x9C\x88",
                                 "\xE4\xB8\x83\xE6\x9C\x88",
                                 "\xE5\x85\xAB\xE6\x9C\x88",
                                 "\xE4\xB9\x9D\xE6\x9C\x88",
                                 "\xE5\x8D\x81\xE6\x9C\x88",
                                 "\xE5\x8D\x81\xE4\xB8\x80\xE6\x9C\x88",
                                 "\xE5\x8D\x81\xE4\xBA\x8C\xE6\x9C\x88"};
const char* const kDayDigitsZh[] = {"\xE6\x97\xA5", "\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89",
                                    "\xE5\x9B\x9B", "\xE4\xBA\x94", "\xE5\x85\xAD"};
const char* const kWeekZh = "\xE6\x98\x9F\xE6\x9C\x9F";
const char* const kWeekShortZh = "\xE5\x91\xA8";
const char* const kMorningZh = "\xE4\xB8\x8A\xE5\x8D\x88";
const char* const kEveningZh = "\xE4\xB8\x8B\xE5\x8D\x88";

std::optional<bool>& fixed_chinese() {
    static std::optional<bool> fixed;
    return fixed;
}

std::string month_text(int m, bool shortened, bool chinese) {
    if (m < 1 || m > 12) return {};
    if (chinese) return kMonthsZh[m - 1];
    return shortened ? kMonthsShort[m - 1] : kMonths[m - 1];
}

std::string weekday_text(int d, bool shortened, bool chinese) {
    if (d < 0 || d > 6) return {};
    if (chinese) return std::string(shortened ? kWeekShortZh : kWeekZh) + kDayDigitsZh[d];
    return shortened ? kDaysShort[d] : kDays[d];
}

std::string num(int v, int width) { return platform::text::format("%0*d", width, v); }

// Copies a quoted run starting at picture[i] == '\''; returns the index after it.
std::size_t copy_quoted(const std::string& p, std::size_t i, std::string& out) {
    ++i;
    while (i < p.size()) {
        if (p[i] == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += p[i++];
    }
    return i;
}

std::size_t run_length(const std::string& p, std::size_t i) {
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i]) ++n;
    return n;
}

} // namespace

const char* CDateTimeFormat::month_name(int m) { return m >= 1 && m <= 12 ? kMonths[m - 1] : ""; }
const char* CDateTimeFormat::month_abbreviation(int m) { return m >= 1 && m <= 12 ? kMonthsShort[m - 1] : ""; }
const char* CDateTimeFormat::weekday_name(int d) { return d >= 0 && d <= 6 ? kDays[d] : ""; }
const char* CDateTimeFormat::weekday_abbreviation(int d) { return d >= 0 && d <= 6 ? kDaysShort[d] : ""; }

std::string CDateTimeFormat::designator(const SYSTEMTIME& t, bool chinese) {
    if (chinese) return t.wHour < 12 ? kMorningZh : kEveningZh;
    return t.wHour < 12 ? "AM" : "PM";
}

bool CDateTimeFormat::system_chinese() {
    if (fixed_chinese()) return *fixed_chinese();
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v[0] == 'z' && v[1] == 'h';
    }
    return false;
}

void CDateTimeFormat::set_system_chinese(std::optional<bool> fixed) { fixed_chinese() = fixed; }

std::string CDateTimeFormat::format_date(const std::string& p, const SYSTEMTIME& t, bool chinese) {
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            i = copy_quoted(p, i, out);
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t n = run_length(p, i);
        i += n;
        if (c == 'd') {
            if (n <= 2) out += num(t.wDay, static_cast<int>(n));
            else out += weekday_text(t.wDayOfWeek, n == 3, chinese);
        } else if (c == 'M') {
            if (n <= 2) out += num(t.wMonth, static_cast<int>(n));
            else out += month_text(t.wMonth, n == 3, chinese);
        } else {
            if (n == 1) out += num(t.wYear % 10, 1);
            else if (n == 2) out += num(t.wYear % 100, 2);
            else out += num(t.wYear, 1);
        }
    }
    return out;
}

std::string CDateTimeFormat::format_time(const std::string& p, const SYSTEMTIME& t, const std::string& designator) {
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            i = copy_quoted(p, i, out);
            continue;
        }
        if (c != 'h' && c != 'H' && c != 'm' && c != 's' && c != 't') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t n = run_length(p, i);
        i += n;
        const int width = n >= 2 ? 2 : 1;
        switch (c) {
        case 'h': {
            const int h = t.wHour % 12;
            out += num(h == 0 ? 12 : h, width);
            break;
        }
        case 'H': out += num(t.wHour, width); break;
        case 'm': out += num(t.wMinute, width); break;
        case 's': out += num(t.wSecond, width); break;
        default:
            if (n == 1) out += utf32::to_utf8(utf32::from_utf8(designator).substr(0, 1));
            else out += designator;
            break;
        }
    }
    return out;
}

std::string CDateTimeFormat::strftime(const std::string& p, const SYSTEMTIME& t) {
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%' || i + 1 == p.size()) {
            out += p[i];
            continue;
        }
        switch (p[++i]) {
        case 'B': out += month_name(t.wMonth); break;
        case 'b': out += month_abbreviation(t.wMonth); break;
        case 'A': out += weekday_name(t.wDayOfWeek); break;
        case 'a': out += weekday_abbreviation(t.wDayOfWeek); break;
        case 'd': out += num(t.wDay, 2); break;
        case 'm': out += num(t.wMonth, 2); break;
        case 'y': out += num(t.wYear % 100, 2); break;
        case 'Y': out += num(t.wYear, 1); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += p[i];
            break;
        }
    }
    return out;
}

namespace {

// How a date layout is written: a picture, a picture with a code form, or a computed number.
enum class Form { picture, coded, day3, day, yyy, weekday, week2, week };

struct DateLayout {
    Form form;
    const char* picture;
    const char* codes;
    int rule;
};

const DateLayout kDateLayouts[CDateTimeFormat::kDateLayoutCount] = {
    {Form::picture, "MM/dd/yy", nullptr, 0}, // 0
    {Form::picture, "dd/MM/yy", nullptr, 0},
    {Form::picture, "MM-dd-yy", nullptr, 0},
    {Form::picture, "dd-MM-yy", nullptr, 0},
    {Form::picture, "dd.MM.yy", nullptr, 0},
    {Form::picture, "yy-MM-dd", nullptr, 0}, // 5
    {Form::picture, "yy/MM/dd", nullptr, 0},
    {Form::picture, "dd.MM.yyyy", nullptr, 0},
    {Form::picture, "yy.MM.dd", nullptr, 0},
    {Form::coded, "MMM dd, yyyy", "%B %d, %Y", 0},
    {Form::coded, "dddd dd MMM, yyyy", "%A %d %B, %Y", 0}, // 10
    {Form::coded, "dd MMM, yyyy", "%d %B, %Y", 0},
    {Form::coded, "dd-MMM-yy", "%d-%B-%y", 0},
    {Form::coded, "MMM, yy", "%B, %y", 0},
    {Form::coded, "MMM, yy", "%B, %y", 0},
    {Form::day3, nullptr, nullptr, 0}, // 15
    {Form::day, nullptr, nullptr, 0},
    {Form::picture, "yyMMdd", nullptr, 0},
    {Form::picture, "yyMM00", nullptr, 0},
    {Form::picture, "MM", nullptr, 0},
    {Form::picture, "M", nullptr, 0}, // 20
    {Form::coded, "MMM", "%B", 0},
    {Form::coded, "MMM", "%B", 0},
    {Form::picture, "dd", nullptr, 0},
    {Form::picture, "d", nullptr, 0},
    {Form::picture, "y", nullptr, 0}, // 25
    {Form::picture, "yy", nullptr, 0},
    {Form::picture, "y", nullptr, 0},
    {Form::yyy, "yyy", nullptr, 0},
    {Form::picture, "yyyy", nullptr, 0},
    {Form::weekday, nullptr, nullptr, 0}, // 30
    {Form::week2, nullptr, nullptr, 0},
    {Form::week, nullptr, nullptr, 0},
    {Form::week2, nullptr, nullptr, 1},
    {Form::week, nullptr, nullptr, 1},
    {Form::week2, nullptr, nullptr, 2}, // 35
    {Form::week, nullptr, nullptr, 2},
    {Form::coded, "dddd", "%A", 0},
    {Form::picture, "MMyy", nullptr, 0},
};

struct TimeLayout {
    const char* picture;
    bool designator; // a blank and the designator follow
};

// Layouts 1-21 (the program's layout 8); index 0 is the fallback form.
const TimeLayout kTimeLayouts[CDateTimeFormat::kLastTimeLayout + 1] = {
    {"h:mm", true},  {"h:mm", false},    {"h:mm:ss", false},  {"hh:mm:ss", false}, {"h:mm:ss", true}, {"H:mm", true},
    {"H:mm", false}, {"H:mm:ss", false}, {"HH:mm:ss", false}, {"H:mm:ss", true},   {"hh", false},     {"h", false},
    {"HH", false},   {"H", false},       {"mm", false},       {"m", false},        {"ss", false},     {"s", false},
    {"", true},      {"HHmmss", false},  {"HHmm00", false},   {"HH0000", false},
};

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Leap years from year 1 to `year` (negative below year 1), so [a, b] holds
// leaps_through(b) - leaps_through(a - 1) of them.
std::int64_t leaps_through(std::int64_t year) {
    return floor_div(year, 4) - floor_div(year, 100) + floor_div(year, 400);
}

// The dates the layouts can write: those of the 16-bit calendar fields, 1 January 1601 to
// 31 December 30827.
const std::int64_t kFirstDay = CClock::days_from_civil(1601, 1, 1);
const std::int64_t kLastDay = CClock::days_from_civil(30827, 12, 31);

} // namespace

int CDateTimeFormat::day_of_year(const SYSTEMTIME& date) {
    return CClock::day_of_year(date.wYear, date.wMonth, date.wDay);
}

int CDateTimeFormat::week_of_year(const SYSTEMTIME& date, int rule) {
    const int j = CClock::weekday(date.wYear, 1, 1);
    const int d = day_of_year(date);
    const int w = d / 7, r = d % 7;
    switch (rule) {
    case 0: return w + (j + r > 7 ? 1 : 0);
    case 1: return w + (j + r > 8 ? 1 : 0);
    default: return w + 1 + (j + r > 8 ? 1 : 0);
    }
}

std::int64_t CDateTimeFormat::months_to_days(int month, int year, int amount) {
    // The lengths of the months passed add up to the days between the first days of the months.
    const std::int64_t from = std::int64_t(year) * 12 + (month - 1);
    const std::int64_t to = from + amount;
    const std::int64_t to_year = floor_div(to, 12);
    const int to_month = static_cast<int>(to - to_year * 12) + 1;
    // Years past the calendar's end are held there: the move stops at the last date anyway.
    const int held = static_cast<int>(std::clamp<std::int64_t>(to_year, -32767, 32767));
    return CClock::days_from_civil(held, to_month, 1) - CClock::days_from_civil(year, month, 1);
}

std::int64_t CDateTimeFormat::years_to_days(int month, int year, int amount) {
    // Forward, the Februaries of the years from `first` on are crossed; back, those of the years
    // up to `first`.
    const std::int64_t n = amount;
    if (n >= 0) {
        const std::int64_t first = month <= 2 ? year : std::int64_t(year) + 1;
        return 365 * n + leaps_through(first + n - 1) - leaps_through(first - 1);
    }
    const std::int64_t first = month <= 2 ? std::int64_t(year) - 1 : year;
    return 365 * n - (leaps_through(first) - leaps_through(first + n));
}

SYSTEMTIME CDateTimeFormat::moved(const SYSTEMTIME& from, int amount, int unit) {
    std::int64_t days = 0;
    switch (unit) {
    case 0: days = amount; break;
    case 1: days = months_to_days(from.wMonth, from.wYear, amount); break;
    case 2: days = years_to_days(from.wMonth, from.wYear, amount); break;
    default: return from;
    }
    // A move past the dates the layouts can write stops at the first or last of them.
    const std::int64_t start = CClock::days_from_civil(from.wYear, from.wMonth, from.wDay);
    const std::int64_t target = std::clamp(start + days, kFirstDay, kLastDay);
    return CClock::add_days(from, target - start);
}

std::string CDateTimeFormat::date_layout(const SYSTEMTIME& date, int layout, const DateStyle& style) {
    if (layout < 0 || layout >= kDateLayoutCount) return {};
    const DateLayout& l = kDateLayouts[layout];
    using platform::text::format;
    switch (l.form) {
    case Form::picture: return format_date(l.picture, date, style.chinese);
    case Form::coded:
        if (style.codes) return strftime(l.codes, date);
        return format_date(l.picture, date, style.chinese);
    case Form::day3: return format("%03d", day_of_year(date));
    case Form::day: return format("%d", day_of_year(date));
    case Form::yyy: {
        const std::string y = format_date(l.picture, date, style.chinese);
        if (style.last_three) return y.size() >= 3 ? y.substr(y.size() - 3) : y;
        return y.size() > 1 ? y.substr(1, 3) : std::string();
    }
    case Form::weekday: return format("%d", date.wDayOfWeek);
    case Form::week2: return format("%02d", week_of_year(date, l.rule));
    case Form::week: return format("%d", week_of_year(date, l.rule));
    }
    return {};
}

std::string CDateTimeFormat::time_layout(const SYSTEMTIME& t, int layout, const std::string& designator) {
    if (layout == 18) return designator;
    const TimeLayout& l = kTimeLayouts[layout >= 1 && layout <= kLastTimeLayout ? layout : 0];
    std::string text = format_time(l.picture, t, designator);
    if (l.designator) text += " " + designator;
    return text;
}

} // namespace zelmark
