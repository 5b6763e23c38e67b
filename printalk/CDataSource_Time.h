#pragma once
// The current time, shifted by hours and minutes, in one of 21 layouts.
#include <cstdint>

#include "printalk/CDataSourceBase.h"
#include "zelmark/rules/CClock.h"

namespace printalk {

class CDataSource_Time : public CDataSourceBase {
    DECLARE_DYNAMIC(CDataSource_Time)
public:
    CDataSource_Time();
    ~CDataSource_Time() override;

    std::string get_print_text(const ObjectList&) override { return get_text(); }
    std::string get_value_text(const ObjectList&) override { return get_text(); }
    std::string get_text() override;
    void set_value(const std::string& v) override { value_text = v; }
    // layout ";" option "," hours "," minutes "," option (separators "," or ";").
    void parse_settings(const std::string& settings) override;

    // The text of a moment by layout n (any other layout: "h:mm" with the marker).
    std::string format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const;

    std::string value_text;
    std::string layout;
    std::int32_t offset_hours = 0;
    std::int32_t offset_minutes = 0;
    std::int32_t time_option_1 = 0;
    std::int32_t time_option_2 = 0;
};

} // namespace printalk
