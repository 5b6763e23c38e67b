#pragma once
// The wizard's table page: the tables of the source, and the ones to use under the names they
// will have in the label's database set (the source table behind each name is remembered).
#include <map>
#include <string>
#include <vector>

#include "zelfeed/database/TableInfo.h"
#include "zelmark/datasource_ui/CWizardPage.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CMyButton;

class CWizard_datasource_select_table_odbc : public CWizardPage {
public:
    enum {
        IDD = 268,
        IDC_TABLE_TYPE = 1410,
        IDC_DELETE_ALL = 1408,
        IDC_DELETE = 1265,
        IDC_ADD_ALL = 1281,
        IDC_ADD = 1264,
        IDC_AVAILABLE = 1357,
        IDC_CHOSEN = 1439
    };
    static constexpr std::uint32_t kWrongParent = 0xE4000315u;

    explicit CWizard_datasource_select_table_odbc(zelfeed::CAllDataBase_SQLite* set);
    ~CWizard_datasource_select_table_odbc() override;

    bool OnInitDialog() override;
    int clear_available();
    int clear_chosen();
    void add_table();
    void add_all_tables();
    void remove_table();
    void remove_all_tables();
    void select_table_types();
    // Next and Finish of the wizard by the number of chosen tables.
    void update_buttons();
    // The rows of a list: name and type.
    std::vector<std::pair<std::string, std::string>> rows(const QTreeWidget* list) const;
    void add_available(const std::string& name, const std::string& type);

    CMyButton* table_type_button = nullptr;
    CMyButton* delete_all_button = nullptr;
    CMyButton* delete_button = nullptr;
    CMyButton* add_all_button = nullptr;
    CMyButton* add_button = nullptr;
    QTreeWidget* available_list = nullptr;
    QTreeWidget* chosen_list = nullptr;
    zelfeed::CAllDataBase_SQLite* database_set;
    std::map<std::string, std::string> name_map; // shown name -> source name
    std::string connection_text;
    std::vector<std::string> table_types = {"TABLE", "VIEW", "SYNONYM"};
    std::vector<zelfeed::TableInfo> table_infos;

protected:
    QWidget* first_control() const override;

private:
    void move_to_chosen(QTreeWidgetItem* item);
};

} // namespace zelmark
