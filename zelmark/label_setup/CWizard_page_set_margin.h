#pragma once
// The side margins page of the new-label wizard (dialog 155): the unused material left and right
// of the labels on a roll, or none.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QLineEdit;

namespace zelmark {

class CWizard_page_set_margin : public CWizardDlgBase {
public:
    enum Control { IDC_WITH_MATERIAL = 1434, IDC_WITHOUT_MATERIAL = 1089, IDC_LEFT = 1116, IDC_RIGHT = 1069 };

    explicit CWizard_page_set_margin(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    void on_with_material();
    void on_without_material();
    void on_left_changed();
    void on_right_changed();
    // The side margins and the label width into the format's label setting. 0.
    int store_side_margins(CPaperFormat& format);
    // Reads the edits; false for a margin that is no number or lies outside 0 to 100 (with the
    // range message when `report` is set).
    bool read_page(bool report = true);
    void show_page();

    double label_width = 0;
    int liner = 0; // 0 with unused material, 1 without
    double left_margin = 1.3;
    double right_margin = 1.3;
    double saved_left = 1.3, saved_right = 1.3;
    double total_width = 0;

private:
    QLineEdit* m_left = nullptr;
    QLineEdit* m_right = nullptr;
};

} // namespace zelmark
