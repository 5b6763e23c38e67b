/*
 * Lets the user choose between a single label and a grid of rows and columns, and writes the
 * result straight into the application's format as the controls change, so leaving the page stores
 * nothing more. The single choice forces rows and columns to 1; the multiple choice takes what the
 * two edits hold. Each edit is paired with a spin box, and edits are ignored until OnInitDialog
 * has raised the ready flag.
 */
#include "zelmark/label_setup/CWizard_page_select_label_single_multi.h"

#include "platform/text/Text.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/SpinBuddy.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_select_label_single_multi::CWizard_page_select_label_single_multi(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_SINGLE_MULTI, wizard) {}

bool CWizard_page_select_label_single_multi::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    rows_edit = res::control<QLineEdit>(this, IDC_ROWS);
    columns_edit = res::control<QLineEdit>(this, IDC_COLUMNS);
    rows_spin = res::control<QSpinBox>(this, IDC_ROWS_SPIN);
    columns_spin = res::control<QSpinBox>(this, IDC_COLUMNS_SPIN);
    bind_spin_buddy(rows_spin, rows_edit, 1, 9999);
    bind_spin_buddy(columns_spin, columns_edit, 1, 9999);
    if (auto* b = res::control<QRadioButton>(this, IDC_SINGLE))
        QObject::connect(b, &QRadioButton::clicked, this, [this] { CGlobal::guard(0x640, [&] { on_single(); }); });
    if (auto* b = res::control<QRadioButton>(this, IDC_MULTIPLE))
        QObject::connect(b, &QRadioButton::clicked, this, [this] { CGlobal::guard(0x641, [&] { on_multiple(); }); });
    for (QLineEdit* e : {rows_edit, columns_edit})
        if (e)
            QObject::connect(e, &QLineEdit::textEdited, this,
                             [this] { CGlobal::guard(0x642, [&] { on_edit_changed(); }); });
    // The page opens on the single choice with both positions at 1, so the edits start disabled;
    // choosing multiple enables them.
    choice = 0;
    set_spin_position(rows_spin, rows_edit, 1);
    set_spin_position(columns_spin, columns_edit, 1);
    for (QLineEdit* e : {rows_edit, columns_edit})
        if (e) e->setEnabled(false);
    update_controls();
    ready = 1;
    return true;
}

void CWizard_page_select_label_single_multi::update_controls() {
    // The field starts at -1, nothing chosen, and then no button is touched.
    if (choice < 0) return;
    if (auto* b = res::control<QRadioButton>(this, choice == 1 ? IDC_MULTIPLE : IDC_SINGLE)) b->setChecked(true);
}

int CWizard_page_select_label_single_multi::rows_text() const {
    return rows_edit ? platform::text::to_int(rows_edit->text().toStdString()) : 0;
}

int CWizard_page_select_label_single_multi::columns_text() const {
    return columns_edit ? platform::text::to_int(columns_edit->text().toStdString()) : 0;
}

void CWizard_page_select_label_single_multi::on_single() {
    choice = 0;
    for (QLineEdit* e : {rows_edit, columns_edit})
        if (e) e->setEnabled(false);
    // Written here directly because Qt sends textEdited only for the user's typing, not for text
    // set by the program.
    app_format().rows = 1;
    app_format().columns = 1;
    set_spin_position(rows_spin, rows_edit, 1);
    set_spin_position(columns_spin, columns_edit, 1);
    update_controls();
}

void CWizard_page_select_label_single_multi::on_multiple() {
    choice = 1;
    // Takes over whatever the edits show at the moment of the switch: texts 3 and 2 give rows 3
    // and columns 2. Later typing arrives through on_edit_changed.
    const int rows = rows_text(), columns = columns_text();
    for (QLineEdit* e : {rows_edit, columns_edit})
        if (e) e->setEnabled(true);
    app_format().rows = rows;
    app_format().columns = columns;
}

void CWizard_page_select_label_single_multi::on_edit_changed() {
    if (!ready) return;
    app_format().rows = spin_position(rows_spin, rows_edit);
    app_format().columns = spin_position(columns_spin, columns_edit);
}

int CWizard_page_select_label_single_multi::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::side_margin);
    // The page being left becomes the next page's predecessor, so the way back leads here.
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
