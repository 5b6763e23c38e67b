/*
 * Builds the product information box from its dialog resource, fills three text controls and
 * paints translated contact lines over a stretched picture. The texts travel from set_language
 * into the string members, and from there into the controls when DoModal calls OnInitDialog, so
 * the language has to be set before DoModal runs. The contact lines bypass the controls:
 * paintEvent asks for them again on each repaint and places them from the anchor control.
 */
#include "zelmark/shell/CAboutDlg.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

constexpr const char* kAboutEdition = "Standard Edition";

// The members keep lines ended by CR LF while the edit control works with LF alone, so the pair is
// reduced on the way in and from_breaks restores it on the way back.
QString with_breaks(const std::string& s) {
    QString q = QString::fromStdString(s);
    q.replace("\r\n", "\n");
    return q;
}

std::string from_breaks(const QString& q) {
    QString s = q;
    s.replace("\n", "\r\n");
    return s.toStdString();
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    res::DialogBuilder::build(this, zelmark_resources(), IDD);
    m_wndAnchor = res::find_control(this, IDC_ANCHOR);
    m_btnOK = CMyButton::SubclassDlgItem(1, this);
}

void CAboutDlg::set_language(std::uint32_t language) {
    const bool chinese = language == 0x804;
    const std::string word = chinese ? "Chinese " : "English ";
    m_strInfo =
        word + " \r\n" + kAboutEdition + " \r\n" + "1.26" + " \r\n" + "150" + " \r\n" + "20" + " \r\n" + "0000" + " ";
    m_strVersion = std::string("Zelmark 1.6 ") + (chinese ? "All versions" : "Version");
    m_strRights = "All versions";
}

void CAboutDlg::UpdateData(bool save) {
    auto* info = res::control<QPlainTextEdit>(this, IDC_INFO);
    auto* rights = res::control<QLabel>(this, IDC_RIGHTS);
    auto* version = res::control<QLabel>(this, IDC_VERSION);
    if (save) {
        if (info) m_strInfo = from_breaks(info->toPlainText());
        if (rights) m_strRights = rights->text().toStdString();
        if (version) m_strVersion = version->text().toStdString();
    } else {
        if (info) info->setPlainText(with_breaks(m_strInfo));
        if (rights) rights->setText(QString::fromStdString(m_strRights));
        if (version) version->setText(QString::fromStdString(m_strVersion));
    }
}

// The members are written to the controls, read back and written again, which leaves m_strInfo in
// the form the edit control returns. Translation runs after the last exchange, so what it changes
// in the controls is not read back into the members here.
bool CAboutDlg::OnInitDialog() {
    UpdateData(false);
    UpdateData(true);
    UpdateData(false);
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CAboutDlg::DoModal() {
    OnInitDialog();
    return platform::message_sink().modal_dialog("CAboutDlg",
                                                 [this] { return exec() ? platform::IDOK : platform::IDCANCEL; });
}

void CAboutDlg::open(QWidget* parent, std::uint32_t language) {
    CAboutDlg dlg(parent);
    dlg.set_language(language);
    dlg.DoModal();
}

std::vector<std::string> CAboutDlg::contact_lines() {
    static const char* const lines[] = {
        "Service telephone: +86 21 5550 0100", "Fax: +86 21 5550 0101",         "Instant messaging: 800 555 0100",
        "E-mail: support@zelmark.example",     "Web site: www.zelmark.example",
    };
    std::vector<std::string> out;
    for (const char* l : lines) {
        // TranslateTab is given no separate output, so the literal is first copied into a writable
        // buffer and the result is read from there.
        char buffer[500];
        std::snprintf(buffer, sizeof buffer, "%s", l);
        zelfeed::CLanguage::TranslateTab(buffer);
        out.emplace_back(buffer);
    }
    return out;
}

QPoint CAboutDlg::anchor() const { return m_wndAnchor ? m_wndAnchor->geometry().topLeft() : QPoint(0, 0); }

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture covers the client area, whose size follows the dialog font.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), shell_bitmap(IDB_ABOUT_BACKGROUND, 2.0));
    QFont f("宋体");
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::black);
    QPoint at = anchor();
    for (const std::string& line : contact_lines()) {
        p.drawText(QRect(at, QSize(width() - at.x(), kLineSpacing)), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(line));
        // With a spacing of 30 the five lines start 0, 30, 60, 90 and 120 pixels below the anchor.
        at.ry() += kLineSpacing;
    }
}

} // namespace zelmark
