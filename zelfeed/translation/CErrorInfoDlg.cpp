/*
 * Builds the details dialog from its template and translates it in the constructor, so DoModal has
 * only to run it and turn an accepted end into IDOK and any other into IDCANCEL.
 */
#include "zelfeed/translation/CErrorInfoDlg.h"

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelfeed/translation/ZelfeedResources.h"
#include "zelfeed/translation/resource.h"

namespace zelfeed {

CErrorInfoDlg::CErrorInfoDlg(QWidget* parent) : QDialog(parent) {
    platform::resources::DialogBuilder::build(this, zelfeed_resources(), IDD_ERROR_INFO_DLG);
    CLanguage::TranslateDialog(this, std::uint32_t(IDD_ERROR_INFO_DLG));
}

int CErrorInfoDlg::DoModal() {
    return platform::message_sink().modal_dialog(
        "CErrorInfoDlg", [this] { return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL; });
}

} // namespace zelfeed
