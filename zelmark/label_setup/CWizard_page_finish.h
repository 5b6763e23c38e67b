#pragma once
// The finish page of the new-label wizard (dialog 157): a summary of the label format and its
// preview.
#include <string>
#include <vector>

#include "zelmark/label_setup/CWizardDlgBase.h"

class QListWidget;

namespace zelmark {

class CWizard_page_finish : public CWizardDlgBase {
public:
    enum Control { IDC_SUMMARY = 1436 };

    explicit CWizard_page_finish(CWizardHost* wizard);

    bool OnInitDialog() override;
    int fill_summary();
    std::vector<std::string> summary() const;
};

} // namespace zelmark
