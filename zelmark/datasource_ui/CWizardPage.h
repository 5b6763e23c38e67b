#pragma once
// What the database wizard's pages share: a child dialog of the wizard frame that keeps Enter
// and Escape to itself, erases no background, and gives the keyboard focus to its first control
// when it is shown with the focus outside the page.
#include <QWidget>
#include <cstdint>

#include "zelmark/datasource_ui/CSheetPage.h"

namespace zelmark {

class CDatabaseWizardHost;

class CWizardPage : public QWidget, public CSheetPage {
public:
    CWizardPage();
    ~CWizardPage() override;

    // The wizard that is this page's parent; `code` is thrown when the parent is another window.
    CDatabaseWizardHost* wizard(std::uint32_t code) const;

protected:
    // The control that takes the focus when the page is shown; none by default.
    virtual QWidget* first_control() const { return nullptr; }
};

} // namespace zelmark
