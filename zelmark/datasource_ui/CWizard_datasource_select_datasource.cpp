#include "zelmark/datasource_ui/CWizard_datasource_select_datasource.h"

#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {
using dsui::qs;
} // namespace

bool CWizard_datasource_select_datasource::OnInitDialog() {
    list = platform::resources::control<QTreeWidget>(this, IDC_LIST);
    if (list) {
        list->setColumnCount(2);
        list->setHeaderLabels({qs(dsui::tr("Database flatform")), qs(dsui::tr("Connection type"))});
        list->setColumnWidth(0, 250);
        list->setColumnWidth(1, 180);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        const std::string rows[7][2] = {{"Microsoft Access", "OLE DB"},
                                        {"Microsoft Excel", "OLE DB"},
                                        {"Microsoft SQL Server", "OLE DB"},
                                        {"Oracle", "OLE DB"},
                                        {dsui::tr("Regular OLE DB provider"), "OLE DB"},
                                        {dsui::tr("ODBC datasource"), "ODBC"},
                                        {dsui::tr("Text file"), dsui::tr("Local host")}};
        for (const auto& r : rows) list->addTopLevelItem(new QTreeWidgetItem(QStringList{qs(r[0]), qs(r[1])}));
        // Row 0 is highlighted; the selection mark stays unset until a row is picked.
        list->topLevelItem(0)->setSelected(true);
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this] { CGlobal::guard(0x510, [&] { wizard(kWrongParent)->go_next(); }); });
    }
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CWizard_datasource_select_datasource::get_selected_kind() const {
    if (!list || !list->currentItem()) return 0;
    return list->indexOfTopLevelItem(list->currentItem());
}

// The list of kinds takes the focus when the page is shown: the arrow keys choose at once, Tab
// goes on to the buttons and comes back to it, and Enter still presses Next.
QWidget* CWizard_datasource_select_datasource::first_control() const { return list; }

} // namespace zelmark
