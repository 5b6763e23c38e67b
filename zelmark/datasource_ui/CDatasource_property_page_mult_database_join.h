#pragma once
// The "Multi-Database Joins" page: the twin of the Connection page for joins between tables of
// different databases of the set; its table cells hold "alias.table".
#include <cstdint>

#include "zelmark/datasource_ui/CJoinGridPage.h"

namespace zelmark {

class CDatasource_property_page_mult_database_join : public CJoinGridPage {
public:
    enum { IDD = 262 };
    static constexpr std::uint32_t kWrongDialog = 0xE40001FAu;

    CDatasource_property_page_mult_database_join();
    ~CDatasource_property_page_mult_database_join() override;
};

} // namespace zelmark
