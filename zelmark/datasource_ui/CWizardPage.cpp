/*
 * Finds the hosting wizard for a page, throwing the code the page passed in when there is none,
 * and arranges for the page's first control to take the focus.
 */
#include "zelmark/datasource_ui/CWizardPage.h"

#include "platform/errors/ErrorCode.h"
#include "platform/ui/PageFocus.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"

namespace zelmark {

CWizardPage::CWizardPage() {
    setAttribute(Qt::WA_NoSystemBackground);
    // first_control() is asked through the lambda when the page is shown; called directly in this
    // constructor it would reach the base version, which returns null.
    platform::focus_on_show(this, [this] { return first_control(); });
}

CWizardPage::~CWizardPage() = default;

CDatabaseWizardHost* CWizardPage::wizard(std::uint32_t code) const {
    CDatabaseWizardHost* w = wizard_of(this);
    if (!w) platform::throw_code(code);
    return w;
}

} // namespace zelmark
