/*
 * Displays the number of the label being sent and records the user's answer as flags the caller
 * can poll. "Continue" sets `continued` and leaves the dialog open, while Cancel sets `cancelled`
 * and closes it. `hide_continue` is read in OnInitDialog, so it must be set before that call.
 */
#include "zelmark/datasource_ui/CDialog_PrintLabelCntTip.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

CDialog_PrintLabelCntTip::CDialog_PrintLabelCntTip(QWidget* parent) : QDialog(parent) {
    res::DialogBuilder::build(this, dsui::resources(), IDD_DS_LABEL_COUNT);
    continue_button = CMyButton::SubclassDlgItem(IDC_CONTINUE, this);
    cancel_button = CMyButton::SubclassDlgItem(platform::IDCANCEL, this);
    number = res::control<QLineEdit>(this, IDC_NUMBER);
    if (continue_button) connect(continue_button, &QPushButton::clicked, this, [this] { on_continue(); });
    if (cancel_button) connect(cancel_button, &QPushButton::clicked, this, [this] { on_cancel(); });
}

CDialog_PrintLabelCntTip::~CDialog_PrintLabelCntTip() = default;

bool CDialog_PrintLabelCntTip::OnInitDialog() {
    if (continue_button && hide_continue == 1) continue_button->hide();
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CDialog_PrintLabelCntTip::on_label_number(int n) {
    if (!number) return;
    number->setText(QString::number(n));
    // repaint() draws synchronously, so the number appears even if the caller does not return to
    // the event loop between labels.
    number->repaint();
}

void CDialog_PrintLabelCntTip::on_continue() { continued = 1; }

void CDialog_PrintLabelCntTip::on_cancel() {
    cancelled = 1;
    // Must be done() and not reject(): reject() is overridden to call on_cancel() and would
    // recurse.
    done(platform::IDCANCEL);
}

} // namespace zelmark
