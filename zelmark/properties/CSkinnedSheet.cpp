/*
 * Runs a frameless tabbed dialog that paints its own caption, frame and close button and shows one
 * page at a time over the tab control. AddPage fills m_pages; create_window then makes a tab for
 * each page, sizes the sheet and shows the first page, and run_modal calls it before the dialog
 * loop starts. A page and its tab share one index, so m_active serves both. SetActivePage and the
 * tab control's notification, handled in event(), both end in show_page.
 */
#include "zelmark/properties/CSkinnedSheet.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/ui/MessageSink.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CPropertyPage.h"
#include "zelmark/properties/PropertyArt.h"
#include "zelmark/widgets/DialogPlacement.h"
#include "zelmark/widgets/NotifyEvent.h"

namespace zelmark {

namespace {

const QColor kFrameColour(65, 100, 170);
const QColor kClientColour(215, 233, 253);
constexpr int kTabInset = 6;

// The first control of `page` that Tab stops at, in the window's Tab order; null for none.
QWidget* first_tab_stop(QWidget* page) {
    if (!page) return nullptr;
    QWidget* window = page->window();
    // The focus chain is a ring, so the walk ends when it is back at the window. Controls with a
    // focus proxy are passed over, since they hand the focus on.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    return nullptr;
}

} // namespace

CSkinnedSheet::CSkinnedSheet(const std::string& caption, QWidget* parent, int first_page)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_first_page(first_page) {
    setWindowTitle(QString::fromStdString(caption));
    // Without tracking, move events come only while a mouse button is held, and the close button
    // would not light up under the pointer.
    setMouseTracking(true);
    m_tab = new CDrawTabCtrl(this);
    // Hands the tab control the same question SetActivePage asks: the active page may refuse to be
    // left. With no active page nothing stands in the way.
    m_tab->set_leave_check([this] {
        CPropertyPage* p = GetActivePage();
        return !p || p->OnKillActive();
    });
    // The sheet's keys turn the pages: the focus stays on the tabs, or goes to the new page's
    // first control.
    add_page_turn_keys(this, [this](bool forward) {
        // Read before the turn, because show_page hides the old page and a hidden control loses
        // the focus.
        const bool on_tabs = m_tab->hasFocus();
        if (!m_tab->turn_page(forward)) return;
        QWidget* first = on_tabs ? nullptr : first_tab_stop(GetActivePage());
        (first ? first : m_tab)->setFocus(Qt::TabFocusReason);
    });
}

CSkinnedSheet::~CSkinnedSheet() {
    // The pages belong to their owner, not to the window.
    for (CPropertyPage* p : m_pages) {
        // A page still parented here would be deleted as a child by the base destructor, so it is
        // detached first.
        if (p && p->parentWidget() == this) p->setParent(nullptr);
        if (p) p->set_sheet(nullptr);
    }
}

CPropertyPage* CSkinnedSheet::GetPage(int index) const {
    // The range check also covers m_active == -1, which is how GetActivePage gives null when no
    // page is shown.
    return index >= 0 && index < GetPageCount() ? m_pages[std::size_t(index)] : nullptr;
}

int CSkinnedSheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

void CSkinnedSheet::AddPage(CPropertyPage* page) {
    // A second entry for the same page would make GetPageIndex ambiguous, so a known page is
    // ignored like a null one.
    if (!page || GetPageIndex(page) >= 0) return;
    m_pages.push_back(page);
    page->set_sheet(this, page_host());
    page->setParent(this);
    page->hide();
    // Before the window exists nothing more is needed: create_window makes the tabs and the layout
    // for the pages gathered so far.
    if (m_created) {
        m_tab->addTab(QString());
        layout_sheet();
    }
}

void CSkinnedSheet::RemovePage(CPropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0) return;
    const bool was_active = index == m_active;
    if (was_active) {
        page->hide();
        m_active = -1;
    } else if (index < m_active) {
        // Keeps the same page active: with page 2 active, removing page 0 moves it to index 1.
        --m_active;
    }
    m_pages.erase(m_pages.begin() + index);
    if (m_created && index < m_tab->count()) m_tab->removeTab(index);
    page->destroy_window();
    page->hide();
    page->setParent(nullptr);
    // The first remaining page takes over from a removed active one, which is not asked through
    // OnKillActive. Otherwise the selection is set again, as the active page's index may have
    // shifted.
    if (was_active && m_created && !m_pages.empty()) show_page(0);
    else if (m_created && m_active >= 0) m_tab->setCurrentIndex(m_active);
}

bool CSkinnedSheet::SetActivePage(int index) {
    if (!GetPage(index)) return false;
    // The page already shown is neither asked to leave nor told again that it became active.
    if (index == m_active) return true;
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive()) return false;
    show_page(index);
    return true;
}

void CSkinnedSheet::show_page(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page) return;
    if (CPropertyPage* old = GetActivePage(); old && old != page) old->hide();
    // Set before the tab selection changes, so that a notification caused by setCurrentIndex finds
    // the index equal in event() and does not show the page twice.
    m_active = index;
    if (m_created) m_tab->setCurrentIndex(index);
    if (!page->has_window()) page->create_window();
    page->move(page_area().topLeft());
    page->show();
    page->raise();
    // Comes last, when the page has its window, its place and is visible.
    page->OnSetActive();
}

void CSkinnedSheet::sync_tabs() {
    while (m_tab->count() > GetPageCount()) m_tab->removeTab(m_tab->count() - 1);
    while (m_tab->count() < GetPageCount()) m_tab->addTab(QString());
}

void CSkinnedSheet::create_window() {
    if (m_created) return;
    // Set before OnInitDialog, so that a page added from there gets its tab at once and a nested
    // call returns.
    m_created = true;
    // The tabs exist before OnInitDialog so that an override can name them, and the layout comes
    // before show_page, which places the page by page_area().
    sync_tabs();
    OnInitDialog();
    layout_sheet();
    // A first page of 7 among 3 pages becomes 2. The empty case is kept out because clamp needs an
    // upper bound not below 0.
    if (!m_pages.empty()) show_page(std::clamp(m_first_page, 0, GetPageCount() - 1));
}

int CSkinnedSheet::run_modal(const std::string& name) {
    create_window();
    place_frameless_dialog(this);
    return platform::message_sink().modal_dialog(
        name, [this] { return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL; });
}

bool CSkinnedSheet::OnInitDialog() { return true; }

int CSkinnedSheet::caption_height() const {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 3;
}

QRect CSkinnedSheet::client_area() const {
    const int h = caption_height();
    return QRect(kBorder, h, std::max(0, width() - 2 * kBorder), std::max(0, height() - h - kBorder));
}

QRect CSkinnedSheet::page_area() const { return m_tab->display_rect().translated(m_tab->pos()); }

QRect CSkinnedSheet::button_band() const {
    const QRect c = client_area();
    // QRect::bottom() is the last row inside, hence the + 1: a client area with top 27 and height
    // 100 ends at 126, and the band covers 97 to 126.
    return QRect(c.left(), c.bottom() + 1 - kButtonBand, c.width(), kButtonBand);
}

void CSkinnedSheet::layout_sheet() {
    QSize page(0, 0);
    // Width and height grow separately: pages of 300 x 100 and 200 x 250 give 300 x 250.
    for (const CPropertyPage* p : m_pages) page = page.expandedTo(p->template_size());
    if (page.isEmpty()) page = page.expandedTo(QSize(320, 240));
    const QSize tab(page.width() + 8, page.height() + CDrawTabCtrl::kTabHeight + 10);
    const int client_w = tab.width() + 2 * kTabInset;
    const int client_h = tab.height() + 2 * kTabInset + kButtonBand;
    // Must precede the placing below, which reads width() and client_area(). A page width of 300
    // gives 308 for the tab control, 320 for the client area and 326 for the sheet.
    setFixedSize(client_w + 2 * kBorder, client_h + caption_height() + kBorder);
    m_tab->setGeometry(QRect(client_area().topLeft() + QPoint(kTabInset, kTabInset), tab));
    if (CPropertyPage* p = GetActivePage()) p->move(page_area().topLeft());
    m_close_rect = QRect(width() - kBorder - 28, 2, 28, 20);
}

bool CSkinnedSheet::event(QEvent* e) {
    if (e->type() == NotifyEvent::notify_type()) {
        auto* n = static_cast<NotifyEvent*>(e);
        OnNotify();
        if (n->hdr.hwndFrom == m_tab && n->hdr.code == CTabCtrlEx::TCN_SELCHANGE) {
            const int index = m_tab->currentIndex();
            // Equal when show_page itself moved the selection; only a change made on the tabs
            // still needs its page shown.
            if (index != m_active) show_page(index);
        }
        return true;
    }
    return QDialog::event(e);
}

void CSkinnedSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = caption_height();
    const QRect client = client_area();
    const int w = client.width();
    const int c = client.height();
    // Caption strip with the title in white and the close button.
    p.drawImage(QRect(0, 0, w + 2 * kBorder, h), property_bitmap(IDB_SHEET_CAPTION));
    p.setPen(Qt::white);
    // The text starts at 5 and is 10 narrower than the button's left edge, which leaves 5 pixels
    // free before the button.
    p.drawText(QRect(5, 5, std::max(0, m_close_rect.left() - 10), h - 5), Qt::AlignLeft | Qt::AlignTop, windowTitle());
    p.drawImage(m_close_rect, property_bitmap(m_close_hover ? IDB_SHEET_CLOSE_HOVER : IDB_SHEET_CLOSE));
    // Frame.
    p.fillRect(QRect(0, h, kBorder, c), kFrameColour);
    p.fillRect(QRect(w + kBorder, h, kBorder, c), kFrameColour);
    p.fillRect(QRect(0, h + c, w + 2 * kBorder, kBorder), kFrameColour);
    // Client background and the band behind the buttons.
    p.fillRect(client, kClientColour);
    // Stretched to the band's size, and drawn after the client fill, which would otherwise cover
    // it.
    p.drawImage(button_band(), property_bitmap(IDB_SHEET_BAND));
}

void CSkinnedSheet::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Tested before the drag, because the close button lies inside the caption strip.
    if (e->button() == Qt::LeftButton && m_close_rect.contains(at)) {
        on_close_button();
        return;
    }
    if (e->button() == Qt::LeftButton && at.y() < caption_height()) {
        m_dragging = true;
        // The pointer's distance from the window corner; subtracting it on each move keeps the
        // grabbed point under the pointer.
        m_drag_offset = e->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    QDialog::mousePressEvent(e);
}

void CSkinnedSheet::mouseMoveEvent(QMouseEvent* e) {
    const bool hover = m_close_rect.contains(e->position().toPoint());
    if (hover != m_close_hover) {
        m_close_hover = hover;
        update(m_close_rect);
    }
    if (m_dragging) move(e->globalPosition().toPoint() - m_drag_offset);
    QDialog::mouseMoveEvent(e);
}

void CSkinnedSheet::mouseReleaseEvent(QMouseEvent* e) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(e);
}

void CSkinnedSheet::leaveEvent(QEvent* e) {
    // Once the pointer is outside, no further move event clears the highlight, so it is done here.
    if (m_close_hover) {
        m_close_hover = false;
        update(m_close_rect);
    }
    QDialog::leaveEvent(e);
}

} // namespace zelmark
