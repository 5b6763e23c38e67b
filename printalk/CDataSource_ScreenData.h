#pragma once
// A fixed value (given as Base64), which may count.
#include "printalk/CDataSourceBase.h"

namespace printalk {

class CDataSource_ScreenData : public CDataSourceBase {
    DECLARE_DYNAMIC(CDataSource_ScreenData)
public:
    CDataSource_ScreenData();
    ~CDataSource_ScreenData() override;

    int uses_database(const ObjectList&) override { return 0; }
    std::string get_print_text(const ObjectList& objects) override;
    std::string get_text() override;
    void set_value(const std::string& v) override { value = v; }
    std::string get_value_text(const ObjectList&) override { return value; }
    // The Base64 form of the value; the decoded bytes up to the first zero byte.
    void parse_settings(const std::string& settings) override;

    std::string value = "12345678";
};

} // namespace printalk
