#pragma once
// Whether the text file's first row holds the field names.
#include "zelmark/datasource_ui/CWizardPage.h"

class QRadioButton;

namespace zelmark {

class CMyButton;

class CWizard_datasource_select_first_line_style : public CWizardPage {
public:
    enum { IDD = 234, IDC_VIEW = 1261, IDC_YES = 1257, IDC_NO = 1258 };
    static constexpr std::uint32_t kWrongParent = 0xE4000312u;

    bool OnInitDialog() override;
    void view_file();
    // The radio buttons into m_first_row_choice (save) or from it.
    void UpdateData(bool save);

    CMyButton* view_button = nullptr;
    int m_first_row_choice = 1; // 0 "&Yes", 1 "&No"

protected:
    QWidget* first_control() const override;

private:
    QRadioButton* yes_ = nullptr;
    QRadioButton* no_ = nullptr;
};

} // namespace zelmark
