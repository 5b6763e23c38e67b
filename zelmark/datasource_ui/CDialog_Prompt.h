#pragma once
// The password hint before the connection settings: a reminder to let the password be saved,
// with a check box that switches the hint off for good ([prompt] IsPrompt=false in the ini file).
#include <QDialog>
#include <string>

class QCheckBox;

namespace zelmark {

class CMyButton;

class CDialog_Prompt : public QDialog {
public:
    enum { IDD = 419, IDC_TEXT = 1513, IDC_NO_MORE = 1446 };

    // `ini_path` is the ini file that holds the setting.
    explicit CDialog_Prompt(std::string ini_path, QWidget* parent = nullptr);
    ~CDialog_Prompt() override;

    int DoModal();
    bool OnInitDialog();
    // With the check box ticked the hint is switched off; then the dialog ends with IDOK.
    void OnOK();

    CMyButton* ok_button = nullptr;
    CMyButton* cancel_button = nullptr;
    QCheckBox* no_more = nullptr;

protected:
    void accept() override { OnOK(); }

private:
    std::string ini_path_;
};

} // namespace zelmark
