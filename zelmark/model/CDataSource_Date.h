#pragma once
// Data source of kind 2: the date of the clock, optionally moved by days, months or years.
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/rules/CClock.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace zelmark {

// 1 for a leap year of the Gregorian calendar.
inline int is_leap_year(int year) { return CClock::is_leap_year(year) ? 1 : 0; }

class CDataSource_Date : public CDataSourceBase {
    DECLARE_SERIAL(CDataSource_Date)
public:
    enum { kLayoutCount = CDateTimeFormat::kDateLayoutCount };

    CDataSource_Date();
    ~CDataSource_Date() override;

    void Serialize(platform::CArchive& ar) override;
    std::string get_text() const override;
    void set_value(const std::string& value) override;
    int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const override;
    int copy_from(const CDataSourceBase& other) override;
    std::string get_settings_text() const override;
    int is_serial(int* out) const override;

    // The reference date (the editors' preview) in `layout`; the current date when the offset is off.
    std::string format_date(int layout);

    int set_layout(int v) {
        layout = v;
        return 0;
    }
    int get_layout(int* out) const {
        *out = layout;
        return 0;
    }
    int set_offset(int v) {
        offset_amount = v;
        return 0;
    }
    int get_offset(int* out) const {
        *out = offset_amount;
        return 0;
    }
    int set_offset_unit(int v) {
        offset_unit = v;
        return 0;
    }
    int get_offset_unit(int* out) const {
        *out = offset_unit;
        return 0;
    }
    int set_option(int v) {
        option = v;
        return 0;
    }
    int get_option(int* out) const {
        *out = option;
        return 0;
    }

    // out = the current date and time moved by `amount` in `unit` (0 days, 1 months, 2 years);
    // another unit leaves out unchanged.
    static int apply_offset(SYSTEMTIME* out, int amount, int unit);
    // The moment `from` moved the same way (apply_offset on a given date), kept within
    // 1 January 1601 to 31 December 30827.
    static SYSTEMTIME moved(const SYSTEMTIME& from, int amount, int unit) {
        return CDateTimeFormat::moved(from, amount, unit);
    }
    // The days of a move by months or years from a date of that month and year.
    static std::int64_t months_to_days(int month, int year, int amount) {
        return CDateTimeFormat::months_to_days(month, year, amount);
    }
    static std::int64_t years_to_days(int month, int year, int amount) {
        return CDateTimeFormat::years_to_days(month, year, amount);
    }
    static int day_of_year(const SYSTEMTIME& date) { return CDateTimeFormat::day_of_year(date); }
    static int week_of_year(const SYSTEMTIME& date, int rule) { return CDateTimeFormat::week_of_year(date, rule); }
    // `date` written in `layout` (empty for a layout outside 0-38). `last_three` keeps the last
    // three characters of layout 28's year (the preview) rather than its characters 2 to 4.
    static std::string write_layout(const SYSTEMTIME& date, int layout, bool last_three = false);

    std::uint32_t class_version = 1;
    int layout = 0;
    int offset_amount = 0;
    int offset_unit = 0;    // 0 days, 1 months, 2 years
    int option = 0;         // printer clock: carried for the printer-command path
    SYSTEMTIME offset_date; // the date the editors' previews show
    int offset_on = 0;
};

} // namespace zelmark
