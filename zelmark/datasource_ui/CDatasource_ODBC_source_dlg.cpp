#include "zelmark/datasource_ui/CDatasource_ODBC_source_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <map>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/WizardValues.h"

namespace zelmark {

namespace res = platform::resources;

namespace {
using dsui::qs;
} // namespace

CDatasource_ODBC_source_dlg::CDatasource_ODBC_source_dlg(const std::string& current, QWidget* owner) : QDialog(owner) {
    res::DialogBuilder::build(this, dsui::resources(), IDD);
    list = res::control<QTreeWidget>(this, IDC_LIST);
    if (list) {
        list->setColumnCount(3);
        list->setHeaderLabels({qs(dsui::tr("Data source")), qs(dsui::tr("Driver")), qs(dsui::tr("Kind"))});
        list->header()->setStretchLastSection(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        std::map<std::string, std::string> user, system;
        get_odbc_datasource(user, kOdbcFirstUser);
        get_odbc_datasource(system, kOdbcFirstSystem);
        auto add = [this](const std::string& name, const std::string& driver, const char* kind) {
            new QTreeWidgetItem(list, QStringList{qs(name), qs(driver), qs(dsui::tr(kind))});
        };
        for (const auto& [name, driver] : user) add(name, driver, "User");
        for (const auto& [name, driver] : system)
            if (!user.count(name)) add(name, driver, "System");
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { update_ok(); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
            if (!chosen().empty()) accept();
        });
    }
    select(current);
    update_ok();
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
}

CDatasource_ODBC_source_dlg::~CDatasource_ODBC_source_dlg() = default;

bool CDatasource_ODBC_source_dlg::select(const std::string& name) {
    if (!list) return false;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0).toStdString() == name) {
            list->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

std::string CDatasource_ODBC_source_dlg::chosen() const {
    if (!list || list->selectedItems().isEmpty()) return {};
    return list->selectedItems().front()->text(0).toStdString();
}

std::string CDatasource_ODBC_source_dlg::chosen_driver() const {
    if (!list || list->selectedItems().isEmpty()) return {};
    return list->selectedItems().front()->text(1).toStdString();
}

void CDatasource_ODBC_source_dlg::update_ok() {
    if (auto* ok = res::control<QPushButton>(this, platform::IDOK)) ok->setEnabled(!chosen().empty());
}

int CDatasource_ODBC_source_dlg::DoModal() {
    return platform::message_sink().modal_dialog("CDatasource_ODBC_source_dlg", [this] {
        return exec() == QDialog::Accepted && !chosen().empty() ? platform::IDOK : platform::IDCANCEL;
    });
}

} // namespace zelmark
