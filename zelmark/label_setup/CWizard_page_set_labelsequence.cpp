/*
 * Lets the user choose a start corner and a direction for the label sequence and keeps both in the
 * application's format as list indexes, which makes the order of the entries part of the stored
 * data. A user's pick is written and repainted at once, and store writes both lists again. select
 * works the other way, setting the lists from given codes.
 */
#include "zelmark/label_setup/CWizard_page_set_labelsequence.h"

#include <QComboBox>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_set_labelsequence::CWizard_page_set_labelsequence(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_SEQUENCE, wizard) {
    m_has_preview = true;
    m_numbering = 1;
}

bool CWizard_page_set_labelsequence::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    start_list = res::control<QComboBox>(this, IDC_START);
    direction_list = res::control<QComboBox>(this, IDC_DIRECTION);
    // The lists of the template: the index is the stored code.
    if (start_list && start_list->count() == 0)
        for (const char* t : {"左上", "右上", "左下", "右下"})
            start_list->addItem(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(t)));
    // Only an empty list is filled, here as above, so entries already present are not doubled.
    // Horizontal is 0 and vertical 1.
    if (direction_list && direction_list->count() == 0)
        for (const char* t : {"水平", "垂直"})
            direction_list->addItem(QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(t)));
    if (start_list)
        QObject::connect(start_list, &QComboBox::activated, this,
                         [this] { CGlobal::guard(0x6D0, [&] { on_start_changed(); }); });
    if (direction_list)
        QObject::connect(direction_list, &QComboBox::activated, this,
                         [this] { CGlobal::guard(0x6D1, [&] { on_direction_changed(); }); });
    take_preview_rect();
    return true;
}

// setCurrentIndex does not send activated, so the format is not written. A code outside the list,
// such as a start corner of 4, becomes -1 and clears the selection.
void CWizard_page_set_labelsequence::select(int start_corner, int direction) {
    if (start_list) start_list->setCurrentIndex(start_corner >= 0 && start_corner <= 3 ? start_corner : -1);
    if (direction_list) direction_list->setCurrentIndex(direction >= 0 && direction <= 1 ? direction : -1);
}

void CWizard_page_set_labelsequence::on_start_changed() {
    if (start_list) app_format().start_corner = start_list->currentIndex();
    update();
}

void CWizard_page_set_labelsequence::on_direction_changed() {
    if (direction_list) app_format().direction = direction_list->currentIndex();
    update();
}

int CWizard_page_set_labelsequence::store(CPaperFormat&) {
    // An index of -1 means nothing is selected and is skipped, so the format keeps its former
    // code; index 2 stores start_corner 2.
    if (start_list && start_list->currentIndex() >= 0) app_format().start_corner = start_list->currentIndex();
    if (direction_list && direction_list->currentIndex() >= 0) app_format().direction = direction_list->currentIndex();
    return 0;
}

int CWizard_page_set_labelsequence::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    // Both choices end the questions, so the finish page follows whatever was picked.
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::finish);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
