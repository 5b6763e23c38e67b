/*
 * Runs the dialog modally; only IDOK together with an active document makes it copy the working
 * set across, and the document's tree is refreshed after the copy, not before.
 */
#include "zelmark/datasource_ui/DatabaseSetup.h"

#include "platform/ui/MessageSink.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

int run_database_setup(const CDatabaseDialogServices& services, QWidget* parent) {
    CDatasource_property_dialog dlg(services, parent);
    const int result = dlg.DoModal();
    if (result == platform::IDOK)
        if (CZelmarkDoc* doc = dlg.get_active_document()) {
            dlg.working_set.copy(doc->database_set);
            doc->refresh_database_tree();
        }
    return result;
}

} // namespace zelmark
