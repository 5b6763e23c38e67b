/*
 * Finds a page's wizard by casting its direct parent to the interface.
 */
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"

#include <QWidget>

namespace zelmark {

CDatabaseWizardHost* wizard_of(const QWidget* page) {
    return dynamic_cast<CDatabaseWizardHost*>(page ? page->parentWidget() : nullptr);
}

} // namespace zelmark
