#pragma once
// The paper size page of the new-label wizard (dialog 156): one of the printer's papers, or a size
// typed in, and the orientation.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QComboBox;
class QLineEdit;

namespace zelmark {

class CWizard_page_set_size : public CWizardDlgBase {
public:
    enum Control {
        IDC_PAPERS = 1440,
        IDC_PORTRAIT = 1081,
        IDC_LANDSCAPE = 1082,
        IDC_WIDTH = 1068,
        IDC_HEIGHT = 1070,
        IDC_WIDTH_CAPTION = 1117,
        IDC_HEIGHT_CAPTION = 1118
    };

    explicit CWizard_page_set_size(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    void select_wizard_paper(int index);
    void show_wizard_paper_size();
    void on_orientation();
    void on_size_typed(bool width);
    // Orientation and the page's shape into the format's label setting. 0.
    int store_orientation(CPaperFormat& format);
    // Shows the orientation choice.
    void show_orientation();
    QComboBox* paper_list() const { return m_papers; }

    double list_paper_width = 0;
    int orientation = -1; // 0 portrait, 1 landscape
    double height = 0;
    double width = 0;
    // The paper name shown when the page was entered.
    std::string saved_paper_name;

private:
    QComboBox* m_papers = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};

} // namespace zelmark
