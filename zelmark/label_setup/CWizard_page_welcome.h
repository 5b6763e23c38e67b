#pragma once
// The first page of the new-label wizard's list (dialog 158). The wizard leaves it while it starts,
// so it is never shown; leaving it leads to the select label page.
#include "zelmark/label_setup/CWizardDlgBase.h"

namespace zelmark {

class CWizard_page_welcome : public CWizardDlgBase {
public:
    explicit CWizard_page_welcome(CWizardHost* wizard);
    int leave_page(CWizardDlgBase* from, CWizardDlgBase** out) override;
};

} // namespace zelmark
