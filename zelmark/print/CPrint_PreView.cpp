/*
 * Draws a print job's pages on the screen by letting the job's own OnPrint paint into images
 * scaled from printer dots to screen pixels. start() has to succeed first, since it sets the
 * resolution and paper size that every later measurement rests on. From then on a button or a
 * resize changes the state and ends in update_view, which schedules a repaint; the repaint goes
 * through PageArea to OnDraw, and from there to page_image for each page. The zoom, the number of
 * pages shown and the viewport size together decide the scale, and the rendered pages are kept
 * only for one scale. Closing hands the main window back and cuts the link to the job.
 */
#include "zelmark/print/CPrint_PreView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/print/CPrintHost.h"
#include "zelmark/print/CPrintPage.h"
#include "zelmark/print/PageLayout.h"
#include "zelmark/print/PreviewJob.h"
#include "zelmark/print/PrintHelpers.h"

namespace zelmark {

namespace {

constexpr int kGap = 8; // pixels round and between the pages

using print_detail::translated;

} // namespace

// The pages, scrolled when they are larger than the window.
class CPrint_PreView::PageArea : public QWidget {
public:
    explicit PageArea(CPrint_PreView* preview) : QWidget(nullptr), preview_(preview) {
        // Qt does not erase the background of an opaque widget, so paintEvent has to fill the
        // whole rectangle itself before the pages are drawn.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        preview_->OnDraw(p);
    }

private:
    CPrint_PreView* preview_;
};

CPrint_PreView::CPrint_PreView(PreviewJob* job) : job_(job) {
    setObjectName(QStringLiteral("CPrint_PreView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    const std::pair<int, const char*> buttons[] = {
        {AFX_ID_PREVIEW_PRINT, "&Print..."}, {AFX_ID_PREVIEW_NEXT, "&Next Page"},
        {AFX_ID_PREVIEW_PREV, "Pre&v Page"}, {AFX_ID_PREVIEW_NUMPAGE, "&Two Page"},
        {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"}, {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
        {AFX_ID_PREVIEW_CLOSE, "&Close"},
    };
    for (const auto& [id, text] : buttons) {
        auto* b = new QPushButton(QString::fromStdString(translated(text)), bar);
        b->setProperty("command_id", id);
        b->setFocusPolicy(Qt::NoFocus);
        // The init-capture is needed because a C++17 lambda may not capture a structured binding
        // directly.
        connect(b, &QPushButton::clicked, this, [this, id = id] { OnCmdMsg(id); });
        row->addWidget(b);
        buttons_[id] = b;
    }
    row->addStretch(1);
    layout->addWidget(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setBackgroundRole(QPalette::Dark);
    area_ = new PageArea(this);
    scroll_->setWidget(area_);
    layout->addWidget(scroll_, 1);
    job_->host().set_preview_open(1);
}

// After close_preview job_ is null and nothing is left to do. Only a preview destroyed without
// being closed still tells the host and the job here.
CPrint_PreView::~CPrint_PreView() {
    if (!job_) return;
    job_->host().set_preview_open(0);
    job_->preview_gone(this);
}

bool CPrint_PreView::start() {
    m_pPreviewInfo = CPrintInfo();
    m_pPreviewInfo.m_bPreview = true;
    if (!job_->OnPreparePrinting(&m_pPreviewInfo)) return false;
    CZelmarkDoc* doc = job_->document();
    if (!doc) return false;
    doc->paper_format.printer.GetPrinterResolution(&dpi_);
    if (dpi_ <= 0) return false;
    // printer_page_layout writes through both pointers without a test, so they must be passed even
    // though only the layout is used. Its full rectangle is already turned for landscape, which
    // the upright w and l are not.
    int w = 0, l = 0;
    const QPageLayout page = printer_page_layout(m_pPreviewInfo.printer_name, m_pPreviewInfo.devmode, &w, &l);
    paper_mm_ = page.fullRect(QPageLayout::Millimeter).size();
    m_nCurrentPage = std::max(1, m_pPreviewInfo.GetMinPage());
    job_->host().show_preview(this);
    update_view();
    return true;
}

// The order matters. closing_ goes up first, so that commands and resizes arriving meanwhile do
// nothing. The widget is hidden before job_ is cleared, because page_image uses job_ untested. The
// job hears of the end only after it has let go of the preview. deleteLater is used because this
// can run inside the click of a button that is a child of this widget.
void CPrint_PreView::close_preview() {
    if (closing_ || !job_) return;
    closing_ = true;
    hide();
    PreviewJob* job = job_;
    job->host().end_preview(this);
    job->host().set_preview_open(0);
    job->preview_gone(this);
    job_ = nullptr;
    job->OnEndPrintPreview();
    deleteLater();
}

QSize CPrint_PreView::page_pixels(double s) const {
    // Adding 0.5 before the cast rounds to the nearest pixel: 2481 dots at scale 0.25 are 620.25
    // and give 620.
    return QSize(static_cast<int>(units::mm_to_dots(paper_mm_.width(), dpi_) * s + 0.5),
                 static_cast<int>(units::mm_to_dots(paper_mm_.height(), dpi_) * s + 0.5));
}

double CPrint_PreView::scale() const {
    if (dpi_ <= 0 || paper_mm_.isEmpty()) return 1.0;
    const QSize view = scroll_->viewport()->size();
    const double page_w = units::mm_to_dots(paper_mm_.width(), dpi_),
                 page_h = units::mm_to_dots(paper_mm_.height(), dpi_);
    // The scale at which all shown pages fit with their gaps. For two pages of 2480 x 3508 dots in
    // a 1024 x 716 view, the width allows (1024 - 24) / 4960 = 0.202 and the height (716 - 16) /
    // 3508 = 0.1995, so the height decides. The lower bound keeps the scale positive when the view
    // is smaller than the gaps.
    const double fit = std::max(1e-3, std::min((view.width() - (m_nPages + 1) * kGap) / (m_nPages * page_w),
                                               (view.height() - 2.0 * kGap) / page_h));
    // At least twice the fitted scale, so zooming in enlarges even in a big window. With a fit of
    // 0.1, 96 screen dpi and a 300 dpi printer this is max(0.2, 0.32) = 0.32, and the middle step
    // is 0.21.
    const double actual = std::max(fit * 2, logicalDpiX() / static_cast<double>(dpi_));
    switch (m_nZoomState) {
    case ZOOM_IN: return actual;
    case ZOOM_MIDDLE: return (fit + actual) / 2;
    default: return fit;
    }
}

QImage CPrint_PreView::page_image(int page) {
    const double s = scale();
    // An exact comparison is enough: unchanged inputs give the same double, and any other scale
    // makes the kept pictures the wrong size.
    if (s != cached_scale_) {
        pages_.clear();
        cached_scale_ = s;
    }
    auto it = pages_.find(page);
    if (it != pages_.end()) return it->second;
    QImage image(page_pixels(s), QImage::Format_RGB32);
    // A picture that could not be allocated is returned null and not kept, so the next call tries
    // again.
    if (image.isNull()) return image;
    image.fill(Qt::white);
    // The labels lie where the print puts them: from the paper's corner.
    CScreenPage target(&image, dpi_, s);
    m_pPreviewInfo.m_nCurPage = page;
    // The page is not clipped: a label reaching past it is drawn as far as the picture goes.
    job_->OnPrint(&target, &m_pPreviewInfo);
    // Only a few pages are kept.
    if (pages_.size() > 4) pages_.clear();
    pages_[page] = image;
    return image;
}

void CPrint_PreView::OnDraw(QPainter& p) {
    if (dpi_ <= 0) return;
    m_pPreviewInfo.m_bContinuePrinting = true;
    const double s = scale();
    const QSize size = page_pixels(s);
    const QPen frame(palette().color(QPalette::WindowText), 2);
    const QPen shadow(palette().color(QPalette::Shadow), 3);
    const int total_w = m_nPages * size.width() + (m_nPages - 1) * kGap;
    // Centres the row of pages, but never nearer to the edge than one gap: two pages of 500 pixels
    // take 1008, which in an area of 1024 leaves 8 on the left.
    const int left0 = std::max(kGap, (area_->width() - total_w) / 2);
    const int top = std::max(kGap, (area_->height() - size.height()) / 2);
    for (int n = 0; n < m_nPages; ++n) {
        const int page = m_nCurrentPage + n;
        if (!m_pPreviewInfo.m_bContinuePrinting || page > m_pPreviewInfo.GetMaxPage()) {
            // A first page beyond the last goes back one page.
            if (n == 0 && m_nCurrentPage > 1) {
                // The clamp in set_current_page may go further back than one page: from page 9 of
                // a job with 4 pages it lands on 4. The update only queues another paint, which
                // then draws that page.
                set_current_page(m_nCurrentPage - 1);
                area_->update();
            }
            break;
        }
        const QRect r(left0 + n * (size.width() + kGap), top, size.width(), size.height());
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setPen(shadow);
        p.drawLine(r.right() + 2, r.top() + 3, r.right() + 2, r.bottom() + 2);
        p.drawLine(r.left() + 3, r.bottom() + 2, r.right() + 2, r.bottom() + 2);
        p.drawImage(r.topLeft(), page_image(page));
        // Each pass replaces the text of the one before, so the pane ends up naming the pages
        // really drawn: one page when the second would lie past the end.
        OnDisplayPageNumber(m_nCurrentPage, n + 1);
    }
}

// The description holds one format per line, the first for one page and the second for two. With
// "Page %u\nPages %u-%u\n", page 3 and two pages shown, the second line gives "Pages 3-4". A
// missing line gives an empty text.
std::string CPrint_PreView::page_text(const std::string& description, int page, int pages) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= description.size()) {
        const std::size_t end = description.find('\n', at);
        // Text after the last newline is not a part; each part must be ended by one.
        if (end == std::string::npos) break;
        parts.push_back(description.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t part = pages == 1 ? 0 : 1;
    if (part >= parts.size()) return {};
    // The parts hold %u conversions only: the page, then the last page.
    std::string text;
    const unsigned values[] = {static_cast<unsigned>(page), static_cast<unsigned>(page + pages - 1)};
    int used = 0;
    const std::string& f = parts[part];
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A third %u finds no value left and is copied as it stands, which keeps the index inside
        // values.
        if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 'u' && used < 2) {
            text += std::to_string(values[used++]);
            ++i;
        } else if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == '%') {
            text += '%';
            ++i;
        } else {
            text += f[i];
        }
    }
    return platform::text::cut_utf8(text, 80);
}

void CPrint_PreView::OnDisplayPageNumber(int page, int pages) {
    const std::string text = page_text(m_pPreviewInfo.m_strPageDesc, page, pages);
    if (!text.empty()) job_->host().set_status_text(0, text);
}

void CPrint_PreView::set_current_page(int page) {
    // std::clamp requires its upper bound not to be below the lower one, hence the inner max for a
    // job without pages.
    m_nCurrentPage = std::clamp(page, 1, std::max(1, m_pPreviewInfo.GetMaxPage()));
}

bool CPrint_PreView::is_enabled(int id) const {
    const int max = m_pPreviewInfo.GetMaxPage();
    switch (id) {
    // Compares the last page shown, not the first: with pages 3 and 4 of 4 on view, 3 + 2 - 1 is
    // not below 4 and Next is off.
    case AFX_ID_PREVIEW_NEXT: return m_nCurrentPage + m_nPages - 1 < max;
    case AFX_ID_PREVIEW_PREV: return m_nCurrentPage > 1;
    // Stays on while two pages are shown, so that the user can return to one even if the job has a
    // single page.
    case AFX_ID_PREVIEW_NUMPAGE: return max > 1 || m_nPages == 2;
    case AFX_ID_PREVIEW_ZOOMIN: return m_nZoomState != ZOOM_IN;
    case AFX_ID_PREVIEW_ZOOMOUT: return m_nZoomState != ZOOM_OUT;
    case AFX_ID_PREVIEW_PRINT:
    case AFX_ID_PREVIEW_CLOSE: return true;
    default: return false;
    }
}

bool CPrint_PreView::OnCmdMsg(int id) {
    // This test also guards the steps below: the zoom state cannot leave ZOOM_OUT to ZOOM_IN,
    // because the button's command is refused at either end.
    if (closing_ || !job_ || !is_enabled(id)) return false;
    switch (id) {
    case AFX_ID_PREVIEW_NEXT: set_current_page(m_nCurrentPage + 1); break;
    case AFX_ID_PREVIEW_PREV: set_current_page(m_nCurrentPage - 1); break;
    case AFX_ID_PREVIEW_NUMPAGE: m_nPages = m_nPages == 1 ? 2 : 1; break;
    case AFX_ID_PREVIEW_ZOOMIN: ++m_nZoomState; break;
    case AFX_ID_PREVIEW_ZOOMOUT: --m_nZoomState; break;
    case AFX_ID_PREVIEW_CLOSE: close_preview(); return true;
    case AFX_ID_PREVIEW_PRINT: {
        // The preview closes; the Print command runs on the label view.
        PreviewJob* job = job_;
        close_preview();
        job->OnFilePrint();
        return true;
    }
    default: return false;
    }
    update_view();
    return true;
}

void CPrint_PreView::update_view() {
    if (closing_) return;
    buttons_[AFX_ID_PREVIEW_NUMPAGE]->setText(
        QString::fromStdString(translated(m_nPages == 1 ? "&Two Page" : "&One Page")));
    for (auto& [id, button] : buttons_) button->setEnabled(is_enabled(id));
    const QSize view = scroll_->viewport()->size();
    if (m_nZoomState == ZOOM_OUT) {
        // Fitted pages need no scrolling, so the area simply follows the viewport. In the other
        // states it gets a fixed size, never smaller than the viewport, so that OnDraw can still
        // centre small pages.
        scroll_->setWidgetResizable(true);
    } else {
        scroll_->setWidgetResizable(false);
        const QSize page = page_pixels(scale());
        area_->resize(std::max(view.width(), m_nPages * page.width() + (m_nPages + 1) * kGap),
                      std::max(view.height(), page.height() + 2 * kGap));
    }
    area_->update();
}

void CPrint_PreView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scale depends on the viewport, so the area has to be sized again; page_image drops
    // pictures of the old scale by itself.
    update_view();
}

} // namespace zelmark
