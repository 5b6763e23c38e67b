#pragma once
// The text file of a text-file source: its path typed or chosen, and a look at it.
#include <string>

#include "zelmark/datasource_ui/CWizardPage.h"

class QLineEdit;

namespace zelmark {

class CMyButton;

class CWizard_datasource_select_text_file : public CWizardPage {
public:
    enum { IDD = 232, IDC_SELECT = 1214, IDC_VIEW = 1215, IDC_FILE = 1256 };
    static constexpr std::uint32_t kWrongParent = 0xE4000318u;

    bool OnInitDialog() override;
    void select_file();
    void view_file();
    // The path in the file field becomes the stored path and title (typed or chosen alike); false,
    // with nothing stored, when no file of that name is there.
    bool take_path();

    CMyButton* select_button = nullptr;
    CMyButton* view_button = nullptr;
    QLineEdit* file_edit = nullptr;
    std::string m_path;
    std::string m_file_title;

protected:
    QWidget* first_control() const override;
};

// Opens the wizard's text file as a text file through the desktop; the message when it cannot.
void view_wizard_text_file(const std::string& path);

} // namespace zelmark
