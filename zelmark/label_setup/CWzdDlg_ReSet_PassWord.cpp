#include "zelmark/label_setup/CWzdDlg_ReSet_PassWord.h"

#include <QPainter>
#include <QPushButton>

#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWizardDlgBase.h"
#include "zelmark/label_setup/resource.h"

namespace zelmark {

CWzdDlg_ReSet_PassWord::CWzdDlg_ReSet_PassWord(int mode_, QWidget* parent) : CWzdDlg(mode_, parent) {}

CWzdDlg_ReSet_PassWord::~CWzdDlg_ReSet_PassWord() { page.setParent(nullptr); }

bool CWzdDlg_ReSet_PassWord::OnInitDialog() {
    CWzdDlg::OnInitDialog();
    // The page is shown: what a password entered here should do is settled nowhere, so the
    // wizard asks for it and ends with nothing changed.
    SetActivePage(0);
    return true;
}

int CWzdDlg_ReSet_PassWord::AddPages() {
    AddPage(&page, "Welcome", IDD_WZ_PASSWORD);
    return 0;
}

int CWzdDlg_ReSet_PassWord::SetActivePage(int index) {
    QWidget* shown = nullptr;
    if (current_index >= 0 && get_page(current_index, &shown) == 0) shown->hide();
    enable_button(IDC_BACK, true);
    enable_button(IDC_NEXT, true);
    current_index = index;
    if (index >= 0 && get_page(index, &shown) == 0) {
        shown->show();
        UpdateButtons();
        if (index == 1) enable_button(IDC_BACK, false);
        if (index == page_count() - 1) enable_button(IDC_NEXT, false);
    }
    on_page_shown(index);
    return 0;
}

void CWzdDlg_ReSet_PassWord::UpdateButtons() {
    const bool all = mode == 1;
    show_button(IDC_BACK, all);
    show_button(IDC_NEXT, all);
    show_button(IDC_FINISH, true);
    show_button(IDC_CANCEL, true);
    show_button(IDC_CLOSE, all);
    // The frame's Close lies over Next and Finish (a wizard shows one or the other); shown beside
    // them, it moves left of Back so that no button covers another.
    QPushButton* close = button(IDC_CLOSE);
    const QPushButton* back = button(IDC_BACK);
    const QPushButton* next = button(IDC_NEXT);
    if (all && close && back && next && !m_close_moved) {
        const int gap = next->x() - back->geometry().right() - 1;
        close->move(back->x() - gap - close->width(), close->y());
        m_close_moved = true;
    }
}

void CWzdDlg_ReSet_PassWord::paint_background(QPainter& p) {
    if (isMinimized()) return;
    CWzdDlg::paint_background(p);
    p.setPen(Qt::white);
    const std::string title = zelfeed::CLanguage::TranslateTab_s(m_title);
    p.drawText(5, 3 + p.fontMetrics().ascent(), QString::fromStdString(title));
}

CWzdDlg_BeginStart::CWzdDlg_BeginStart(int mode_, QWidget* parent) : CWzdDlg_ReSet_PassWord(mode_, parent) {
    m_title = "Zelmark Login";
}

bool CWzdDlg_BeginStart::OnInitDialog() {
    CWzdDlg_ReSet_PassWord::OnInitDialog();
    wizardpage::show(&page, CWzdDlg_BeginStart_StartPage::IDC_REPEAT_CAPTION, false);
    wizardpage::show(&page, CWzdDlg_BeginStart_StartPage::IDC_REPEAT, false);
    setWindowTitle("Zelmark Login");
    return true;
}

} // namespace zelmark
