#pragma once
// The "SQL" page: a select text of the user's own in place of the one built from the chosen
// tables, joins, searches and sorting of an ODBC or OLE DB database.
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

class QCheckBox;
class QPlainTextEdit;

namespace zelmark {

class CDatasource_property_page_SQL : public QWidget, public CSheetPage {
public:
    enum { IDD = 283, IDC_USE_SQL = 1302, IDC_SQL = 1301 };
    static constexpr std::uint32_t kWrongDialog = 0xE40001F1u;

    CDatasource_property_page_SQL();
    ~CDatasource_property_page_SQL() override;

    bool OnInitDialog() override;
    // The check box was clicked (it has already changed).
    void on_use_custom_sql();

    QCheckBox* use_sql_check = nullptr;
    QPlainTextEdit* sql_edit = nullptr;
};

} // namespace zelmark
