/*
 * Takes a paper from the printer's list and makes it the label of a roll. A choice in the list
 * runs select_roll_size, which fills the application's format, sets the printer's DEVMODE when a
 * paper code is found, and then refreshes the edits and the preview. The page's own width and
 * height are for display, and its width differs from the label width kept in the format.
 */
#include "zelmark/label_setup/CWizard_page_set_labelsize_barcodeprinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

CWizard_page_set_labelsize_barcodeprinter::CWizard_page_set_labelsize_barcodeprinter(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_ROLL_LABEL_SIZE, wizard) {
    m_has_preview = true;
}

bool CWizard_page_set_labelsize_barcodeprinter::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_sizes = res::control<QComboBox>(this, IDC_SIZES);
    m_width = res::control<QLineEdit>(this, IDC_WIDTH);
    m_height = res::control<QLineEdit>(this, IDC_HEIGHT);
    if (m_sizes)
        QObject::connect(m_sizes, &QComboBox::activated, this,
                         [this](int i) { CGlobal::guard(0x690, [&] { select_roll_size(i); }); });
    // The two orientation buttons change nothing but the picture.
    for (int id : {int(IDC_VERTICAL), int(IDC_LANDSCAPE)})
        if (auto* b = res::control<QRadioButton>(this, id))
            QObject::connect(b, &QRadioButton::clicked, this, [this, id] {
                // This sets the page's field alone; the orientation in the format comes from the
                // chosen paper in select_roll_size.
                orientation = id == IDC_VERTICAL ? 0 : 1;
                update();
            });
    take_preview_rect();
    return true;
}

void CWizard_page_set_labelsize_barcodeprinter::show_orientation() {
    // A negative orientation means none has been chosen yet, and both buttons are left as they
    // are.
    if (orientation < 0) return;
    if (auto* b = res::control<QRadioButton>(this, orientation == 0 ? IDC_VERTICAL : IDC_LANDSCAPE))
        b->setChecked(true);
}

void CWizard_page_set_labelsize_barcodeprinter::show_page() {
    wizardpage::set_text(m_width, format("%.2f", width));
    wizardpage::set_text(m_height, format("%.2f", height));
    show_orientation();
}

// The index n serves as list row, as size index and as paper code index, so the list must keep the
// order of the printer's papers. The size is fetched into locals, so a failed lookup returns with
// the format and the page unchanged.
void CWizard_page_set_labelsize_barcodeprinter::select_roll_size(int n) {
    CPaperFormat& app = app_format();
    double w = 0, h = 0;
    int page_orientation = 1;
    if (get_paper_size_by_index(n, &w, &h, &page_orientation) != 0) return;
    app.paper_width = w;
    app.paper_height = h;
    app.label_setting.orientation = page_orientation;
    // The page shows the width between the side margins, while the label record gets the full
    // paper: paper 100 wide with margins of 1.5 each shows 97.00 but stores a label width of 100.
    // The height is not reduced.
    width = app.paper_width - app.margin_left - app.margin_right;
    app.label_setting.label_width = app.paper_width;
    app.label_setting.label_height = app.paper_height;
    height = app.paper_height;
    if (m_sizes) app.paper_name = m_sizes->itemText(n).toStdString();
    // The printer prints on the chosen paper, as the paper size page has it.
    int code = -1;
    CGlobal::get_paper_code(app.printer.printer_name, app.printer.port, n, code);
    platform::DevMode& dm = app.printer.devmode;
    // The code stays negative when no paper code is found, and the DEVMODE then keeps its former
    // paper. Its sizes are in tenths of a millimetre, so a width of 50 is written as 500.
    if (!dm.empty() && code >= 0) {
        dm.set_paper_size(short(code));
        dm.set_paper_width(short(w * 10));
        dm.set_paper_length(short(h * 10));
        dm.set_fields(dm.fields() | platform::DM_PAPERSIZE);
    }
    show_page();
    update();
}

int CWizard_page_set_labelsize_barcodeprinter::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::finish);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
