#pragma once
// The single or multiple page of the new-label wizard (dialog 440): one label across the roll, or
// rows and columns of labels.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QLineEdit;
class QSpinBox;

namespace zelmark {

class CWizard_page_select_label_single_multi : public CWizardDlgBase {
public:
    enum Control {
        IDC_SINGLE = 1716,
        IDC_MULTIPLE = 1717,
        IDC_ROWS = 1712,
        IDC_COLUMNS = 1713,
        IDC_ROWS_SPIN = 1714,
        IDC_COLUMNS_SPIN = 1715
    };

    explicit CWizard_page_select_label_single_multi(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    void on_single();
    void on_multiple();
    void on_edit_changed();
    // The rows and columns texts as numbers (0 for a text that is not one).
    int rows_text() const;
    int columns_text() const;
    // Shows the choice.
    void update_controls();

    int ready = 0;
    QLineEdit* columns_edit = nullptr;
    QLineEdit* rows_edit = nullptr;
    QSpinBox* rows_spin = nullptr;
    QSpinBox* columns_spin = nullptr;
    int choice = -1; // 0 single label, 1 multiple columns and rows
};

} // namespace zelmark
