#include "printalk/CDataSource_Clock.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "zelmark/rules/CDateTimeFormat.h"

namespace printalk {

CDataSource_Clock::~CDataSource_Clock() = default;

std::string CDataSource_Clock::get_text() {
    const zelmark::SYSTEMTIME t = moved(zelmark::CClock::now());
    return format(t, platform::text::to_int(layout), zelmark::CDateTimeFormat::system_chinese());
}

void CDataSource_Clock::parse_settings(const std::string& settings) {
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
    values.resize(std::max(values.size(), value_count_));
    if (!gathered.empty()) values[value_count_ - 1] = gathered;
    values.resize(value_count_);
    read_values(values);
}

} // namespace printalk
