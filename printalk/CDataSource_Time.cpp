#include "printalk/CDataSource_Time.h"

#include "platform/text/Text.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Time, CDataSourceBase)

CDataSource_Time::CDataSource_Time() : CDataSource_Clock(5) {
    kind = kTime;
    display_name = "\xE6\x97\xB6\xE9\x97\xB4"; // 时间
}

CDataSource_Time::~CDataSource_Time() = default;

void CDataSource_Time::read_values(const std::vector<std::string>& v) {
    layout = v[0];
    time_option_1 = platform::text::to_int(v[1]);
    offset_hours = platform::text::to_int(v[2]);
    offset_minutes = platform::text::to_int(v[3]);
    time_option_2 = platform::text::to_int(v[4]);
}

std::string CDataSource_Time::format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const {
    std::string marker = zelmark::CDateTimeFormat::designator(t, chinese);
    if (english == 1) {
        if (marker == "\xE4\xB8\x8A\xE5\x8D\x88") marker = "AM";      // 上午
        else if (marker == "\xE4\xB8\x8B\xE5\x8D\x88") marker = "PM"; // 下午
    }
    return zelmark::CDateTimeFormat::time_layout(t, n, marker);
}

zelmark::SYSTEMTIME CDataSource_Time::moved(const zelmark::SYSTEMTIME& now) {
    return zelmark::CClock::add_minutes(now, static_cast<long long>(offset_hours) * 60 + offset_minutes);
}

} // namespace printalk
