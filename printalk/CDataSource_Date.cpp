#include "printalk/CDataSource_Date.h"

#include <vector>

#include "platform/text/Text.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_Date, CDataSourceBase)

namespace {

// The settings' values: each ";" or "," ends one; what follows the last becomes value `last`.
std::vector<std::string> split_settings(const std::string& s, std::size_t last) {
    std::vector<std::string> values;
    std::string gathered;
    for (char c : s) {
        if (c == ';' || c == ',') {
            values.push_back(gathered);
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    values.resize(std::max(values.size(), last));
    if (!gathered.empty()) values[last - 1] = gathered;
    values.resize(last);
    return values;
}

} // namespace

CDataSource_Date::CDataSource_Date() {
    kind = kDate;
    display_name = "\xE6\x97\xA5\xE6\x9C\x9F"; // 日期
}

CDataSource_Date::~CDataSource_Date() = default;

void CDataSource_Date::parse_settings(const std::string& settings) {
    std::vector<std::string> v = split_settings(settings, 4);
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

std::string CDataSource_Date::get_text() {
    today = zelmark::CClock::now();
    const zelmark::SYSTEMTIME shifted = zelmark::CDateTimeFormat::moved(today, offset, offset_unit);
    return format(shifted, platform::text::to_int(layout), zelmark::CDateTimeFormat::system_chinese());
}

} // namespace printalk
