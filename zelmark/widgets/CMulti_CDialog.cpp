#include "zelmark/widgets/CMulti_CDialog.h"

#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

void CMulti_CDialog::create_controls_from_template(unsigned template_id, int placeholder_id,
                                                   const platform::resources::ResourceModule* module) {
    m_controls.create_controls_from_template(this, module ? module : zelfeed::CLanguage::GetModule(), template_id,
                                             placeholder_id);
}

} // namespace zelmark
