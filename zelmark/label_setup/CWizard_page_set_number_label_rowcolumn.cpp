/*
 * Holds the number of label rows and columns of a sheet, each shown in an edit paired with a spin
 * box. Typing runs on_changed, which reads both edits, limits the edited count, stores it in the
 * application's format and shows the page again. The counts are doubles in the page and whole
 * numbers in the format, and the label size page computes its layout from the latter.
 */
#include "zelmark/label_setup/CWizard_page_set_number_label_rowcolumn.h"

#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/SpinBuddy.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_set_number_label_rowcolumn::CWizard_page_set_number_label_rowcolumn(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_ROWS_COLUMNS, wizard) {
    m_has_preview = true;
}

bool CWizard_page_set_number_label_rowcolumn::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_rows = res::control<QLineEdit>(this, IDC_ROWS);
    m_columns = res::control<QLineEdit>(this, IDC_COLUMNS);
    m_rows_spin = res::control<QSpinBox>(this, IDC_ROWS_SPIN);
    m_columns_spin = res::control<QSpinBox>(this, IDC_COLUMNS_SPIN);
    bind_spin_buddy(m_rows_spin, m_rows, 1, 9999);
    bind_spin_buddy(m_columns_spin, m_columns, 1, 9999);
    if (m_rows)
        QObject::connect(m_rows, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x6B0, [&] { on_changed(true); }); });
    if (m_columns)
        QObject::connect(m_columns, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x6B1, [&] { on_changed(false); }); });
    take_preview_rect();
    show_page();
    // Set last, because on_changed ignores edits until the controls are bound and the first values
    // shown.
    initialised = 1;
    return true;
}

// Fills the page only; the application's format is left alone.
void CWizard_page_set_number_label_rowcolumn::load(int r, int c) {
    rows = r;
    columns = c;
    show_page();
}

void CWizard_page_set_number_label_rowcolumn::read_page() {
    wizardpage::read_number(m_rows, rows);
    wizardpage::read_number(m_columns, columns);
}

void CWizard_page_set_number_label_rowcolumn::show_page() {
    set_spin_position(m_rows_spin, m_rows, int(rows));
    set_spin_position(m_columns_spin, m_columns, int(columns));
    // The texts are written after the spin boxes, so the edits end up with what show_number makes
    // of the fields, not with the whole numbers given to the spin boxes.
    wizardpage::show_number(m_rows, rows);
    wizardpage::show_number(m_columns, columns);
}

void CWizard_page_set_number_label_rowcolumn::on_changed(bool rows_edit) {
    if (!initialised) return;
    read_page();
    // The reference limits the edited count in place: 12000 becomes 9999 and 0 becomes 1. This
    // comes before the conversion to int, which is undefined for a double too large for it. The
    // fraction is then dropped, so 2.7 is stored as 2.
    double& value = rows_edit ? rows : columns;
    if (value > 9999) value = 9999;
    if (value <= 0) value = 1;
    (rows_edit ? app_format().rows : app_format().columns) = int(std::trunc(value));
    show_page();
    update();
}

// Stores both counts from the edits, not just the one typed last. They go into app_format(); the
// argument is not used.
int CWizard_page_set_number_label_rowcolumn::store(CPaperFormat&) {
    read_page();
    app_format().rows = int(std::trunc(rows));
    app_format().columns = int(std::trunc(columns));
    return 0;
}

int CWizard_page_set_number_label_rowcolumn::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::label_size);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
