#include "printalk/CDataSource_ScreenData.h"

#include "platform/text/CBase64.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_ScreenData, CDataSourceBase)

CDataSource_ScreenData::CDataSource_ScreenData() {
    kind = kScreenData;
    display_name = "\xE5\xB1\x8F\xE5\xB9\x95\xE6\x95\xB0\xE6\x8D\xAE"; // 屏幕数据
}

CDataSource_ScreenData::~CDataSource_ScreenData() = default;

void CDataSource_ScreenData::parse_settings(const std::string& settings) {
    // The value whole, as the label holds it: a record drops a NUL byte as it drops every control
    // byte, and what follows it is printed.
    value = platform::text::CBase64::decode(settings);
}

std::string CDataSource_ScreenData::get_text() {
    int on = 0;
    is_serial(&on);
    return on ? counted(value, Counting::ScreenData) : value;
}

std::string CDataSource_ScreenData::get_print_text(const ObjectList&) { return get_text(); }

} // namespace printalk
