#pragma once
// The "Connection" page: a grid of join conditions between the tables of one database.
#include <cstdint>

#include "zelmark/datasource_ui/CJoinGridPage.h"

namespace zelmark {

class CDatasource_property_page_join : public CJoinGridPage {
public:
    enum { IDD = 281 };
    static constexpr std::uint32_t kWrongDialog = 0xE40001F9u;

    CDatasource_property_page_join();
    ~CDatasource_property_page_join() override;
};

} // namespace zelmark
