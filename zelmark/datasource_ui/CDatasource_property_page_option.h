#pragma once
// The "Option" page: where one database of the working copy takes its data from. The tree builds
// its controls from the template of the database's kind: the ODBC administrator button, the
// connection settings of the OLE DB kinds, or the file and delimiter of a text file. In place of
// the platform's ODBC administrator, "ODBC manager..." offers the machine's data sources to choose.
#include <cstdint>
#include <functional>
#include <string>

#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/widgets/CMulti_CDialog.h"

namespace zelmark {

class CDatasource_property_page_option : public CMulti_CDialog, public CSheetPage {
public:
    enum {
        IDD = 261,
        IDC_PLACEHOLDER = 1029,
        IDC_ODBC_MANAGER = 1328,
        IDC_SETTINGS = 1349,
        IDC_SELECT_FILE = 1214,
        IDC_VIEW_FILE = 1330,
        IDC_DELIMITER = 1260,
        IDC_PATH = 1301,
        IDC_TYPE = 1322,
        IDC_PATH_LABEL = 1645
    };

    CDatasource_property_page_option();
    ~CDatasource_property_page_option() override;

    // Removes the controls built before and builds template `template_id`.
    void rebuild(unsigned template_id);

    void OnOdbcManager();
    void OnSettings();
    void OnSelectFile();
    void OnViewFile();
    void OnSelchangeDelimiter();

    // The four values of an Access connection text; a missing key leaves its output unchanged.
    static int parse_access_connection(std::string* provider, std::string* data_source, std::string* user_id,
                                       std::string* password, const std::string& text);

    // The platform's ODBC data-source administrator (the database wizard's "ODBC manager"): true
    // when it reports success. This platform has none: the default says so and gives false.
    static std::function<bool(QWidget* owner)>& odbc_administrator();
};

} // namespace zelmark
