#pragma once
// The label shape page of the new-label wizard (dialog 159): a rectangle with rounded or straight
// corners (the ellipse and round buttons are not shown).
#include "zelmark/label_setup/CWizardDlgBase.h"

namespace zelmark {

class CWizard_page_set_label_shape : public CWizardDlgBase {
public:
    enum Control { IDC_ROUNDED = 1430, IDC_SQUARE = 1431, IDC_ELLIPSE = 1435, IDC_ROUND = 1437 };

    explicit CWizard_page_set_label_shape(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;
    std::uint32_t paint_page(platform::CDC* dc) override;

    void on_shape(int shape);
    // Checks the button of the application's shape (none for an ellipse or a round label).
    void show_shape();
    // The shape is written when a button is clicked. 0.
    int store(CPaperFormat&) { return 0; }

    int shape = 0;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace zelmark
