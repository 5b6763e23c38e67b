/*
 * Lets the user pick rounded or straight corners and shows the result in a preview. The shape in
 * the application's format is the one that counts: a click writes it at once, showing the page
 * sets the buttons from it, and painting copies it into the preview's layout. On leaving, the
 * printer and the rows and columns decide which margin or size page follows.
 */
#include "zelmark/label_setup/CWizard_page_set_label_shape.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_printer.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_page_set_label_shape::CWizard_page_set_label_shape(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_LABEL_SHAPE, wizard) {
    m_has_preview = true;
}

bool CWizard_page_set_label_shape::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    // The init-capture c = code is needed because a structured binding cannot be captured directly
    // before C++20.
    for (auto [id, code] : {std::pair{int(IDC_ROUNDED), 0}, {int(IDC_SQUARE), 1}})
        if (auto* b = res::control<QRadioButton>(this, id))
            QObject::connect(b, &QRadioButton::clicked, this,
                             [this, c = code] { CGlobal::guard(0x680, [&] { on_shape(c); }); });
    take_preview_rect();
    return true;
}

void CWizard_page_set_label_shape::show_shape() {
    const int code = app_format().label_setting.shape;
    const int ids[] = {IDC_ROUNDED, IDC_SQUARE, IDC_ELLIPSE, IDC_ROUND};
    // Exclusive buttons cannot all be cleared: switch exclusivity off for the moment.
    QList<QRadioButton*> buttons;
    for (int id : ids)
        if (auto* b = res::control<QRadioButton>(this, id)) buttons.push_back(b);
    for (QRadioButton* b : buttons) b->setAutoExclusive(false);
    // The position in ids is the shape code: 1 checks the straight corners, while 2 or 3 leaves
    // every button clear.
    for (std::size_t i = 0; i < std::size(ids); ++i)
        if (auto* b = res::control<QRadioButton>(this, ids[i])) b->setChecked(int(i) == code && code <= 1);
    for (QRadioButton* b : buttons) b->setAutoExclusive(true);
}

void CWizard_page_set_label_shape::showEvent(QShowEvent* e) {
    show_shape();
    CWizardDlgBase::showEvent(e);
}

void CWizard_page_set_label_shape::on_shape(int code) {
    shape = code;
    layout.shape = std::int8_t(code);
    // paint_page reloads the layout from here, so a shape set only in the layout would vanish at
    // the next paint.
    app_format().label_setting.shape = std::int8_t(code);
    update();
}

std::uint32_t CWizard_page_set_label_shape::paint_page(platform::CDC* dc) {
    layout.shape = app_format().label_setting.shape;
    return draw_preview(dc, 0);
}

int CWizard_page_set_label_shape::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = nullptr;
    const CPaperFormat& app = app_format();
    // The A4 test comes first and outranks the grid. For other printers 1 row by 2 columns leads
    // to label_size, 1 by 1 to roll_label_size.
    if (m_wizard->select_printer_page().a4_printer) next = m_wizard->page(CWizardHost::Page::page_margin);
    else if (app.rows > 1 || app.columns > 1) next = m_wizard->page(CWizardHost::Page::label_size);
    else next = m_wizard->page(CWizardHost::Page::roll_label_size);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
