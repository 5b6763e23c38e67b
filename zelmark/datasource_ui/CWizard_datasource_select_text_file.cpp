/*
 * Gets the path of a text file, chosen in a dialog or typed, and keeps it with the file's base
 * name for the rest of the wizard. A choice in the dialog writes the edit field and both members
 * at once, while typed text stays in the field until take_path or view_file copies it. The frame
 * calls take_path on Next, so m_path and m_file_title agree with the field before a later page
 * uses them.
 */
#include "zelmark/datasource_ui/CWizard_datasource_select_text_file.h"

#include <QFileInfo>
#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/ViewFile.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

void view_wizard_text_file(const std::string& path) {
    std::string why;
    if (!view_text_file(path, &why)) platform::message_box(view_failure_text(path, why), "Zelmark", platform::MB_OK);
}

bool CWizard_datasource_select_text_file::OnInitDialog() {
    select_button = CMyButton::SubclassDlgItem(IDC_SELECT, this);
    view_button = CMyButton::SubclassDlgItem(IDC_VIEW, this);
    file_edit = platform::resources::control<QLineEdit>(this, IDC_FILE);
    dsui::on_clicked(select_button, this, 0x511, [this] { select_file(); });
    dsui::on_clicked(view_button, this, 0x512, [this] { view_file(); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CWizard_datasource_select_text_file::select_file() {
    file_dialog_request request;
    request.open = true;
    request.filter = dsui::kTextFileFilter;
    if (!wizard(kWrongParent)->file_dialogs().run_file_dialog(request)) return;
    if (file_edit) file_edit->setText(QString::fromStdString(request.path));
    m_path = request.path;
    // completeBaseName drops only the last suffix: sales.2020.csv gives the title sales.2020.
    m_file_title = QFileInfo(QString::fromStdString(request.path)).completeBaseName().toStdString();
}

bool CWizard_datasource_select_text_file::take_path() {
    const QString path = file_edit ? file_edit->text() : QString();
    const QFileInfo file(path);
    // isFile is false for a folder as well as for a missing path. The return comes before either
    // member is written, so a refused path leaves the earlier pair as it was.
    if (path.isEmpty() || !file.isFile()) return false;
    m_path = path.toStdString();
    m_file_title = file.completeBaseName().toStdString();
    return true;
}

void CWizard_datasource_select_text_file::view_file() {
    // Only the path follows the field here; the title waits for take_path.
    m_path = file_edit ? file_edit->text().toStdString() : std::string();
    if (m_path.empty() || !QFileInfo::exists(QString::fromStdString(m_path))) {
        dsui::app_message("You must enter a valid filename");
        return;
    }
    view_wizard_text_file(m_path);
}

QWidget* CWizard_datasource_select_text_file::first_control() const { return file_edit; }

} // namespace zelmark
