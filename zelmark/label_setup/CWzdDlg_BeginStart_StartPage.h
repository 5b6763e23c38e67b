#pragma once
// The one page of the password wizards (dialog 437): a password of at most 32 characters and a
// second edit to repeat it.
#include <QWidget>
#include <string>

#include "zelmark/widgets/CWzdDlg.h"

class QLineEdit;

namespace zelmark {

class CWzdDlg_BeginStart_StartPage : public QWidget, public CWizardPageWindow {
public:
    enum Control { IDC_PASSWORD = 1000, IDC_REPEAT = 1001, IDC_REPEAT_CAPTION = 1702 };
    static constexpr int kMaxLength = 32;

    CWzdDlg_BeginStart_StartPage();

    bool OnInitDialog() override;
    // A text longer than 32 characters keeps its first 32, the caret where it was.
    void on_password_changed();

    std::string password;

private:
    QLineEdit* m_edit = nullptr;
    int m_length_before = 0;
};

} // namespace zelmark
