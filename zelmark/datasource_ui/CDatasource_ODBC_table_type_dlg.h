#pragma once
// "Table type": the kinds of table by which the tables of an ODBC or OLE DB source are listed.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QCheckBox;

namespace zelmark {

class CDatasource_ODBC_table_type_dlg : public QDialog {
public:
    enum { IDD = 264, IDC_ENTER_NAME = 1423 };
    // The kinds in the order OK writes them, with their check boxes.
    struct kind_box {
        const char* name;
        int control;
    };
    static const std::array<kind_box, 9> kKinds;

    CDatasource_ODBC_table_type_dlg(const std::vector<std::string>& types, QWidget* parent = nullptr);
    ~CDatasource_ODBC_table_type_dlg() override;

    int DoModal();
    bool OnInitDialog();
    void OnOK();

    std::vector<std::string> table_types;

protected:
    void accept() override { OnOK(); }
};

} // namespace zelmark
