/*
 * Runs a modal wizard frame around pages that a derived class supplies. DoModal first calls
 * OnInitDialog, which collects the pages through AddPages, builds a window for each non-null one
 * between the two rules and then calls navigate to show the first; exec starts only when that has
 * succeeded. AddPage extends the page, title and template lists together, so one index serves all
 * three. OnOK and OnCancel hide the pages and end the run with IDOK or IDCANCEL.
 */
#include "zelmark/datasource_ui/CWzdDlg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CSheetPage.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/shell/CMyButton.h"

namespace zelmark::dsui {

namespace res = platform::resources;

namespace {

// The wizard's background picture: a band of blue at the top and a light field below.
QImage background_picture(int id, QSize size) {
    // At least 1 by 1 pixel, since a painter cannot open on a null image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient field(0, 0, 0, size.height());
    field.setColorAt(0.0, id == CWzdDlg::kDefaultBackground ? QColor(215, 233, 253) : QColor(235, 240, 250));
    field.setColorAt(1.0, QColor(245, 249, 255));
    p.fillRect(image.rect(), field);
    p.fillRect(QRect(0, 0, size.width(), 22), QColor(65, 100, 170));
    return image;
}

} // namespace

// Mode 1 starts at -1, meaning no current page, so the first page change has nothing to hide;
// other modes start at 0.
CWzdDlg::CWzdDlg(int mode_, QWidget* parent) : QDialog(parent), current_index(mode_ == 1 ? -1 : 0), mode(mode_) {
    // The frame's own template; its texts translate as the wizard frame's.
    res::DialogBuilder::build(this, dsui::resources(), IDD_WZ_FRAME);
    back_button = CMyButton::SubclassDlgItem(IDC_BACK, this);
    next_button = CMyButton::SubclassDlgItem(IDC_NEXT, this);
    finish_button = CMyButton::SubclassDlgItem(IDC_FINISH, this);
    cancel_button = CMyButton::SubclassDlgItem(IDC_CANCEL, this);
    close_button = CMyButton::SubclassDlgItem(IDC_CLOSE, this);
    close_picture = res::control<QPushButton>(this, IDC_CLOSE_PICTURE);
    // The member pointers name virtual functions, so a click runs the derived wizard's override
    // even though the connection is made in this constructor. A button the template lacks is
    // skipped.
    auto on = [this](QPushButton* b, void (CWzdDlg::*handler)(), std::uint32_t where) {
        if (!b) return;
        // With autoDefault on, the dialog would let whichever button has the focus take Enter.
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, handler, where] { CGlobal::guard(where, [&] { (this->*handler)(); }); });
    };
    on(back_button, &CWzdDlg::OnBack, 0x500);
    on(next_button, &CWzdDlg::OnNext, 0x501);
    on(finish_button, &CWzdDlg::OnFinish, 0x502);
    on(cancel_button, &CWzdDlg::OnCancelButton, 0x503);
    on(close_button, &CWzdDlg::OnCloseButton, 0x504);
    on(close_picture, &CWzdDlg::OnCancel, 0x505);
}

CWzdDlg::~CWzdDlg() = default;

int CWzdDlg::navigate(QWidget*, QWidget**, bool) { return 0; }

void CWzdDlg::OnCancelButton() { done(platform::IDCANCEL); }

void CWzdDlg::OnCloseButton() { done(platform::IDCANCEL); }

int CWzdDlg::AddPage(QWidget* page, const std::string& title, unsigned template_id) {
    m_pages.push_back(page);
    m_titles.push_back(title);
    m_ids.push_back(template_id);
    return 0;
}

int CWzdDlg::get_page(int index, QWidget** page) const {
    // Out of range and an empty slot both give 1, and *page is then left untouched.
    if (index < 0 || index >= page_count() || !m_pages[std::size_t(index)]) return 1;
    *page = m_pages[std::size_t(index)];
    return 0;
}

int CWzdDlg::get_page_rect(int* left, int* top, int* width, int* height) const {
    const QWidget* upper = res::find_control(this, IDC_TOP_RULE);
    const QWidget* lower = res::find_control(this, IDC_BOTTOM_RULE);
    const QRect a = upper ? upper->geometry() : QRect(0, 0, this->width(), 1);
    // QRect::bottom is top + height - 1, hence the + 1 below. An upper rule at y 30 with height 2
    // has bottom 31, so pages start at 32; with the lower rule at y 300 they are 268 high.
    const QRect b = lower ? lower->geometry() : a;
    *left = a.left();
    *top = a.bottom() + 1;
    *width = b.width();
    *height = b.top() - (a.bottom() + 1);
    return 0;
}

int CWzdDlg::on_page_shown(int) { return 0; }

bool CWzdDlg::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    if (background_id <= 0) background_id = kDefaultBackground;
    m_background = background_picture(background_id, size());
    int left = 0, top = 0, width = 0, height = 0;
    get_page_rect(&left, &top, &width, &height);
    AddPages();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        QWidget* page = m_pages[i];
        if (!page) continue;
        // The window has to exist before the page's OnInitDialog, which looks up its controls by
        // id.
        dsui::create_page(page, m_ids[i], this);
        if (auto* p = dynamic_cast<CSheetPage*>(page)) p->OnInitDialog();
        page->setGeometry(left, top, width, height);
    }
    QWidget* target = nullptr;
    navigate(nullptr, &target, false);
    return true;
}

int CWzdDlg::DoModal(const std::string& name) {
    bool ready = false;
    // ready turns true only once OnInitDialog has returned true, so an initialization cut short
    // ends as IDCANCEL and exec is not reached.
    CGlobal::guard(0x506, [&] { ready = OnInitDialog(); });
    if (!ready) return platform::IDCANCEL;
    return platform::message_sink().modal_dialog(
        name, [this] { return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL; });
}

void CWzdDlg::OnOK() {
    for (QWidget* p : m_pages)
        if (p) p->hide();
    done(platform::IDOK);
}

void CWzdDlg::OnCancel() {
    for (QWidget* p : m_pages)
        if (p) p->hide();
    done(platform::IDCANCEL);
}

void CWzdDlg::paint_background(QPainter& p) {
    if (isMinimized()) return;
    // The picture was made once for the size at initialization; drawing it into rect() stretches
    // it to the present size.
    p.drawImage(rect(), m_background);
}

void CWzdDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_background(p);
}

} // namespace zelmark::dsui
