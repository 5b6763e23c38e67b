#pragma once
// The ODBC data source of the wizard: a user or system data source picked from a list, or a file
// data source; the table types the table page lists.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/widgets/CMultiDialog.h"

class QComboBox;

namespace zelmark {

class CMyButton;

class CWizard_datasource_select_ODBC : public CMultiDialog, public CSheetPage {
public:
    enum {
        IDD = 265,
        IDD_LIST_AREA = 266,
        IDD_FILE_AREA = 267,
        IDC_TABLE_TYPE = 1274,
        IDC_MANAGER = 1273,
        IDC_TYPE = 1388,
        IDC_PLACEHOLDER = 1276,
        IDC_LIST = 1279,
        IDC_FILE = 1277,
        IDC_BROWSE = 1278
    };
    static constexpr std::uint32_t kWrongParent = 0xE4000314u;

    CWizard_datasource_select_ODBC();
    ~CWizard_datasource_select_ODBC() override;

    bool OnInitDialog() override;
    void select_datasource_type();
    void choose_datasource();
    void manage_datasources();
    void browse_file_datasource();
    void choose_table_types();
    // On "File datasource", a path typed into the file field becomes the data source, as a browsed
    // one does; nothing otherwise.
    void take_typed_file();

    CMyButton* table_type_button = nullptr;
    CMyButton* manager_button = nullptr;
    QComboBox* type_combo = nullptr;
    std::vector<std::string> m_table_types = {"TABLE", "VIEW", "SYNONYM"};
    int m_erase_once = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The viewport of the data-source list, watched for double clicks while the list lives.
    QPointer<QWidget> m_list_viewport;
};

} // namespace zelmark
