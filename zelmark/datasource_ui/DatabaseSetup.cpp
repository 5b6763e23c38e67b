#include "zelmark/datasource_ui/DatabaseSetup.h"

#include "platform/ui/MessageSink.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

int run_database_setup(QWidget* parent) {
    CDatasource_property_dialog dlg(parent);
    const int result = dlg.DoModal();
    if (result == platform::IDOK)
        if (CZelmarkDoc* doc = CDatasource_property_dialog::get_active_document()) {
            dlg.working_set.copy(doc->database_set);
            doc->refresh_database_tree();
        }
    return result;
}

int run_database_wizard(int mode, zelfeed::CAllDataBase_SQLite* set, QWidget* owner) {
    CWzdDlg_Datasource wizard(mode, set, owner);
    wizard.background_id = CWzdDlg::kDefaultBackground;
    return wizard.DoModal("CWzdDlg_Datasource");
}

} // namespace zelmark
