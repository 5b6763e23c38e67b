#pragma once
// The print preview: the pages of a job drawn by the job's own page loop, one or two at a time,
// with the preview's bar (Print..., Next Page, Prev Page, One/Two Page, Zoom In, Zoom Out, Close).
// While it exists the main frame knows that a preview is open; the page text goes to pane 0 of
// the main frame's status bar; closing it ends the preview of the job.
#include <QImage>
#include <QWidget>
#include <map>
#include <string>

#include "zelmark/print/CPrintInfo.h"

class QPushButton;
class QScrollArea;

namespace zelmark {

class PreviewJob;

class CPrint_PreView : public QWidget {
public:
    // Command ids of the preview's bar.
    enum : int {
        AFX_ID_PREVIEW_CLOSE = 0xE300,
        AFX_ID_PREVIEW_NUMPAGE = 0xE301,
        AFX_ID_PREVIEW_NEXT = 0xE302,
        AFX_ID_PREVIEW_PREV = 0xE303,
        AFX_ID_PREVIEW_PRINT = 0xE304,
        AFX_ID_PREVIEW_ZOOMIN = 0xE305,
        AFX_ID_PREVIEW_ZOOMOUT = 0xE306,
    };
    enum ZoomState { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    explicit CPrint_PreView(PreviewJob* job);
    ~CPrint_PreView() override;

    // Counts the job's pages and shows the preview; false when the job cannot be previewed.
    bool start();
    // Ends the preview: gives the main window back and ends the job's preview.
    void close_preview();

    // The preview's commands by id (the bar's buttons); false for an id it does not have.
    bool OnCmdMsg(int id);
    bool is_enabled(int id) const;

    void OnActivateView(bool, QWidget*, QWidget*) {}
    // Puts the page text of `page` with `pages` pages shown into status pane 0.
    void OnDisplayPageNumber(int page, int pages);
    // The text that OnDisplayPageNumber shows.
    static std::string page_text(const std::string& description, int page, int pages);

    int current_page() const { return m_nCurrentPage; }
    int pages_shown() const { return m_nPages; }
    int zoom_state() const { return m_nZoomState; }
    const CPrintInfo& print_info() const { return m_pPreviewInfo; }
    // The picture of page `page` as the preview draws it at the current zoom.
    QImage page_image(int page);
    // Screen pixels per printer dot at the current zoom.
    double scale() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageArea;
    void OnDraw(QPainter& painter);
    void set_current_page(int page);
    void update_view();
    QSize page_pixels(double scale) const;

    PreviewJob* job_;
    CPrintInfo m_pPreviewInfo;
    int m_nCurrentPage = 1;
    int m_nPages = 1;
    int m_nZoomState = ZOOM_OUT;
    bool closing_ = false;
    int dpi_ = 0;
    QSizeF paper_mm_;
    std::map<int, QImage> pages_; // rendered pages at cached_scale_
    double cached_scale_ = 0;
    std::map<int, QPushButton*> buttons_;
    QScrollArea* scroll_ = nullptr;
    PageArea* area_ = nullptr;
};

} // namespace zelmark
