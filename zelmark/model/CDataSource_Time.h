#pragma once
// Data source of kind 3: the time of the clock, optionally moved by hours and minutes.
#include "zelmark/model/CDataSourceBase.h"
#include "zelmark/rules/CClock.h"

namespace zelmark {

class CDataSource_Time : public CDataSourceBase {
    DECLARE_SERIAL(CDataSource_Time)
public:
    enum { kLastLayout = 21 };

    CDataSource_Time();
    ~CDataSource_Time() override;

    void Serialize(platform::CArchive& ar) override;
    // The clock moved by the offset whether it is on or not.
    std::string get_print_text(const CLabelContext& label) const override;
    // The clock, moved by the offset when it is on.
    std::string get_text() const override;
    void set_value(const std::string& value) override;
    int clone(std::unique_ptr<CDataSourceBase>* out, const CDataSourceBase& source) const override;
    int copy_from(const CDataSourceBase& other) override;
    std::string get_settings_text() const override;
    int is_serial(int* out) const override;

    // The editors' samples: the current time (moved by the offset when it is on) in `layout`, kept
    // as the moment last formatted; empty for a negative layout.
    std::string format_time(int layout);
    // The editors' preview: the same text.
    std::string format_now(int layout);

    int set_layout(int v) {
        layout = v;
        return 0;
    }
    int get_layout(int* out) const {
        *out = layout;
        return 0;
    }
    int set_offset_hours(int v) {
        offset_hours = v;
        return 0;
    }
    int get_offset_hours(int* out) const {
        *out = offset_hours;
        return 0;
    }
    int set_offset_minutes(int v) {
        offset_minutes = v;
        return 0;
    }
    int get_offset_minutes(int* out) const {
        *out = offset_minutes;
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

    // `t` written in `layout` with the AM/PM designator; 0, above 21 and negative layouts give
    // the fallback form "h:mm" and the designator.
    static std::string write_layout(const SYSTEMTIME& t, int layout);

    std::uint32_t class_version = 1;
    int layout = 0;
    int offset_hours = 0;
    int offset_minutes = 0;
    int option = 0; // printer clock: carried for the printer-command path
    int offset_on = 0;
    SYSTEMTIME offset_time; // the moment the editors last formatted

private:
    // The moment a text of the clock shows.
    SYSTEMTIME moment(bool always_offset) const;
};

} // namespace zelmark
