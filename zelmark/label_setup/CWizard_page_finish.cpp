/*
 * Lists the chosen label settings as translated lines beside the preview that the base class
 * draws. The values come from the layout loaded on entry and from the live choices on the printer
 * and volume pages, so the summary has to be filled again after any of them changes; initialising
 * the page does not fill it.
 */
#include "zelmark/label_setup/CWizard_page_finish.h"

#include <QListWidget>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_printer.h"
#include "zelmark/label_setup/CWizard_page_select_volume.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

using platform::text::fill_s;
using platform::text::format;

CWizard_page_finish::CWizard_page_finish(CWizardHost* wizard) : CWizardDlgBase(IDD_WZ_FINISH, wizard) {
    m_has_preview = true;
}

bool CWizard_page_finish::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    take_preview_rect();
    return true;
}

// Empties the list before adding, so it can be called repeatedly without doubling lines. Without
// the list control it does nothing.
int CWizard_page_finish::fill_summary() {
    auto* list = platform::resources::control<QListWidget>(this, IDC_SUMMARY);
    if (!list) return 0;
    while (list->count() > 0) delete list->takeItem(list->count() - 1);
    // Each line is a translated text whose "%s" takes the value.
    auto add = [list](const char* text, const std::string& value) {
        list->addItem(QString::fromStdString(fill_s(zelfeed::CLanguage::TranslateTab_s(text), value)));
    };
    const std::string name = layout.label_text.empty() ? zelfeed::CLanguage::TranslateTab_s("空") : layout.label_text;
    add("标签格式: %s", name);
    add("打印机名称：%s", layout.printer_name);
    int a4 = 0;
    m_wizard->select_printer_page().is_a4_printer(&a4);
    int catalogue = 0;
    m_wizard->select_volume_page().get_choice(&catalogue);
    if (catalogue) add("卷名：%s ", m_wizard->select_volume_page().selected_stock_name());
    // Only an A4 printer gets the two size lines. Sizes are shown with one decimal, so 210 by 297
    // reads "210.0 × 297.0".
    if (a4) {
        add("纸张大小：%s 毫米", format("%.1f × %.1f", layout.paper_width, layout.paper_height));
        // The label as it prints: the computed label width already lies between the side margins.
        add("标签大小：%s 毫米", format("%.1f × %.1f", layout.label_width, layout.label_height));
    }
    return 0;
}

// Reads the lines back from the list, so it returns the translated text as shown, and nothing
// before the first fill.
std::vector<std::string> CWizard_page_finish::summary() const {
    std::vector<std::string> out;
    if (auto* list = platform::resources::control<QListWidget>(this, IDC_SUMMARY))
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

} // namespace zelmark
