/*
 * Translates the texts of a page that takes no input and keeps nothing.
 */
#include "zelmark/datasource_ui/CWizard_datasource_welcome.h"

#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

bool CWizard_datasource_welcome::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

} // namespace zelmark
