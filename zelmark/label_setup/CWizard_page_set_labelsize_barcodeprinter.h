#pragma once
// The roll label size page of the new-label wizard (dialog 446): a label printer's paper as the
// label, with its width less the side margins.
#include <string>

#include "zelmark/label_setup/CWizardDlgBase.h"

class QComboBox;
class QLineEdit;

namespace zelmark {

class CWizard_page_set_labelsize_barcodeprinter : public CWizardDlgBase {
public:
    enum Control { IDC_SIZES = 1440, IDC_VERTICAL = 1081, IDC_LANDSCAPE = 1082, IDC_WIDTH = 1068, IDC_HEIGHT = 1070 };

    explicit CWizard_page_set_labelsize_barcodeprinter(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    void select_roll_size(int index);
    void show_page();
    void show_orientation();
    QComboBox* size_list() const { return m_sizes; }

    double width = 0;
    double height = 0;
    int orientation = -1; // 0 vertical, 1 landscape
    std::string paper_name;
    std::string saved_paper_name;

private:
    QComboBox* m_sizes = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};

} // namespace zelmark
