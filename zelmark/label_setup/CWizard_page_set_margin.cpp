/*
 * Edits the left and right side margins of a roll and derives the label width as total_width less
 * both. The two radio buttons switch between typed margins and none, with saved_left and
 * saved_right carrying the typed pair across the switch. Typed changes go at once into the
 * application's format, both as paper margins and as side margins of the label record. total_width
 * is not set here and has to be in place before a handler computes the label width.
 */
#include "zelmark/label_setup/CWizard_page_set_margin.h"

#include <QLineEdit>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_label_single_multi.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

CWizard_page_set_margin::CWizard_page_set_margin(CWizardHost* wizard) : CWizardDlgBase(IDD_WZ_SIDE_MARGIN, wizard) {
    m_has_preview = true;
}

bool CWizard_page_set_margin::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_left = res::control<QLineEdit>(this, IDC_LEFT);
    m_right = res::control<QLineEdit>(this, IDC_RIGHT);
    if (auto* b = res::control<QRadioButton>(this, IDC_WITH_MATERIAL))
        QObject::connect(b, &QRadioButton::clicked, this,
                         [this] { CGlobal::guard(0x660, [&] { on_with_material(); }); });
    if (auto* b = res::control<QRadioButton>(this, IDC_WITHOUT_MATERIAL))
        QObject::connect(b, &QRadioButton::clicked, this,
                         [this] { CGlobal::guard(0x661, [&] { on_without_material(); }); });
    if (m_left)
        QObject::connect(m_left, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x662, [&] { on_left_changed(); }); });
    if (m_right)
        QObject::connect(m_right, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x663, [&] { on_right_changed(); }); });
    // Setting the buttons and texts from code emits neither clicked nor textEdited, so this first
    // display does not run the handlers connected above.
    show_page();
    take_preview_rect();
    wizardpage::show(this, IDC_PREVIEW, true);
    return true;
}

bool CWizard_page_set_margin::read_page(bool report) {
    if (auto* b = res::control<QRadioButton>(this, IDC_WITHOUT_MATERIAL)) liner = b->isChecked() ? 1 : 0;
    // A disabled edit is skipped, so the zeros shown without material are not read back as typed
    // margins. The left edit is read first, and if it fails the right one is not looked at.
    if (m_left && m_left->isEnabled() && !wizardpage::read_ranged(m_left, 0, 100, &left_margin, report)) return false;
    if (m_right && m_right->isEnabled() && !wizardpage::read_ranged(m_right, 0, 100, &right_margin, report))
        return false;
    return true;
}

void CWizard_page_set_margin::show_page() {
    if (auto* b = res::control<QRadioButton>(this, liner == 1 ? IDC_WITHOUT_MATERIAL : IDC_WITH_MATERIAL))
        b->setChecked(true);
    wizardpage::set_text(m_left, format("%g", left_margin));
    wizardpage::set_text(m_right, format("%g", right_margin));
}

void CWizard_page_set_margin::on_with_material() {
    read_page(false);
    liner = 0;
    for (QLineEdit* e : {m_left, m_right})
        if (e) e->setEnabled(true);
    // The saved pair must be in the fields and shown in the edits before the two change handlers
    // run, because they read the edits again and would otherwise pick up the zeros. They then put
    // the margins into the format. With a total width of 100 and margins of 1.3 each, the label
    // width becomes 97.4.
    left_margin = saved_left;
    right_margin = saved_right;
    show_page();
    label_width = total_width - left_margin - right_margin;
    on_left_changed();
    on_right_changed();
}

void CWizard_page_set_margin::on_without_material() {
    read_page(false);
    liner = 1;
    for (QLineEdit* e : {m_left, m_right})
        if (e) e->setEnabled(false);
    // A pair is remembered only when both margins are nonzero. A second click on this button finds
    // both at 0 and so does not overwrite the pair saved by the first.
    if (left_margin != 0 && right_margin != 0) {
        saved_left = left_margin;
        saved_right = right_margin;
    }
    left_margin = right_margin = 0;
    show_page();
    label_width = total_width;
    CPaperFormat& app = app_format();
    // The edits are disabled and the change handlers are not called on this path, so the format's
    // margins are cleared directly.
    app.margin_left = app.margin_right = 0;
    app.label_setting.left_side_margin = app.label_setting.right_side_margin = 0;
    update();
}

// A typed side margin shows at once in the preview: it becomes that side's margin of the paper
// and of the label record.
void CWizard_page_set_margin::on_left_changed() {
    // Both edits are checked, so an unusable right margin also holds back a new left one. No
    // message is asked for, since a half-typed number is normal here.
    if (!read_page(false)) return;
    app_format().margin_left = left_margin;
    app_format().label_setting.left_side_margin = left_margin;
    label_width = total_width - left_margin - right_margin;
    update();
}

void CWizard_page_set_margin::on_right_changed() {
    if (!read_page(false)) return;
    app_format().margin_right = right_margin;
    app_format().label_setting.right_side_margin = right_margin;
    label_width = total_width - left_margin - right_margin;
    update();
}

// Writes to the format passed in, and only to its label record. The label width is the one last
// derived by the handlers; it is not computed again here.
int CWizard_page_set_margin::store_side_margins(CPaperFormat& format) {
    format.label_setting.left_side_margin = left_margin;
    format.label_setting.right_side_margin = right_margin;
    format.label_setting.label_width = label_width;
    return 0;
}

int CWizard_page_set_margin::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    const CWizard_page_select_label_single_multi& sm = m_wizard->single_multi_page();
    // Several labels need the paper size page next: choice 1 with 1 row and 3 columns goes there,
    // while 1 by 1, or another choice, goes to the label shape page.
    const bool several = sm.choice == 1 && (sm.rows_text() > 1 || sm.columns_text() > 1);
    CWizardDlgBase* next =
        several ? m_wizard->page(CWizardHost::Page::paper_size) : m_wizard->page(CWizardHost::Page::label_shape);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
