#pragma once
// "Edit alias": a new name for the database, table or field selected in the Database set
// dialog's tree; a name in use beside it, or one holding ".", is refused.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zelmark {

class CDatasource_edit_alias_dlg : public QDialog {
public:
    enum {
        IDD = 288,
        IDC_LABEL = 1325,
        IDC_CURRENT = 1309,
        IDC_NEW = 1310,
        IDC_IN_USE = 1311,
        IDD_IN_USE_CN = 293,
        IDD_IN_USE_EN = 294
    };

    // `parent` is the Database set dialog, whose tree and working copy are read.
    explicit CDatasource_edit_alias_dlg(QWidget* parent);
    ~CDatasource_edit_alias_dlg() override;

    int DoModal();
    bool OnInitDialog();
    void OnOK();
    // The names shown as in use.
    std::vector<std::string> names_in_use() const;

    QLabel* label = nullptr;
    QLabel* current_name = nullptr;
    QListWidget* in_use = nullptr;
    QLineEdit* new_name = nullptr;
    std::string alias;

protected:
    void accept() override { OnOK(); }
    // Focus entering the edit selects its whole text.
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace zelmark
