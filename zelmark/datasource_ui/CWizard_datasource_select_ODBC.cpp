/*
 * Lets the user pick an ODBC data source by type and stores the choice in the value shared through
 * wizard_odbc_source(). Each change of type rebuilds the lower part of the page from another
 * template and refills the shared driver map, so pointers to the old child controls must not be
 * kept. List choices are stored as bare names, while browsed or typed files get a "FileDSN="
 * prefix. A double click in the list moves the wizard on, as Next does.
 */
#include "zelmark/datasource_ui/CWizard_datasource_select_ODBC.h"

#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseWizardHost.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_table_type_dlg.h"
#include "zelmark/datasource_ui/CDatasource_property_page_option.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

CWizard_datasource_select_ODBC::CWizard_datasource_select_ODBC() {
    // The lambda reads type_combo when the page is shown; it is still null here and is set in
    // OnInitDialog().
    platform::focus_on_show(this, [this] { return type_combo; });
}
CWizard_datasource_select_ODBC::~CWizard_datasource_select_ODBC() = default;

bool CWizard_datasource_select_ODBC::OnInitDialog() {
    table_type_button = CMyButton::SubclassDlgItem(IDC_TABLE_TYPE, this);
    manager_button = CMyButton::SubclassDlgItem(IDC_MANAGER, this);
    type_combo = res::control<QComboBox>(this, IDC_TYPE);
    dsui::on_clicked(table_type_button, this, 0x530, [this] { choose_table_types(); });
    dsui::on_clicked(manager_button, this, 0x531, [this] { manage_datasources(); });
    if (type_combo) {
        for (const char* entry : {"User datasource", "System datasource", "File datasource"})
            type_combo->addItem(QString::fromStdString(dsui::tr(entry)));
        type_combo->setCurrentIndex(0);
        // activated fires only for a choice by the user, not for setCurrentIndex() above, so the
        // first area has to be built by the direct call below.
        connect(type_combo, &QComboBox::activated, this,
                [this] { CGlobal::guard(0x532, [&] { select_datasource_type(); }); });
    }
    select_datasource_type();
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

// Rebuilds the area for the current type: index 0 lists user sources, 1 system sources, and 2
// switches to the file area. A missing combo counts as index 0.
void CWizard_datasource_select_ODBC::select_datasource_type() {
    const int index = type_combo ? type_combo->currentIndex() : 0;
    // The old list stops being watched before it goes: its viewport sees events while it is
    // destroyed.
    if (m_list_viewport) m_list_viewport->removeEventFilter(this);
    m_list_viewport = nullptr;
    PostNcDestroy();
    int direction = kOdbcFirstUser;
    unsigned area = IDD_LIST_AREA;
    if (index == 1) direction = kOdbcFirstSystem;
    if (index == 2) {
        direction = kOdbcFirst;
        area = IDD_FILE_AREA;
        m_erase_once = 1;
    }
    create_controls_from_template(area, IDC_PLACEHOLDER, &dsui::resources());
    auto& drivers = wizard_odbc_drivers();
    // The map is shared with other pages, so sources of the previous type must go before the new
    // ones are read.
    drivers.clear();
    const int result = get_odbc_datasource(drivers, direction);
    if (auto* list = res::control<QListWidget>(this, IDC_LIST)) {
        connect(list, &QListWidget::currentRowChanged, this, [this] { choose_datasource(); });
        // Mouse events of an item view arrive at its viewport, not at the list itself, so the
        // filter is installed there.
        m_list_viewport = list->viewport();
        m_list_viewport->installEventFilter(this);
        if (result == 0) {
            // takeItem() hands ownership to the caller, hence the delete. Going from the last row
            // down keeps the remaining indexes valid.
            for (int i = list->count() - 1; i >= 0; --i) delete list->takeItem(i);
            int at = 0;
            // The map's keys become the rows, in key order, so the text of a row can later be used
            // to look up its driver.
            for (const auto& source : drivers) list->insertItem(at++, QString::fromStdString(source.first));
        }
    }
    dsui::on_clicked(res::control<QPushButton>(this, IDC_BROWSE), this, 0x533, [this] { browse_file_datasource(); });
}

void CWizard_datasource_select_ODBC::choose_datasource() {
    auto* list = res::control<QListWidget>(this, IDC_LIST);
    // Clearing the list can also report a row change, so there may be no current item; the stored
    // source then stays as it was.
    if (list && list->currentItem()) wizard_odbc_source() = list->currentItem()->text().toStdString();
}

void CWizard_datasource_select_ODBC::manage_datasources() {
    // The platform's administrator: on this one there is none, which the button says.
    CDatasource_property_page_option::odbc_administrator()(this);
}

void CWizard_datasource_select_ODBC::browse_file_datasource() {
    file_dialog_request request;
    request.open = true;
    CDatabaseWizardHost* wizard = wizard_of(this);
    if (!wizard) platform::throw_code(kWrongParent);
    if (!wizard->file_dialogs().run_file_dialog(request)) return;
    if (QWidget* field = res::find_control(this, IDC_FILE)) res::set_window_text(field, request.path);
    // A picked path such as C:/data/sales.dsn is stored as FileDSN=C:/data/sales.dsn, which tells
    // it apart from a source name.
    wizard_odbc_source() = "FileDSN=" + request.path;
}

void CWizard_datasource_select_ODBC::take_typed_file() {
    if (!type_combo || type_combo->currentIndex() != 2) return;
    const QWidget* field = res::find_control(this, IDC_FILE);
    const std::string typed = field ? res::window_text(field) : std::string();
    // An empty field leaves the stored source alone, so an earlier choice is kept.
    if (!typed.empty()) wizard_odbc_source() = "FileDSN=" + typed;
}

void CWizard_datasource_select_ODBC::choose_table_types() {
    // The dialog works on its own list, and the page takes that over only on OK; cancelling
    // changes nothing.
    CDatasource_ODBC_table_type_dlg dlg(m_table_types);
    if (dlg.DoModal() != platform::IDOK) return;
    m_table_types = dlg.table_types;
}

bool CWizard_datasource_select_ODBC::eventFilter(QObject* watched, QEvent* e) {
    if (m_list_viewport && watched == m_list_viewport && e->type() == QEvent::MouseButtonDblClick) {
        CGlobal::guard(0x534, [&] {
            CDatabaseWizardHost* wizard = wizard_of(this);
            if (!wizard) platform::throw_code(kWrongParent);
            wizard->go_next();
            parentWidget()->update();
        });
        // The double click counts as handled and does not reach the list.
        return true;
    }
    return CMultiDialog::eventFilter(watched, e);
}

} // namespace zelmark
