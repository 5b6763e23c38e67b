#pragma once
// The label size page of the new-label wizard (dialog 441): label size and gaps of a sheet, each
// computed from the other unless typed by hand.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QCheckBox;
class QLineEdit;

namespace zelmark {

class CWizard_page_set_labelsize : public CWizardDlgBase {
public:
    enum Control {
        IDC_WIDTH = 1720,
        IDC_HEIGHT = 1721,
        IDC_GAP_H = 1724,
        IDC_GAP_V = 1725,
        IDC_SIZE_BY_HAND = 1718,
        IDC_GAPS_BY_HAND = 1719
    };

    explicit CWizard_page_set_labelsize(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;
    std::uint32_t paint_page(platform::CDC* dc) override;

    void read_page();
    void show_page();
    void on_size_by_hand();
    void on_gaps_by_hand();
    void on_size_changed();
    void on_gap_changed(bool horizontal);
    void compute_wizard_layout();
    // Gaps and label size of the page into the application's format. 0.
    int store_label_size(CPaperFormat& format);
    // The check states of the two "Manually" boxes.
    int size_check() const;
    int gaps_check() const;

    float label_width = 0, label_height = 0;
    float gap_h = 0, gap_v = 0;
    int size_by_hand = 0, gaps_by_hand = 0;

private:
    QLineEdit* edit(int id) const;
    QCheckBox* box(int id) const;
};

} // namespace zelmark
