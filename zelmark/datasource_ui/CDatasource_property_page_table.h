#pragma once
// The "Table" page: which tables of an ODBC or OLE DB database the label uses. The left list
// holds the tables the outside database lists and that are not chosen, the right list the chosen
// ones; choosing a table creates it, with its fields, in the working copy and in the tree.
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>

#include "zelmark/datasource_ui/CSheetPage.h"

class QTreeWidget;

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CMyButton;

class CDatasource_property_page_table : public QWidget, public CSheetPage {
public:
    enum {
        IDD = 280,
        IDC_TABLE_TYPE = 1410,
        IDC_DELETE_ALL = 1408,
        IDC_DELETE = 1265,
        IDC_ADD_ALL = 1281,
        IDC_ADD = 1264,
        IDC_AVAILABLE = 1357,
        IDC_USED = 1439
    };

    CDatasource_property_page_table();
    ~CDatasource_property_page_table() override;

    bool OnInitDialog() override;
    int clear_available_list();
    int clear_used_list();
    void on_add();
    void on_add_all();
    void on_delete();
    void on_delete_all();
    void on_table_type();

    CMyButton* table_type_button = nullptr;
    CMyButton* delete_all_button = nullptr;
    CMyButton* delete_button = nullptr;
    CMyButton* add_all_button = nullptr;
    CMyButton* add_button = nullptr;
    QTreeWidget* available_list = nullptr;
    QTreeWidget* used_list = nullptr;
    zelfeed::CAllDataBase_SQLite* database_set = nullptr;
    std::map<std::string, std::string> name_map; // chosen name -> source name

private:
    // Steps 1-9 of on_add for one available item; `single` is on_add itself.
    void add_item(int index, bool single);
    // Steps 1-5 of on_delete for one chosen item.
    void delete_item(int index);
    void tab_refresh();
};

} // namespace zelmark
