#pragma once
// What the Connection and Multi-Database Joins pages share: a grid of join conditions, one row per
// condition (left table, left field, operator, right table, right field, connection type), with
// the operators to choose from, the fields of a chosen table offered in the next column, a
// complete row getting "Inner Join" and an empty row below it, and "Delete all".
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

namespace zelmark {

class CComboGridCtrl;
class CMyButton;
struct GV_DISPINFO;

class CJoinGridPage : public QWidget, public CSheetPage {
public:
    enum { IDC_GRID = 1266, IDC_DELETE_ALL = 1445 };

    ~CJoinGridPage() override;

    bool OnInitDialog() override;
    void OnGridChoice(const GV_DISPINFO& record);
    void OnDeleteAll();

    CMyButton* delete_all_button = nullptr;
    CComboGridCtrl* grid = nullptr;

protected:
    // What tells the pages apart.
    struct Kind {
        unsigned template_id;
        std::uint32_t wrong_dialog; // thrown when the page is in no Database set dialog
        std::uint32_t delete_all_guard;
        std::uint32_t choice_guard;
        const char* first_row_heading;
        // Joins between databases: the table cells hold "alias.table", a pick counts only while
        // the root node is selected, and a row is complete without its operator.
        bool across_databases;
    };
    explicit CJoinGridPage(const Kind& kind);
    bool event(QEvent* e) override;

private:
    Kind kind_;
};

} // namespace zelmark
