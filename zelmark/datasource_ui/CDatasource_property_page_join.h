#pragma once
// The "Connection" page: a grid of join conditions between the tables of one database, one row
// per condition (left table, left field, operator, right table, right field, connection type).
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

namespace zelmark {

class CComboGridCtrl;
class CMyButton;
struct GV_DISPINFO;

class CDatasource_property_page_join : public QWidget, public CSheetPage {
public:
    enum { IDD = 281, IDC_GRID = 1266, IDC_DELETE_ALL = 1445 };
    static constexpr std::uint32_t kWrongDialog = 0xE40001F9u;

    CDatasource_property_page_join();
    ~CDatasource_property_page_join() override;

    bool OnInitDialog() override;
    void OnGridChoice(const GV_DISPINFO& record);
    void OnDeleteAll();

    CMyButton* delete_all_button = nullptr;
    CComboGridCtrl* grid = nullptr;

protected:
    bool event(QEvent* e) override;
};

} // namespace zelmark
