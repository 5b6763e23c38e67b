#include "zelmark/label_setup/CWizard_page_welcome.h"

#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/resource.h"

namespace zelmark {

CWizard_page_welcome::CWizard_page_welcome(CWzdDlg_AppInit* wizard) : CWizardDlgBase(IDD_WZ_WELCOME, wizard) {}

int CWizard_page_welcome::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = &m_wizard->select_label;
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
