/*
 * Shows a failure as a modal dialog with a place text and a single table row. The constructor
 * stores the strings, builds the widgets from the template and looks up the controls; DoModal then
 * fills them through OnInitDialog and hands exec to the message sink. Fixed labels pass through
 * CLanguage, while the error message and description are shown as given.
 */
#include "zelfeed/translation/CErrorDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CErrorInfoDlg.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelfeed/translation/ZelfeedResources.h"
#include "zelfeed/translation/resource.h"

namespace zelfeed {

namespace {
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// TranslateTab works in place, so the text goes through a local buffer: at most 499 bytes in, and
// a longer translation is cut to 499 bytes too.
std::string translated(const char* text) {
    char buffer[500] = {};
    // copy writes no terminator; the zero-filled buffer supplies it.
    platform::text::cut_utf8(text, sizeof buffer - 1).copy(buffer, sizeof buffer - 1);
    CLanguage::TranslateTab(buffer);
    return buffer;
}
} // namespace

CErrorDlg::CErrorDlg(std::int32_t code, std::string error_message, std::string description, std::string place,
                     std::string extra)
    : m_strPlace(std::move(place)), m_nErrorCode(code), m_strErrorMessage(std::move(error_message)),
      m_strDescription(std::move(description)), m_strExtra(std::move(extra)) {
    platform::resources::DialogBuilder::build(this, zelfeed_resources(), IDD_ERROR_DLG);
    // Needs the widgets that build has just made, and must run before m_btnInfo is connected.
    DoDataExchange();
    if (m_btnInfo) connect(m_btnInfo, &QPushButton::clicked, this, [this] { OnErrorDlgInfo(); });
}

CErrorDlg::~CErrorDlg() = default;

void CErrorDlg::DoDataExchange() {
    using platform::resources::control;
    m_btnInfo = control<QPushButton>(this, IDC_ERRORDLG_INFO);
    m_btnCancel = control<QPushButton>(this, platform::IDCANCEL);
    m_listError = control<QTreeWidget>(this, IDC_ERRORDLG_LIST);
}

bool CErrorDlg::OnInitDialog() {
    std::string place = m_strPlace;
    if (CLanguage::Get_tzFileName(0)) place = translated(place.c_str());
    if (m_btnInfo) m_btnInfo->hide();
    if (QWidget* w = platform::resources::find_control(this, IDC_ERRORDLG_PLACE))
        platform::resources::set_window_text(w, place);
    if (m_listError) {
        m_listError->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_listError->setAllColumnsShowFocus(true);
        m_listError->setColumnCount(3);
        // Header labels are item data, not window texts of controls, so TranslateDialog does not
        // reach them.
        m_listError->setHeaderLabels(
            {qs(translated("the error code")), qs(translated("Error Message")), qs(translated("Misdescribe"))});
        const int widths[3] = {100, 225, 225};
        for (int c = 0; c < 3; ++c) {
            m_listError->setColumnWidth(c, widths[c]);
            m_listError->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        }
        m_listError->clear();
        auto* row = new QTreeWidgetItem(m_listError);
        // The cast prints a negative code as its bit pattern: -1 gives 0xffffffff.
        row->setText(0, qs(platform::text::format("0x%x", static_cast<unsigned>(m_nErrorCode))));
        row->setText(1, qs(m_strErrorMessage));
        row->setText(2, qs(m_strDescription));
    }
    // Runs after the place text is set, so an entry for that control's id in the dialog's section
    // replaces it.
    CLanguage::TranslateDialog(this, std::uint32_t(IDD_ERROR_DLG));
    return true;
}

int CErrorDlg::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CErrorDlg", [this] {
        exec();
        return int(platform::IDCANCEL);
    });
}

void CErrorDlg::OnErrorDlgInfo() {
    CErrorInfoDlg info(this);
    info.DoModal();
}

void CErrorDlg::OnCancel() { reject(); }

} // namespace zelfeed
