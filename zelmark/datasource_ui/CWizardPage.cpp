#include "zelmark/datasource_ui/CWizardPage.h"

#include "platform/errors/ErrorCode.h"
#include "platform/ui/PageFocus.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"

namespace zelmark {

CWizardPage::CWizardPage() {
    setAttribute(Qt::WA_NoSystemBackground);
    platform::focus_on_show(this, [this] { return first_control(); });
}

CWizardPage::~CWizardPage() = default;

CWzdDlg_Datasource* CWizardPage::wizard(std::uint32_t code) const {
    auto* w = dynamic_cast<CWzdDlg_Datasource*>(parentWidget());
    if (!w) platform::throw_code(code);
    return w;
}

} // namespace zelmark
