/*
 * Puts a question to the user and returns which button ended the dialog. Each button passes its
 * own code to done(), and DoModal hands that code to the caller after preparing the texts. The
 * question is held in `question_` from construction until OnInitDialog puts it into the label.
 */
#include "zelmark/datasource_ui/CDialog_save_file.h"

#include <QLabel>
#include <QPushButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

CDialog_save_file::CDialog_save_file(std::string question, QWidget* parent)
    : QDialog(parent), question_(std::move(question)) {
    res::DialogBuilder::build(this, dsui::resources(), IDD_DS_SAVE_FILE);
    no_button = CMyButton::SubclassDlgItem(IDC_NO, this);
    cancel_button = CMyButton::SubclassDlgItem(IDC_CANCEL_BUTTON, this);
    ok_button = CMyButton::SubclassDlgItem(platform::IDOK, this);
    if (no_button) connect(no_button, &QPushButton::clicked, this, [this] { done(kNo); });
    // This code differs from IDCANCEL, so a caller can tell the button from Escape and must handle
    // both.
    if (cancel_button) connect(cancel_button, &QPushButton::clicked, this, [this] { done(IDC_CANCEL_BUTTON); });
    if (ok_button) connect(ok_button, &QPushButton::clicked, this, [this] { done(platform::IDOK); });
}

CDialog_save_file::~CDialog_save_file() = default;

bool CDialog_save_file::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    if (auto* text = res::control<QLabel>(this, IDC_QUESTION)) text->setText(QString::fromStdString(question_));
    return true;
}

int CDialog_save_file::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CDialog_save_file", [this] {
        // Escape and the close box reject the dialog: IDCANCEL.
        const int r = exec();
        // QDialog::Rejected is 0, which is none of the button codes; 1, 3 and 4 pass through
        // unchanged.
        return r == QDialog::Rejected ? int(platform::IDCANCEL) : r;
    });
}

} // namespace zelmark
