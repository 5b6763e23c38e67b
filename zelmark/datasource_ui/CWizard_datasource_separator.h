#pragma once
// The delimiter of the text file: comma, tab, blank or a text of the user's own.
#include "zelmark/datasource_ui/CWizardPage.h"

class QComboBox;
class QLineEdit;

namespace zelmark {

class CMyButton;

class CWizard_datasource_separator : public CWizardPage {
public:
    enum { IDD = 233, IDC_VIEW = 1261, IDC_DELIMITER = 1260, IDC_CUSTOM = 1267 };
    static constexpr std::uint32_t kWrongParent = 0xE4000311u;

    bool OnInitDialog() override;
    void select_delimiter();
    void view_file();

    CMyButton* view_button = nullptr;
    QComboBox* delimiter_combo = nullptr;
    QLineEdit* custom_edit = nullptr;

protected:
    QWidget* first_control() const override;
};

} // namespace zelmark
