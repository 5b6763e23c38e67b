#include "printalk/CDateTimeText.h"

#include <cstdlib>

#include "platform/text/Text.h"

namespace printalk {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// 一月 ... 十二月, 星期日 ... 星期六, 周日 ... 周六.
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
const char* const kWeekZh = "\xE6\x98\x9F\xE6\x9C\x9F";    // 星期
const char* const kWeekShortZh = "\xE5\x91\xA8";           // 周
const char* const kMorningZh = "\xE4\xB8\x8A\xE5\x8D\x88"; // 上午
const char* const kEveningZh = "\xE4\xB8\x8B\xE5\x8D\x88"; // 下午

std::optional<bool>& fixed_chinese() {
    static std::optional<bool> fixed;
    return fixed;
}

std::string num(int v, int width) { return platform::text::format("%0*d", width, v); }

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

std::string month_name(int m, bool shortened, bool chinese) {
    if (m < 1 || m > 12) return {};
    if (chinese) return kMonthsZh[m - 1];
    return shortened ? kMonthsShort[m - 1] : kMonths[m - 1];
}

std::string weekday_name(int d, bool shortened, bool chinese) {
    if (d < 0 || d > 6) return {};
    if (chinese) return std::string(shortened ? kWeekShortZh : kWeekZh) + kDayDigitsZh[d];
    return shortened ? kDaysShort[d] : kDays[d];
}

} // namespace

bool CDateTimeText::system_chinese() {
    if (fixed_chinese()) return *fixed_chinese();
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v[0] == 'z' && v[1] == 'h';
    }
    return false;
}

void CDateTimeText::set_system_chinese(std::optional<bool> fixed) { fixed_chinese() = fixed; }

std::string CDateTimeText::marker(const SYSTEMTIME& t, bool chinese) {
    if (chinese) return t.wHour < 12 ? kMorningZh : kEveningZh;
    return t.wHour < 12 ? "AM" : "PM";
}

std::string CDateTimeText::format_date(const std::string& p, const SYSTEMTIME& t, bool chinese) {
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
        if (c == 'd') out += n <= 2 ? num(t.wDay, static_cast<int>(n)) : weekday_name(t.wDayOfWeek, n == 3, chinese);
        else if (c == 'M') out += n <= 2 ? num(t.wMonth, static_cast<int>(n)) : month_name(t.wMonth, n == 3, chinese);
        else if (n == 1) out += num(t.wYear % 10, 1);
        else if (n == 2) out += num(t.wYear % 100, 2);
        else out += num(t.wYear, 1);
    }
    return out;
}

std::string CDateTimeText::format_time(const std::string& p, const SYSTEMTIME& t, bool chinese) {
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
        case 'h': out += num(t.wHour % 12 == 0 ? 12 : t.wHour % 12, width); break;
        case 'H': out += num(t.wHour, width); break;
        case 'm': out += num(t.wMinute, width); break;
        case 's': out += num(t.wSecond, width); break;
        default: {
            const std::string m = marker(t, chinese);
            // "t": the marker's first character.
            out += n == 1 ? (chinese ? m.substr(0, 3) : m.substr(0, 1)) : m;
            break;
        }
        }
    }
    return out;
}

std::string CDateTimeText::english(const std::string& p, const SYSTEMTIME& t) {
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%' || i + 1 == p.size()) {
            out += p[i];
            continue;
        }
        switch (p[++i]) {
        case 'A': out += weekday_name(t.wDayOfWeek, false, false); break;
        case 'B': out += month_name(t.wMonth, false, false); break;
        case 'd': out += num(t.wDay, 2); break;
        case 'y': out += num(t.wYear % 100, 2); break;
        case 'Y': out += num(t.wYear, 1); break;
        default:
            out += '%';
            out += p[i];
            break;
        }
    }
    return out;
}

} // namespace printalk
