/*
 * Edits the four margins of a sheet, which live in the application's format and are copied into
 * the page by load_margins. A typed margin goes straight back to the format and the preview is
 * repainted, so the label size page later computes its layout with the new value. store writes all
 * four again from the edits.
 */
#include "zelmark/label_setup/CWizard_page_set_pagemargin.h"

#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

CWizard_page_set_pagemargin::CWizard_page_set_pagemargin(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_PAGE_MARGIN, wizard) {
    m_has_preview = true;
}

QLineEdit* CWizard_page_set_pagemargin::edit(int id) const { return platform::resources::control<QLineEdit>(this, id); }

bool CWizard_page_set_pagemargin::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    // One handler serves the four edits; the captured id tells it which margin to store.
    for (int id : {int(IDC_BOTTOM), int(IDC_LEFT), int(IDC_RIGHT), int(IDC_TOP)})
        if (QLineEdit* e = edit(id))
            QObject::connect(e, &QLineEdit::textEdited, this,
                             [this, id] { CGlobal::guard(0x6A0, [&] { on_margin_changed(id); }); });
    take_preview_rect();
    // The edits can be filled after the connections are made, because textEdited is not emitted
    // for text set from code.
    load_margins();
    return true;
}

void CWizard_page_set_pagemargin::load_margins() {
    const CPaperFormat& app = app_format();
    bottom = app.margin_bottom;
    left = app.margin_left;
    right = app.margin_right;
    top = app.margin_top;
    show_page();
}

void CWizard_page_set_pagemargin::read_page() {
    wizardpage::read_number(edit(IDC_BOTTOM), bottom);
    wizardpage::read_number(edit(IDC_LEFT), left);
    wizardpage::read_number(edit(IDC_RIGHT), right);
    wizardpage::read_number(edit(IDC_TOP), top);
}

void CWizard_page_set_pagemargin::show_page() {
    wizardpage::show_number(edit(IDC_BOTTOM), bottom);
    wizardpage::show_number(edit(IDC_LEFT), left);
    wizardpage::show_number(edit(IDC_RIGHT), right);
    wizardpage::show_number(edit(IDC_TOP), top);
}

void CWizard_page_set_pagemargin::on_margin_changed(int id) {
    // All four fields are refreshed, but only the margin whose edit changed is written to the
    // format. The top margin is the default case. show_page is not called, so the text stays
    // exactly as typed.
    read_page();
    CPaperFormat& app = app_format();
    switch (id) {
    case IDC_BOTTOM: app.margin_bottom = bottom; break;
    case IDC_LEFT: app.margin_left = left; break;
    case IDC_RIGHT: app.margin_right = right; break;
    default: app.margin_top = top; break;
    }
    update();
}

// Works on app_format() like the handler, and does not use the format passed in.
int CWizard_page_set_pagemargin::store(CPaperFormat&) {
    read_page();
    CPaperFormat& app = app_format();
    app.margin_bottom = bottom;
    app.margin_left = left;
    app.margin_right = right;
    app.margin_top = top;
    return 0;
}

int CWizard_page_set_pagemargin::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::rows_columns);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
