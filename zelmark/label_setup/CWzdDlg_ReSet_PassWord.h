#pragma once
// The password wizards on the wizard frame: the password-change wizard ("Modify Password") and
// the login wizard ("Zelmark Login"). What is typed is neither compared nor stored: they end with
// nothing changed.
#include <string>

#include "zelmark/label_setup/CWzdDlg_BeginStart_StartPage.h"
#include "zelmark/widgets/CWzdDlg.h"

namespace zelmark {

class CWzdDlg_ReSet_PassWord : public CWzdDlg {
public:
    CWzdDlg_ReSet_PassWord(int mode, QWidget* parent);
    ~CWzdDlg_ReSet_PassWord() override;

    bool OnInitDialog() override;
    int SetActivePage(int index) override;
    int AddPages() override;
    void UpdateButtons() override;
    void paint_background(QPainter& p) override;

    CWzdDlg_BeginStart_StartPage page;

protected:
    // The title painted on the background.
    std::string m_title = "Modify Password";

private:
    bool m_close_moved = false;
};

class CWzdDlg_BeginStart : public CWzdDlg_ReSet_PassWord {
public:
    CWzdDlg_BeginStart(int mode, QWidget* parent);
    bool OnInitDialog() override;
};

} // namespace zelmark
