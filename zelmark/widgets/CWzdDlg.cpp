#include "zelmark/widgets/CWzdDlg.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/widgets/CMyButton.h"
#include "zelmark/widgets/DialogPlacement.h"
#include "zelmark/widgets/WizardArt.h"

namespace zelmark {

namespace res = platform::resources;

CWzdDlg::CWzdDlg(int mode_, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), current_index(mode_ == 1 ? -1 : 0), mode(mode_) {
    res::DialogBuilder::build(this, zelmark_resources(), unsigned(IDD));
    back_button = CMyButton::SubclassDlgItem(IDC_BACK, this);
    next_button = CMyButton::SubclassDlgItem(IDC_NEXT, this);
    finish_button = CMyButton::SubclassDlgItem(IDC_FINISH, this);
    cancel_button = CMyButton::SubclassDlgItem(IDC_CANCEL, this);
    close_button = CMyButton::SubclassDlgItem(IDC_CLOSE, this);
    close_picture = res::control<QPushButton>(this, IDC_CLOSE_PICTURE);
    auto route = [this](QPushButton* b, void (CWzdDlg::*handler)(), std::uint32_t where) {
        if (!b) return;
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, handler, where] { CGlobal::guard(where, [&] { (this->*handler)(); }); });
    };
    route(back_button, &CWzdDlg::OnBack, 0x600);
    route(next_button, &CWzdDlg::OnNext, 0x601);
    route(finish_button, &CWzdDlg::OnFinish, 0x602);
    route(cancel_button, &CWzdDlg::OnCancelButton, 0x603);
    route(close_button, &CWzdDlg::OnCloseButton, 0x604);
    route(close_picture, &CWzdDlg::OnCancel, 0x605);
}

CWzdDlg::~CWzdDlg() = default;

QPushButton* CWzdDlg::button(int id) const { return res::control<QPushButton>(this, id); }

void CWzdDlg::show_button(int id, bool show) {
    if (QPushButton* b = button(id)) b->setVisible(show);
}

void CWzdDlg::enable_button(int id, bool enable) {
    if (QPushButton* b = button(id)) b->setEnabled(enable);
}

int CWzdDlg::navigate(QWidget*, QWidget**, bool) { return 0; }

void CWzdDlg::end_dialog(int result) {
    m_end = result;
    done(result);
}

void CWzdDlg::OnCancelButton() { end_dialog(platform::IDCANCEL); }

void CWzdDlg::OnCloseButton() { end_dialog(platform::IDCANCEL); }

int CWzdDlg::AddPage(QWidget* page, const std::string& title, unsigned template_id) {
    m_pages.push_back(page);
    m_titles.push_back(zelfeed::CLanguage::TranslateTab_s(title));
    m_ids.push_back(template_id);
    m_built.push_back(0);
    return 0;
}

int CWzdDlg::get_page(int index, QWidget** page) const {
    if (index < 0 || index >= page_count() || !m_pages[std::size_t(index)]) return 1;
    *page = m_pages[std::size_t(index)];
    return 0;
}

int CWzdDlg::get_page_rect(int* left, int* top, int* width, int* height) const {
    const QWidget* upper = res::find_control(this, IDC_TOP_RULE);
    const QWidget* lower = res::find_control(this, IDC_BOTTOM_RULE);
    const QRect a = upper ? upper->geometry() : QRect(0, 0, this->width(), 1);
    const QRect b = lower ? lower->geometry() : QRect(0, this->height(), this->width(), 1);
    *left = a.left();
    *top = a.bottom() + 1;
    *width = b.width();
    *height = b.top() - (a.bottom() + 1);
    return 0;
}

int CWzdDlg::on_page_shown(int) { return 0; }

void CWzdDlg::apply_outline() {
    // A rounded outline, 10 x 10 corners, open at the bottom edge (the region reaches 10 below).
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height() + 10), 5, 5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool CWzdDlg::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    apply_outline();
    if (background_id <= 0) background_id = kDefaultBackground;
    m_background_due = true;
    if (close_picture) {
        close_picture->setFlat(true);
        close_picture->setIcon(QIcon(QPixmap::fromImage(wizard_bitmap(IDB_WIZARD_CLOSE_UP, {}))));
        close_picture->setIconSize(close_picture->size());
        connect(close_picture, &QPushButton::pressed, this, [this] {
            close_picture->setIcon(QIcon(QPixmap::fromImage(wizard_bitmap(IDB_WIZARD_CLOSE_DOWN, {}))));
        });
        connect(close_picture, &QPushButton::released, this,
                [this] { close_picture->setIcon(QIcon(QPixmap::fromImage(wizard_bitmap(IDB_WIZARD_CLOSE_UP, {})))); });
    }
    int left = 0, top = 0, width = 0, height = 0;
    get_page_rect(&left, &top, &width, &height);
    m_page_place = QRect(left, top, width, height);
    AddPages();
    for (int i = 0; i < page_count(); ++i)
        if (build_up_front(i)) ensure_page(i);
    QWidget* target = nullptr;
    navigate(nullptr, &target, false);
    activateWindow();
    return true;
}

bool CWzdDlg::build_up_front(int) const { return true; }

bool CWzdDlg::page_built(int index) const { return index >= 0 && index < page_count() && m_built[std::size_t(index)]; }

bool CWzdDlg::ensure_page(int index) {
    if (index < 0 || index >= page_count() || !m_pages[std::size_t(index)]) return false;
    if (!m_built[std::size_t(index)]) {
        m_built[std::size_t(index)] = 1;
        create_page_window(m_pages[std::size_t(index)], m_ids[std::size_t(index)], m_page_place);
    }
    return true;
}

bool CWzdDlg::ensure_page(const QWidget* page) {
    for (int i = 0; i < page_count(); ++i)
        if (page && m_pages[std::size_t(i)] == page) return ensure_page(i);
    return false;
}

void CWzdDlg::create_page_window(QWidget* page, unsigned template_id, const QRect& place) {
    page->setParent(this);
    res::DialogBuilder::build(page, zelmark_resources(), template_id);
    page->setGeometry(place);
    page->hide();
    if (auto* w = dynamic_cast<CWizardPageWindow*>(page)) w->OnInitDialog();
}

int CWzdDlg::DoModal(const std::string& name) {
    bool ready = false;
    CGlobal::guard(0x606, [&] { ready = OnInitDialog(); });
    if (!ready) return platform::IDCANCEL;
    place_frameless_dialog(this);
    return platform::message_sink().modal_dialog(name, [this] {
        if (m_end == 0) exec();
        return m_end == platform::IDOK ? int(platform::IDOK) : int(platform::IDCANCEL);
    });
}

void CWzdDlg::destroy_pages() {
    for (int i = 0; i < page_count(); ++i)
        if (page_built(i)) m_pages[std::size_t(i)]->hide();
}

void CWzdDlg::OnOK() {
    destroy_pages();
    end_dialog(platform::IDOK);
}

void CWzdDlg::OnCancel() {
    destroy_pages();
    end_dialog(platform::IDCANCEL);
}

const QImage& CWzdDlg::background() {
    if (m_background_due) {
        m_background = wizard_bitmap(background_id, size());
        m_background_due = false;
    }
    return m_background;
}

void CWzdDlg::paint_background(QPainter& p) {
    if (isMinimized()) return;
    p.drawImage(rect(), background());
}

void CWzdDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_background(p);
}

void CWzdDlg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!m_background.isNull()) m_background_due = true;
    apply_outline();
}

void CWzdDlg::mousePressEvent(QMouseEvent* e) {
    // The caption-less frame is dragged by any free spot.
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        m_drag_offset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(e);
}

void CWzdDlg::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - m_drag_offset);
    QDialog::mouseMoveEvent(e);
}

void CWzdDlg::mouseReleaseEvent(QMouseEvent* e) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(e);
}

QPushButton* CWzdDlg::default_button() const {
    for (QPushButton* b : {static_cast<QPushButton*>(next_button), static_cast<QPushButton*>(finish_button)})
        if (b && b->isEnabled() && b->isVisibleTo(this)) return b;
    return nullptr;
}

void CWzdDlg::refresh_default_button() {
    QPushButton* chosen = default_button();
    for (QPushButton* b : {static_cast<QPushButton*>(next_button), static_cast<QPushButton*>(finish_button)})
        if (b && b->isDefault() != (b == chosen)) b->setDefault(b == chosen);
}

bool CWzdDlg::press_default_on_enter(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    e->accept();
    if (QPushButton* b = default_button()) b->click();
    return true;
}

} // namespace zelmark
