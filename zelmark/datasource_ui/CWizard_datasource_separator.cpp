/*
 * Turns the choice in a combo box into the delimiter text that wizard_text_delimiter() holds for
 * the whole wizard. Picking an entry rewrites that shared value, and the custom field is enabled
 * just for the last entry. Text typed into the custom field afterwards is not watched here: the
 * frame reads it on Next while the combo stands at index 3.
 */
#include "zelmark/datasource_ui/CWizard_datasource_separator.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CWizard_datasource_select_text_file.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

bool CWizard_datasource_separator::OnInitDialog() {
    view_button = CMyButton::SubclassDlgItem(IDC_VIEW, this);
    delimiter_combo = platform::resources::control<QComboBox>(this, IDC_DELIMITER);
    custom_edit = platform::resources::control<QLineEdit>(this, IDC_CUSTOM);
    dsui::on_clicked(view_button, this, 0x513, [this] { view_file(); });
    if (delimiter_combo) {
        // The order is a contract: select_delimiter and the frame's Next step go by index, so the
        // customized entry must stay at 3.
        for (const char* entry : {"Comma", "TabCharacter", "Blank", "Customized delimiter"})
            delimiter_combo->addItem(QString::fromStdString(dsui::tr(entry)));
        delimiter_combo->setCurrentIndex(0);
        connect(delimiter_combo, &QComboBox::activated, this,
                [this] { CGlobal::guard(0x514, [&] { select_delimiter(); }); });
    }
    // setCurrentIndex does not emit activated, so this direct call is what sets the comma at the
    // start.
    select_delimiter();
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

void CWizard_datasource_separator::select_delimiter() {
    const int index = delimiter_combo ? delimiter_combo->currentIndex() : -1;
    if (custom_edit) {
        custom_edit->setEnabled(false);
        // Cleared before the index is looked at, so picking entry 3 stores an empty delimiter
        // until Next.
        custom_edit->clear();
    }
    switch (index) {
    case 0: wizard_text_delimiter() = ","; break;
    case 1: wizard_text_delimiter() = "\t"; break;
    case 2: wizard_text_delimiter() = " "; break;
    case 3:
        if (custom_edit) custom_edit->setEnabled(true);
        wizard_text_delimiter() = custom_edit ? custom_edit->text().toStdString() : std::string();
        break;
    default: wizard_text_delimiter() = ","; break;
    }
}

void CWizard_datasource_separator::view_file() { view_wizard_text_file(wizard(kWrongParent)->text_file_path()); }

QWidget* CWizard_datasource_separator::first_control() const { return delimiter_combo; }

} // namespace zelmark
