#pragma once
// The wizard's first page: two explanatory texts.
#include "zelmark/datasource_ui/CWizardPage.h"

namespace zelmark {

class CWizard_datasource_welcome : public CWizardPage {
public:
    enum { IDD = 229 };
    bool OnInitDialog() override;
};

} // namespace zelmark
