#include "zelmark/label_setup/CWzdDlg_BeginStart_StartPage.h"

#include <QApplication>
#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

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
        const int caret = std::min(m_length_before, int(kMaxLength));
        text.truncate(kMaxLength);
        const QSignalBlocker block(m_edit);
        m_edit->setText(text);
        m_edit->setCursorPosition(caret);
    }
    password = text.toStdString();
    m_length_before = int(text.size());
}

void CWzdDlg_BeginStart_StartPage::paintEvent(QPaintEvent*) {
    QWidget* focus = QApplication::focusWidget();
    if (m_edit && (!focus || focus->parentWidget() != this)) m_edit->setFocus();
}

} // namespace zelmark
