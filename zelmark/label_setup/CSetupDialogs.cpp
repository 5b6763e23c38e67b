/*
 * Answers the shell's requests for the setup dialogs by running the matching wizard, file dialog
 * or sheet and handing back its result.
 */
#include "zelmark/label_setup/CSetupDialogs.h"

#include "platform/ui/MessageSink.h"
#include "zelmark/label_setup/CLabelSettingPropertySheet.h"
#include "zelmark/label_setup/CWizard_FileDialog.h"
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelmark/label_setup/CWzdDlg_ReSet_PassWord.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

int CSetupDialogs::run_new_label_wizard(int mode, CPaperFormat& format, int* completed) {
    // Mode 0 starts from the default printer in any case; other modes keep the printer the format
    // names and fall back to the default when the name is empty.
    if (mode == 0 || format.printer.printer_name.empty()) format.printer.SelectDefaultPrinter();
    CWzdDlg_AppInit wizard(mode, format);
    wizard.open_document = open_document;
    // Capturing this is sound because the wizard is a local that ends before the call returns.
    wizard.choose_file = [this](file_dialog_request& request) { return run_file_dialog(request); };
    wizard.background_id = CWzdDlg_AppInit::kBackground;
    const int result = wizard.DoModal("CWzdDlg_AppInit");
    // The caller may pass null when it does not need the finished state.
    if (completed) *completed = wizard.finished;
    return result;
}

void CSetupDialogs::run_password_wizard() {
    CWzdDlg_ReSet_PassWord wizard(1, nullptr);
    wizard.background_id = CWzdDlg_AppInit::kBackground;
    wizard.DoModal("CWzdDlg_ReSet_PassWord");
}

bool CSetupDialogs::run_file_dialog(file_dialog_request& request) { return CWizard_FileDialog::run(request); }

int CSetupDialogs::run_page_setup(CZelmarkDoc& document) { return run_label_setup(document); }

} // namespace zelmark
