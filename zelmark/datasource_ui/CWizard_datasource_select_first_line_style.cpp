/*
 * Asks whether the first row of the text file holds field names, keeping the answer as a number
 * that UpdateData() carries to and from the two radio buttons. The view button opens the file
 * whose path the wizard holds, so the user can look before answering.
 */
#include "zelmark/datasource_ui/CWizard_datasource_select_first_line_style.h"

#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_text_file.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

bool CWizard_datasource_select_first_line_style::OnInitDialog() {
    view_button = CMyButton::SubclassDlgItem(IDC_VIEW, this);
    yes_ = platform::resources::control<QRadioButton>(this, IDC_YES);
    no_ = platform::resources::control<QRadioButton>(this, IDC_NO);
    dsui::on_clicked(view_button, this, 0x515, [this] { view_file(); });
    // Has to come after the buttons are looked up; with the initial value 1 it checks No.
    UpdateData(false);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CWizard_datasource_select_first_line_style::UpdateData(bool save) {
    if (save) {
        // Yes gives 0 and No gives 1; -1 means that neither is checked.
        m_first_row_choice = yes_ && yes_->isChecked() ? 0 : no_ && no_->isChecked() ? 1 : -1;
    } else {
        if (yes_) yes_->setChecked(m_first_row_choice == 0);
        if (no_) no_->setChecked(m_first_row_choice == 1);
    }
}

void CWizard_datasource_select_first_line_style::view_file() {
    view_wizard_text_file(wizard(kWrongParent)->text_file_path());
}

QWidget* CWizard_datasource_select_first_line_style::first_control() const { return yes_; }

} // namespace zelmark
