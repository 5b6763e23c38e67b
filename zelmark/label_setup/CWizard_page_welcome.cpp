/*
 * Passes the wizard on to the select label page: leaving stores `from` there as its previous page
 * and hands that page back through `out`.
 */
#include "zelmark/label_setup/CWizard_page_welcome.h"

#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"

namespace zelmark {

CWizard_page_welcome::CWizard_page_welcome(CWizardHost* wizard) : CWizardDlgBase(IDD_WZ_WELCOME, wizard) {}

int CWizard_page_welcome::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::select_label);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
