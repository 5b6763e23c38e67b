#include "printalk/CDataSource_Time.h"

#include <vector>

#include "platform/text/Text.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Time, CDataSourceBase)

CDataSource_Time::CDataSource_Time() {
    kind = kTime;
    display_name = "\xE6\x97\xB6\xE9\x97\xB4"; // 时间
}

CDataSource_Time::~CDataSource_Time() = default;

void CDataSource_Time::parse_settings(const std::string& settings) {
    std::vector<std::string> values;
    std::string gathered;
    for (char c : settings) {
        if (c == ';' || c == ',') {
            values.push_back(gathered);
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    values.resize(std::max<std::size_t>(values.size(), 5));
    if (!gathered.empty()) values[4] = gathered;
    layout = values[0];
    time_option_1 = platform::text::to_int(values[1]);
    offset_hours = platform::text::to_int(values[2]);
    offset_minutes = platform::text::to_int(values[3]);
    time_option_2 = platform::text::to_int(values[4]);
}

std::string CDataSource_Time::format(const zelmark::SYSTEMTIME& t, int n, bool chinese) const {
    std::string marker = zelmark::CDateTimeFormat::designator(t, chinese);
    if (english == 1) {
        if (marker == "\xE4\xB8\x8A\xE5\x8D\x88") marker = "AM";      // 上午
        else if (marker == "\xE4\xB8\x8B\xE5\x8D\x88") marker = "PM"; // 下午
    }
    return zelmark::CDateTimeFormat::time_layout(t, n, marker);
}

std::string CDataSource_Time::get_text() {
    zelmark::SYSTEMTIME t = zelmark::CClock::now();
    t = zelmark::CClock::add_minutes(t, static_cast<long long>(offset_hours) * 60 + offset_minutes);
    return format(t, platform::text::to_int(layout), zelmark::CDateTimeFormat::system_chinese());
}

} // namespace printalk
