/*
 * Runs a modal hint and stores the wish not to see it again. DoModal translates the dialog, then
 * runs exec() through the message sink. The OK button and accept() both lead to OnOK, which writes
 * the setting before closing; cancelling writes nothing.
 */
#include "zelmark/datasource_ui/CDialog_Prompt.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CIniFile.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

CDialog_Prompt::CDialog_Prompt(std::string ini_path, QWidget* parent)
    : QDialog(parent), ini_path_(std::move(ini_path)) {
    res::DialogBuilder::build(this, dsui::resources(), IDD_DS_PROMPT);
    ok_button = CMyButton::SubclassDlgItem(platform::IDOK, this);
    cancel_button = CMyButton::SubclassDlgItem(platform::IDCANCEL, this);
    no_more = res::control<QCheckBox>(this, IDC_NO_MORE);
    if (ok_button) connect(ok_button, &QPushButton::clicked, this, [this] { CGlobal::guard(0x570, [&] { OnOK(); }); });
    if (cancel_button) connect(cancel_button, &QPushButton::clicked, this, [this] { done(platform::IDCANCEL); });
}

CDialog_Prompt::~CDialog_Prompt() = default;

bool CDialog_Prompt::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CDialog_Prompt::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog(
        "CDialog_Prompt", [this] { return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL; });
}

void CDialog_Prompt::OnOK() {
    if (no_more && no_more->isChecked()) {
        CIniFile ini;
        // If the ini file cannot be opened nothing is written, so the setting stays as it was, and
        // the dialog still ends with IDOK.
        if (ini.open(ini_path_)) ini.write_value("prompt", "IsPrompt", "false");
    }
    // accept() is overridden to call OnOK, so closing through it here would recurse; done() ends
    // the dialog directly.
    done(platform::IDOK);
}

} // namespace zelmark
