#pragma once
// The current date, shifted by days, months or years, in one of 39 layouts.
#include <cstdint>

#include "printalk/CDataSourceBase.h"
#include "zelmark/rules/CClock.h"

namespace printalk {

class CDataSource_Date : public CDataSourceBase {
    DECLARE_DYNAMIC(CDataSource_Date)
public:
    CDataSource_Date();
    ~CDataSource_Date() override;

    std::string get_print_text(const ObjectList&) override { return get_text(); }
    std::string get_value_text(const ObjectList&) override { return get_text(); }
    std::string get_text() override;
    void set_value(const std::string& v) override { value_text = v; }
    // layout ";" offset "," unit "," option (separators "," or ";").
    void parse_settings(const std::string& settings) override;

    // The text of a moment by layout n (the empty text outside 0 to 38).
    std::string format(const zelmark::SYSTEMTIME& shifted, int n, bool chinese) const;

    zelmark::SYSTEMTIME today;
    std::string value_text;
    std::string layout;
    std::int32_t offset = 0;
    std::int32_t offset_unit = 0;
    std::int32_t date_option = 0;
};

} // namespace printalk
