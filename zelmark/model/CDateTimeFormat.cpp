#include "zelmark/model/CDateTimeFormat.h"

#include "platform/text/Text.h"
#include "zelmark/model/Utf32.h"

namespace zelmark {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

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

std::string CDateTimeFormat::designator(const SYSTEMTIME& t) { return t.wHour < 12 ? "AM" : "PM"; }

std::string CDateTimeFormat::format_date(const std::string& p, const SYSTEMTIME& t) {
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
            if (n == 1) out += num(t.wDay, 1);
            else if (n == 2) out += num(t.wDay, 2);
            else if (n == 3) out += weekday_abbreviation(t.wDayOfWeek);
            else out += weekday_name(t.wDayOfWeek);
        } else if (c == 'M') {
            if (n == 1) out += num(t.wMonth, 1);
            else if (n == 2) out += num(t.wMonth, 2);
            else if (n == 3) out += month_abbreviation(t.wMonth);
            else out += month_name(t.wMonth);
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

} // namespace zelmark
