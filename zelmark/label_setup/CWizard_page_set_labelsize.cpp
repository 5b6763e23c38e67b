/*
 * Keeps the label width, label height and the two gaps of a sheet in step with the application's
 * format. The handlers for the edits and boxes share one path: read_page copies the controls into
 * the fields, the changed part goes into app_format(), compute_wizard_layout works out the rest,
 * and show_page and update bring the result back to the edits and the preview. The format's gaps
 * are both input and output of that computation, so a typed gap has to be stored before it runs.
 * Paper size, margins, rows and columns come from the format too.
 */
#include "zelmark/label_setup/CWizard_page_set_labelsize.h"

#include <QCheckBox>
#include <QLineEdit>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_printer.h"
#include "zelmark/label_setup/CWizard_page_set_number_label_rowcolumn.h"
#include "zelmark/label_setup/LabelLayoutMath.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_set_labelsize::CWizard_page_set_labelsize(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_LABEL_SIZE, wizard) {
    m_has_preview = true;
}

QLineEdit* CWizard_page_set_labelsize::edit(int id) const { return res::control<QLineEdit>(this, id); }
QCheckBox* CWizard_page_set_labelsize::box(int id) const { return res::control<QCheckBox>(this, id); }

int CWizard_page_set_labelsize::size_check() const {
    QCheckBox* b = box(IDC_SIZE_BY_HAND);
    return b && b->isChecked() ? 1 : 0;
}

int CWizard_page_set_labelsize::gaps_check() const {
    QCheckBox* b = box(IDC_GAPS_BY_HAND);
    return b && b->isChecked() ? 1 : 0;
}

bool CWizard_page_set_labelsize::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    // Both boxes start cleared, so the first layout is computed with neither part set by hand.
    // clicked is emitted for a user's click and not for setChecked, so clearing a box runs no
    // handler.
    if (QCheckBox* b = box(IDC_SIZE_BY_HAND)) {
        b->setChecked(false);
        QObject::connect(b, &QCheckBox::clicked, this, [this] { CGlobal::guard(0x6C0, [&] { on_size_by_hand(); }); });
    }
    if (QCheckBox* b = box(IDC_GAPS_BY_HAND)) {
        b->setChecked(false);
        QObject::connect(b, &QCheckBox::clicked, this, [this] { CGlobal::guard(0x6C1, [&] { on_gaps_by_hand(); }); });
    }
    // textEdited reports typing only, not a setText from code, so the handlers can rewrite the
    // edits through show_page without being called again.
    for (int id : {int(IDC_WIDTH), int(IDC_HEIGHT)})
        if (QLineEdit* e = edit(id))
            QObject::connect(e, &QLineEdit::textEdited, this,
                             [this] { CGlobal::guard(0x6C2, [&] { on_size_changed(); }); });
    if (QLineEdit* e = edit(IDC_GAP_H))
        QObject::connect(e, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x6C3, [&] { on_gap_changed(true); }); });
    if (QLineEdit* e = edit(IDC_GAP_V))
        QObject::connect(e, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x6C4, [&] { on_gap_changed(false); }); });
    size_by_hand = gaps_by_hand = 0;
    take_preview_rect();
    return true;
}

void CWizard_page_set_labelsize::read_page() {
    wizardpage::read_number(edit(IDC_WIDTH), label_width);
    wizardpage::read_number(edit(IDC_HEIGHT), label_height);
    wizardpage::read_number(edit(IDC_GAP_H), gap_h);
    wizardpage::read_number(edit(IDC_GAP_V), gap_v);
    size_by_hand = size_check();
    gaps_by_hand = gaps_check();
}

void CWizard_page_set_labelsize::show_page() {
    wizardpage::show_number(edit(IDC_WIDTH), label_width);
    wizardpage::show_number(edit(IDC_HEIGHT), label_height);
    wizardpage::show_number(edit(IDC_GAP_H), gap_h);
    wizardpage::show_number(edit(IDC_GAP_V), gap_v);
}

void CWizard_page_set_labelsize::on_size_by_hand() {
    // Reading first brings the new check state into size_by_hand, which the format's layout_mode
    // and the enabling of the two edits below depend on.
    read_page();
    app_format().layout_mode = size_by_hand;
    compute_wizard_layout();
    wizardpage::enable(this, IDC_WIDTH, size_by_hand != 0);
    wizardpage::enable(this, IDC_HEIGHT, size_by_hand != 0);
    show_page();
    update();
}

void CWizard_page_set_labelsize::on_gaps_by_hand() {
    read_page();
    app_format().layout_flag = gaps_by_hand;
    compute_wizard_layout();
    wizardpage::enable(this, IDC_GAP_H, gaps_by_hand != 0);
    wizardpage::enable(this, IDC_GAP_V, gaps_by_hand != 0);
    show_page();
    update();
}

void CWizard_page_set_labelsize::on_size_changed() {
    read_page();
    app_format().label_setting.label_width = label_width;
    app_format().label_setting.label_height = label_height;
    compute_wizard_layout();
    show_page();
    update();
}

void CWizard_page_set_labelsize::on_gap_changed(bool horizontal) {
    // Both gaps are read, but only the edited one goes into the format; the other keeps its stored
    // value as input for the computation.
    read_page();
    if (horizontal) app_format().gap_h = gap_h;
    else app_format().gap_v = gap_v;
    compute_wizard_layout();
    show_page();
    update();
}

// Collects the sheet's values from the format and the page's own from the fields, and lets
// wizard_page_layout decide. The check states are taken from the boxes themselves, while size and
// gaps come from the fields, so callers run read_page beforehand.
void CWizard_page_set_labelsize::compute_wizard_layout() {
    CPaperFormat& app = app_format();
    labellayout::Values v;
    get_paper_size(app.label_setting.orientation, &v.paper_width, &v.paper_height);
    v.margin_left = app.margin_left;
    v.margin_right = app.margin_right;
    v.margin_top = app.margin_top;
    v.margin_bottom = app.margin_bottom;
    v.gap_h = app.gap_h;
    v.gap_v = app.gap_v;
    v.rows = app.rows;
    v.columns = app.columns;
    const labellayout::Page page{label_width, label_height, gap_h, gap_v};
    const labellayout::Outcome o = labellayout::wizard_page_layout(v, size_check() != 0, gaps_check() != 0, page);
    // The shown values replace the page's fields in every case. The format is touched only for the
    // part the outcome marks as set, so label size and gaps can change there independently.
    label_width = o.shown.label_width;
    label_height = o.shown.label_height;
    gap_h = o.shown.gap_h;
    gap_v = o.shown.gap_v;
    if (o.label_set) {
        app.label_setting.label_width = o.label_width;
        app.label_setting.label_height = o.label_height;
    }
    if (o.gaps_set) {
        app.gap_h = o.gap_h;
        app.gap_v = o.gap_v;
    }
}

// Stores what the edits hold now, without computing the layout again. The target is app_format();
// the format passed in is not used.
int CWizard_page_set_labelsize::store_label_size(CPaperFormat&) {
    read_page();
    CPaperFormat& app = app_format();
    app.gap_h = gap_h;
    app.gap_v = gap_v;
    app.label_setting.label_width = label_width;
    app.label_setting.label_height = label_height;
    return 0;
}

std::uint32_t CWizard_page_set_labelsize::paint_page(platform::CDC* dc) {
    // The fields are refreshed before drawing, so the preview follows the edits even when no
    // handler has run since they last changed.
    read_page();
    return draw_preview(dc, 0);
}

int CWizard_page_set_labelsize::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    const CWizard_page_set_number_label_rowcolumn& rc = m_wizard->rows_columns_page();
    // With an A4 printer, a single row or column leads straight to the finish page: 1 row by 5
    // columns skips the sequence page, 2 by 5 goes through it. The counts are doubles on their
    // page, so they are cut to whole numbers before the comparison.
    const bool single_line = int(rc.rows) == 1 || int(rc.columns) == 1;
    CWizardDlgBase* next = nullptr;
    if (m_wizard->select_printer_page().a4_printer && single_line) next = m_wizard->page(CWizardHost::Page::finish);
    else next = m_wizard->page(CWizardHost::Page::sequence);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
