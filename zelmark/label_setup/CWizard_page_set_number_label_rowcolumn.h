#pragma once
// The rows and columns page of the new-label wizard (dialog 444): how many labels a sheet holds
// across and down, 1 to 9999 each.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QLineEdit;
class QSpinBox;

namespace zelmark {

class CWizard_page_set_number_label_rowcolumn : public CWizardDlgBase {
public:
    enum Control { IDC_ROWS = 1712, IDC_COLUMNS = 1713, IDC_ROWS_SPIN = 1714, IDC_COLUMNS_SPIN = 1715 };

    explicit CWizard_page_set_number_label_rowcolumn(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    void load(int rows, int columns);
    void read_page();
    void show_page();
    void on_changed(bool rows_edit);
    int store(CPaperFormat& format);

    int initialised = 0;
    double columns = 0;
    double rows = 0;

private:
    QLineEdit* m_rows = nullptr;
    QLineEdit* m_columns = nullptr;
    QSpinBox* m_rows_spin = nullptr;
    QSpinBox* m_columns_spin = nullptr;
};

} // namespace zelmark
