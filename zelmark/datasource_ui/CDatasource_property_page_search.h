#pragma once
// The "Search" page: a grid of search conditions over the fields of the database's chosen tables
// ("(", domain "table.field", operator, condition, ")", connective).
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

namespace zelmark {

class CComboGridCtrl;
class CMyButton;
struct GV_DISPINFO;

class CDatasource_property_page_search : public QWidget, public CSheetPage {
public:
    enum { IDD = 260, IDC_GRID = 1266, IDC_DELETE_ALL = 1445 };
    static constexpr std::uint32_t kWrongDialog = 0xE4000203u;
    static constexpr std::uint32_t kNoDatabase = 0xE8000666u;

    CDatasource_property_page_search();
    ~CDatasource_property_page_search() override;

    bool OnInitDialog() override;
    void on_delete_all();
    void on_choice_made(const GV_DISPINFO& record);

    CMyButton* delete_all_button = nullptr;
    CComboGridCtrl* condition_grid = nullptr;

protected:
    bool event(QEvent* e) override;
};

} // namespace zelmark
