#pragma once
// The "Multi-Database Joins" page: the twin of the Connection page for joins between tables of
// different databases of the set; its table cells hold "alias.table".
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

namespace zelmark {

class CComboGridCtrl;
class CMyButton;
struct GV_DISPINFO;

class CDatasource_property_page_mult_database_join : public QWidget, public CSheetPage {
public:
    enum { IDD = 262, IDC_GRID = 1266, IDC_DELETE_ALL = 1445 };
    static constexpr std::uint32_t kWrongDialog = 0xE40001FAu;

    CDatasource_property_page_mult_database_join();
    ~CDatasource_property_page_mult_database_join() override;

    bool OnInitDialog() override;
    void OnGridChoice(const GV_DISPINFO& record);
    void OnDeleteAll();

    CMyButton* delete_all_button = nullptr;
    CComboGridCtrl* grid = nullptr;

protected:
    bool event(QEvent* e) override;
};

} // namespace zelmark
