#pragma once
// The page margins page of the new-label wizard (dialog 443): the four margins of a sheet.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QLineEdit;

namespace zelmark {

class CWizard_page_set_pagemargin : public CWizardDlgBase {
public:
    enum Control { IDC_BOTTOM = 1711, IDC_LEFT = 1116, IDC_RIGHT = 1069, IDC_TOP = 1710 };

    explicit CWizard_page_set_pagemargin(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    // The application's margins into the page.
    void load_margins();
    void read_page();
    void show_page();
    void on_margin_changed(int id);
    int store(CPaperFormat& format);

    double bottom = 0, left = 0, right = 0, top = 0;

private:
    QLineEdit* edit(int id) const;
};

} // namespace zelmark
