#pragma once
// The label sequence page of the new-label wizard (dialog 442): the corner where the labels of a
// page start and the direction they run, previewed with each label's running number.
#include "zelmark/label_setup/CWizardDlgBase.h"

class QComboBox;

namespace zelmark {

class CWizard_page_set_labelsequence : public CWizardDlgBase {
public:
    enum Control { IDC_START = 1726, IDC_DIRECTION = 1727 };

    explicit CWizard_page_set_labelsequence(CWizardHost* wizard);

    bool OnInitDialog() override;
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;

    // Selects the stored codes.
    void select(int start_corner, int direction);
    void on_start_changed();
    void on_direction_changed();
    int store(CPaperFormat& format);

    QComboBox* start_list = nullptr;
    QComboBox* direction_list = nullptr;
};

} // namespace zelmark
