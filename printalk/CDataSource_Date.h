#pragma once
// The current date, shifted by days, months or years, in one of 39 layouts. Settings:
// layout ";" offset "," unit "," option (separators "," or ";").
#include <cstdint>

#include "printalk/CDataSource_Clock.h"

namespace printalk {

class CDataSource_Date : public CDataSource_Clock {
    DECLARE_DYNAMIC(CDataSource_Date)
public:
    CDataSource_Date();
    ~CDataSource_Date() override;

    // The text of a moment by layout n (the empty text outside 0 to 38).
    std::string format(const zelmark::SYSTEMTIME& shifted, int n, bool chinese) const override;

    zelmark::SYSTEMTIME today;
    std::int32_t offset = 0;
    std::int32_t offset_unit = 0;
    std::int32_t date_option = 0;

protected:
    zelmark::SYSTEMTIME moved(const zelmark::SYSTEMTIME& now) override;
    void read_values(const std::vector<std::string>& values) override;
};

} // namespace printalk
