#include "printalk/CDataSource_Date.h"

#include "platform/text/Text.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Date, CDataSourceBase)

CDataSource_Date::CDataSource_Date() : CDataSource_Clock(4) {
    kind = kDate;
    display_name = "\xE6\x97\xA5\xE6\x9C\x9F"; // 日期
}

CDataSource_Date::~CDataSource_Date() = default;

void CDataSource_Date::read_values(const std::vector<std::string>& v) {
    layout = v[0];
    offset = platform::text::to_int(v[1]);
    offset_unit = platform::text::to_int(v[2]);
    date_option = platform::text::to_int(v[3]);
}

std::string CDataSource_Date::format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const {
    zelmark::CDateTimeFormat::DateStyle style;
    style.codes = english == 1;
    style.chinese = chinese;
    return zelmark::CDateTimeFormat::date_layout(t, n, style);
}

zelmark::SYSTEMTIME CDataSource_Date::moved(const zelmark::SYSTEMTIME& now) {
    today = now;
    return zelmark::CDateTimeFormat::moved(today, offset, offset_unit);
}

} // namespace printalk
