#include "zelmark/model/CDataSource_Date.h"

#include <algorithm>
#include <cstdint>

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelmark/model/CDateTimeFormat.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CDataSource_Date, CDataSourceBase, 0x80000001u)

int is_leap_year(int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0; }

namespace {

int month_length(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[(month - 1 + 12) % 12];
}

// How a layout is written: a picture, a "language" form (picture with a language file, else the
// run-time library's codes), or a computed number.
enum class Form { picture, language, day3, day, yyy, weekday, week2, week };

struct DateLayout {
    Form form;
    const char* picture;
    const char* codes;
    int rule;
};

const DateLayout kDateLayouts[CDataSource_Date::kLayoutCount] = {
    {Form::picture, "MM/dd/yy", nullptr, 0}, // 0
    {Form::picture, "dd/MM/yy", nullptr, 0},
    {Form::picture, "MM-dd-yy", nullptr, 0},
    {Form::picture, "dd-MM-yy", nullptr, 0},
    {Form::picture, "dd.MM.yy", nullptr, 0},
    {Form::picture, "yy-MM-dd", nullptr, 0}, // 5
    {Form::picture, "yy/MM/dd", nullptr, 0},
    {Form::picture, "dd.MM.yyyy", nullptr, 0},
    {Form::picture, "yy.MM.dd", nullptr, 0},
    {Form::language, "MMM dd, yyyy", "%B %d, %Y", 0},
    {Form::language, "dddd dd MMM, yyyy", "%A %d %B, %Y", 0}, // 10
    {Form::language, "dd MMM, yyyy", "%d %B, %Y", 0},
    {Form::language, "dd-MMM-yy", "%d-%B-%y", 0},
    {Form::language, "MMM, yy", "%B, %y", 0},
    {Form::language, "MMM, yy", "%B, %y", 0},
    {Form::day3, nullptr, nullptr, 0}, // 15
    {Form::day, nullptr, nullptr, 0},
    {Form::picture, "yyMMdd", nullptr, 0},
    {Form::picture, "yyMM00", nullptr, 0},
    {Form::picture, "MM", nullptr, 0},
    {Form::picture, "M", nullptr, 0}, // 20
    {Form::language, "MMM", "%B", 0},
    {Form::language, "MMM", "%B", 0},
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
    {Form::language, "dddd", "%A", 0},
    {Form::picture, "MMyy", nullptr, 0},
};

} // namespace

CDataSource_Date::CDataSource_Date() : offset_date(CClock::now()) { init_kind(kDate, "Date"); }

CDataSource_Date::~CDataSource_Date() = default;

namespace {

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

std::int64_t CDataSource_Date::months_to_days(int month, int year, int amount) {
    // The lengths of the months passed add up to the days between the first days of the months.
    const std::int64_t from = std::int64_t(year) * 12 + (month - 1);
    const std::int64_t to = from + amount;
    const std::int64_t to_year = floor_div(to, 12);
    const int to_month = static_cast<int>(to - to_year * 12) + 1;
    return CClock::days_from_civil(static_cast<int>(to_year), to_month, 1) - CClock::days_from_civil(year, month, 1);
}

std::int64_t CDataSource_Date::years_to_days(int month, int year, int amount) {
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

SYSTEMTIME CDataSource_Date::moved(const SYSTEMTIME& from, int amount, int unit) {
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

int CDataSource_Date::apply_offset(SYSTEMTIME* out, int amount, int unit) {
    if (unit >= 0 && unit <= 2) *out = moved(CClock::now(), amount, unit);
    return 0;
}

int CDataSource_Date::day_of_year(const SYSTEMTIME& date) {
    int d = date.wDay;
    for (int m = 1; m < date.wMonth && m <= 12; ++m) d += month_length(m, date.wYear);
    return d;
}

int CDataSource_Date::week_of_year(const SYSTEMTIME& date, int rule) {
    const int j = CClock::weekday(date.wYear, 1, 1);
    const int d = day_of_year(date);
    const int w = d / 7, r = d % 7;
    switch (rule) {
    case 0: return w + (j + r > 7 ? 1 : 0);
    case 1: return w + (j + r > 8 ? 1 : 0);
    default: return w + 1 + (j + r > 8 ? 1 : 0);
    }
}

std::string CDataSource_Date::write_layout(const SYSTEMTIME& date, int layout, bool last_three) {
    if (layout < 0 || layout >= kLayoutCount) return {};
    const DateLayout& l = kDateLayouts[layout];
    using platform::text::format;
    switch (l.form) {
    case Form::picture: return CDateTimeFormat::format_date(l.picture, date);
    case Form::language:
        if (language_file_in_use()) return CDateTimeFormat::format_date(l.picture, date);
        return CDateTimeFormat::strftime(l.codes, date);
    case Form::day3: return format("%03d", day_of_year(date));
    case Form::day: return format("%d", day_of_year(date));
    case Form::yyy: {
        const std::string y = CDateTimeFormat::format_date(l.picture, date);
        if (last_three) return y.size() >= 3 ? y.substr(y.size() - 3) : y;
        return y.size() > 1 ? y.substr(1, 3) : std::string();
    }
    case Form::weekday: return format("%d", date.wDayOfWeek);
    case Form::week2: return format("%02d", week_of_year(date, l.rule));
    case Form::week: return format("%d", week_of_year(date, l.rule));
    }
    return {};
}

std::string CDataSource_Date::get_text() const {
    SYSTEMTIME date = CClock::now();
    if (offset_on == 1) apply_offset(&date, offset_amount, offset_unit);
    return write_layout(date, layout);
}

std::string CDataSource_Date::format_date(int l) {
    if (l < 0) return {};
    if (offset_on == 0) offset_date = CClock::now();
    return write_layout(offset_date, l, true);
}

void CDataSource_Date::set_value(const std::string& value) { reserved_value = value; }

int CDataSource_Date::is_serial(int* out) const {
    *out = 0;
    return 0;
}

int CDataSource_Date::clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const {
    return clone_new(out, source, 0x4B, 0xE8000250u);
}

int CDataSource_Date::copy_from(const CDataSourceBase& other) {
    const bool ok = CGlobal::guard(0x19E, [&] {
        const auto& o = platform::kind_cast<CDataSource_Date>(other, 0xE40000CFu);
        CDataSourceBase::copy_from(o);
        layout = o.layout;
        option = o.option;
        offset_amount = o.offset_amount;
        offset_unit = o.offset_unit;
        offset_on = o.offset_on;
    });
    return ok ? 0 : 1;
}

std::string CDataSource_Date::get_settings_text() const {
    using platform::text::format;
    const std::string l = layout >= 0 && layout < kLayoutCount ? format("%d", layout) : "99";
    const std::string unit = offset_unit >= 0 && offset_unit <= 2 ? format("%d", offset_unit) : "";
    return "[Date][" + l + ";" + format("%d", offset_amount) + "," + unit + "," + (option == 0 ? "0" : "1") + "]";
}

void CDataSource_Date::Serialize(platform::CArchive& ar) {
    CDataSourceBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CDataSource_Date), class_version), layout, option, offset_amount,
              offset_unit, offset_on);
}

} // namespace zelmark
