/*
 * Shows the choices made in the wizard as lines of text on its finish page. fill_summary builds
 * the list anew from the layout and from the printer and volume pages, which it reaches through
 * m_wizard, and summary reads the lines back. The list control is the only store of these lines,
 * so without it both give an empty result.
 */
#include "zelmark/layout_print/setup/CWizard_page_finish.h"

#include <QListWidget>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "zelmark/layout_print/setup/CWzdDlg_AppInit.h"
#include "zelmark/layout_print/setup/resource.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

using platform::text::format;

CWizard_page_finish::CWizard_page_finish(CWzdDlg_AppInit* wizard) : CWizardDlgBase(IDD_WZ_FINISH, wizard) {
    m_has_preview = true;
}

bool CWizard_page_finish::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    take_preview_rect();
    return true;
}

int CWizard_page_finish::fill_summary() {
    auto* list = platform::resources::control<QListWidget>(this, IDC_SUMMARY);
    if (!list) return 0;
    while (list->count() > 0) delete list->takeItem(list->count() - 1);
    auto add = [list](const std::string& text) { list->addItem(QString::fromStdString(text)); };
    const std::string name = layout.label_text.empty() ? std::string("空") : layout.label_text;
    add(format("标签格式: %s", name.c_str()));
    add(format("打印机名称：%s", layout.printer_name.c_str()));
    int a4 = 0;
    m_wizard->select_printer.is_a4_printer(&a4);
    // Starts at 0, so the volume line is left out unless get_choice sets a choice.
    int catalogue = 0;
    m_wizard->select_volume.get_choice(&catalogue);
    if (catalogue) add(format("卷名：%s ", m_wizard->select_volume.selected_stock_name().c_str()));
    if (a4) {
        add(format("纸张大小：%.1f × %.1f 毫米", layout.paper_width, layout.paper_height));
        const double margins = layout.margin_left + layout.margin_right;
        // The side margins are taken off only when they fit: a width of 100 with margins of 6.4
        // and 6.4 shows 87.2, while margins of 120 in total leave 100 instead of a negative width.
        const double width = margins <= layout.label_width ? layout.label_width - margins : layout.label_width;
        add(format("标签大小：%.1f × %.1f 毫米", width, layout.label_height));
    }
    return 0;
}

std::vector<std::string> CWizard_page_finish::summary() const {
    std::vector<std::string> out;
    if (auto* list = platform::resources::control<QListWidget>(this, IDC_SUMMARY))
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

} // namespace zelmark
