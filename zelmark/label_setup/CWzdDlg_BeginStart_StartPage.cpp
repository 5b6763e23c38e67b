/*
 * Copies the first edit into `password` at every change and cuts text that is too long;
 * m_length_before, kept by both signal handlers, places the caret after a cut.
 */
#include "zelmark/label_setup/CWzdDlg_BeginStart_StartPage.h"

#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

CWzdDlg_BeginStart_StartPage::CWzdDlg_BeginStart_StartPage() {
    // Passed as a function, since m_edit is still null here and is set in OnInitDialog().
    platform::focus_on_show(this, [this] { return m_edit; });
}

bool CWzdDlg_BeginStart_StartPage::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, IDD_WZ_PASSWORD);
    m_edit = platform::resources::control<QLineEdit>(this, IDC_PASSWORD);
    if (m_edit) {
        m_length_before = int(m_edit->text().size());
        QObject::connect(m_edit, &QLineEdit::textChanged, this,
                         [this] { CGlobal::guard(0x780, [&] { on_password_changed(); }); });
        QObject::connect(m_edit, &QLineEdit::cursorPositionChanged, this,
                         [this] { m_length_before = int(m_edit->text().size()); });
    }
    return true;
}

void CWzdDlg_BeginStart_StartPage::on_password_changed() {
    QString text = m_edit->text();
    if (text.size() > kMaxLength) {
        // Pasting 5 characters after 30 gives 35: the text is cut to 32 and the caret goes to 30.
        const int caret = std::min(m_length_before, int(kMaxLength));
        text.truncate(kMaxLength);
        // Without the blocker, setText() would call this method again from within.
        const QSignalBlocker block(m_edit);
        m_edit->setText(text);
        m_edit->setCursorPosition(caret);
    }
    password = text.toStdString();
    m_length_before = int(text.size());
}

} // namespace zelmark
