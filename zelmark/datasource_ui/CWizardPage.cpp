#include "zelmark/datasource_ui/CWizardPage.h"

#include <QApplication>

#include "platform/errors/ErrorCode.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"

namespace zelmark {

CWizardPage::CWizardPage() { setAttribute(Qt::WA_NoSystemBackground); }

CWizardPage::~CWizardPage() = default;

CWzdDlg_Datasource* CWizardPage::wizard(std::uint32_t code) const {
    auto* w = dynamic_cast<CWzdDlg_Datasource*>(parentWidget());
    if (!w) platform::throw_code(code);
    return w;
}

void CWizardPage::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QWidget* focus = QApplication::focusWidget();
    QWidget* first = first_control();
    if (first && isVisible() && (!focus || focus->parentWidget() != this)) first->setFocus();
}

} // namespace zelmark
