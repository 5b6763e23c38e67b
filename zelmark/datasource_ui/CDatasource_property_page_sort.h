#pragma once
// The "Sort" page: the fields of the chosen tables that order the records, each ascending or
// descending. The list shows the fields alphabetically; the records keep the order of adding.
#include <QWidget>
#include <string>
#include <vector>

#include "zelmark/datasource_ui/CSheetPage.h"

class QListWidget;
class QRadioButton;

namespace zelmark {

class CMyButton;

struct sort_record {
    std::string table;
    std::string field;
    int direction = 0; // 0 ascending, nonzero descending
};

class CDatasource_property_page_sort : public QWidget, public CSheetPage {
public:
    enum {
        IDD = 282,
        IDC_ADD = 1264,
        IDC_DELETE = 1265,
        IDC_DELETE_ALL = 1408,
        IDC_AVAILABLE = 1303,
        IDC_SORT = 1304,
        IDC_ASCENDING = 1305,
        IDC_DESCENDING = 1306
    };

    CDatasource_property_page_sort();
    ~CDatasource_property_page_sort() override;

    bool OnInitDialog() override;
    void on_add();
    void on_delete();
    void on_delete_all();
    void on_sort_selchange();
    // The direction buttons into `direction` and into the selected entry's record.
    void on_direction();
    int clear_available_list();
    int clear_sort_list();
    // The radio buttons from `direction` (false) or `direction` from them (true).
    void UpdateData(bool save);
    // Enables or disables both direction buttons.
    void enable_direction(bool on);
    // Adds an entry to a list box that keeps its entries sorted; its position.
    static int add_sorted(QListWidget* list, const std::string& text);

    CMyButton* delete_all_button = nullptr;
    CMyButton* delete_button = nullptr;
    CMyButton* add_button = nullptr;
    QListWidget* available_list = nullptr;
    QListWidget* sort_list = nullptr;
    int direction = 0;
    std::vector<sort_record> sort_records;

private:
    sort_record* record_of(const std::string& entry);
    QRadioButton* ascending_ = nullptr;
    QRadioButton* descending_ = nullptr;
};

} // namespace zelmark
