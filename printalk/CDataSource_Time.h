#pragma once
// The current time, shifted by hours and minutes, in one of 21 layouts. Settings:
// layout ";" option "," hours "," minutes "," option (separators "," or ";").
#include <cstdint>

#include "printalk/CDataSource_Clock.h"

namespace printalk {

class CDataSource_Time : public CDataSource_Clock {
    DECLARE_DYNAMIC(CDataSource_Time)
public:
    CDataSource_Time();
    ~CDataSource_Time() override;

    // The text of a moment by layout n (any other layout: "h:mm" with the marker).
    std::string format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const override;

    std::int32_t offset_hours = 0;
    std::int32_t offset_minutes = 0;
    std::int32_t time_option_1 = 0;
    std::int32_t time_option_2 = 0;

protected:
    zelmark::SYSTEMTIME moved(const zelmark::SYSTEMTIME& now) override;
    void read_values(const std::vector<std::string>& values) override;
};

} // namespace printalk
