#pragma once
// The editing view: one label on its grey canvas, scrolled and zoomed. It owns the canvas
// controller and the ruler controller and hands them every paint, mouse event, key and editing
// command as plain calls; it decides the zoom, the scroll sizes, the rulers' refreshes, the
// cursor, the edit mode and how drags from the tool box reach the canvas.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractScrollArea>
#include <QImage>

#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlRuler.h"
#include "zelmark/print/CPrintJob.h"
#include "zelmark/shell/CViewWindow.h"

namespace platform {
class CBitmap;
}

namespace zelmark {

class CCanvasFrame;
class CChildFrame;
class CLabelImage;
class CShellCanvasHost;
class CViewFrame;
class CViewPrintHost;
struct command_state;

class CZelmarkView : public QAbstractScrollArea, public CCanvasView, public CViewWindow {
public:
    static constexpr int kTimerId = 0;

    explicit CZelmarkView(CZelmarkDoc* doc, QWidget* parent = nullptr);
    ~CZelmarkView() override;

    // --- What the canvas and the rulers ask of the view ----------------------------------------
    int get_child_frame(CCanvasFrame** out) override;
    platform::CRect get_client_rect() override;
    void set_scroll_position(int x, int y) override;
    platform::CPoint get_scroll_position() override;
    std::unique_ptr<platform::CDC> get_client_dc() override;
    CCtrlNameAddressRef* get_controller_table() override;
    void show_handle_cursor(HandleCursor cursor) override;

    // The child frame that holds the view (its window and its rulers) and the window that holds the
    // child frames.
    void set_frames(CChildFrame* window, CCanvasFrame& rulers, CViewFrame& frame) {
        child_window_ = window;
        m_pParentFrame = &rulers;
        frame_ = &frame;
    }
    CChildFrame* child_frame() const { return child_window_; }
    CViewFrame* frame() const override { return frame_; }
    QAbstractScrollArea& scroll_area() override { return *this; }

    // --- Framework steps -------------------------------------------------------------------------
    void OnInitialUpdate();
    void OnUpdate();
    void OnActivateView(bool activate);
    // Marks the whole view for a repaint.
    void Invalidate() override;
    // Marks every view of the label for a repaint: what one view changes, every view shows.
    void UpdateAllViews() override;
    // The same for the label's other views (this one drew the change itself).
    void update_other_views();

    // --- Zoom --------------------------------------------------------------------------------------
    void OnZoomin();
    void OnZoomout();
    void OnViewFull();
    void fit_label() override { OnViewFull(); }
    int refresh_rulers();
    // The rulers at the current scroll position, which stays.
    void show_rulers_here();

    // --- Commands (the view's command table) -----------------------------------------------------
    bool OnCmdMsg(std::uint32_t id);
    // The update rule of a command of the view's table; false when the view has none.
    bool OnUpdateCmdUI(command_state& state);
    // Whether `id` is a command of the view's table: such a command needs an open label.
    static bool is_view_command(std::uint32_t id);
    void update_status_pane();
    // The font face and size boxes of the main frame from the selection.
    void update_font_boxes();
    void set_font_face(const std::string& face);
    void set_font_size(const std::string& size);
    // The private message of the tool box's object list: edit the template object of a kind.
    void on_template_properties(int kind, int param);

    // --- Printing (the print job of this view) ---------------------------------------------------
    void OnFilePrint() { m_print->OnFilePrint(); }
    void OnFilePrintDirect() { m_print->OnFilePrintDirect(); }
    void OnFilePrintPreview() { m_print->OnFilePrintPreview(); }
    CPrintJob& print_job() { return *m_print; }

    // --- Saving, picture export and help ---------------------------------------------------------
    void OnFileSave();
    void OnFileSaveAs();
    // Writes the label's objects at printer resolution as "exportpicture.bmp" in the program's
    // folder; false (after an error box) when it cannot be written.
    bool OnExportPicture();
    int create_label_dc(std::unique_ptr<platform::CDC>* dc, std::unique_ptr<platform::CBitmap>* bitmap,
                        platform::CSize* size, int dpi);
    bool write_label_picture(platform::CBitmap& bitmap, const std::string& path);
    static std::unique_ptr<platform::CBitmap> rotate_bitmap(const platform::CBitmap& source, double angle);
    static bool save_bitmap_file(const platform::CBitmap& bitmap, const std::string& path);
    void OnHelp();
    // The folder the help file is looked for in.
    static std::string help_file();

    CShellCanvasHost& canvas_host() { return *host_; }

    // --- State -------------------------------------------------------------------------------------
    CCtrlAllDraw m_canvas;
    CCtrlRuler m_ruler;
    std::int8_t m_zoomStep = 3;
    bool m_bFirstPaint = true;
    // The zoom fits the label to the window (not chosen by zooming in or out).
    bool m_bFitted = true;
    bool m_bHRulerPending = false;
    bool m_bVRulerPending = false;
    int m_bZoomingIn = 0;
    int m_bZoomingOut = 0;
    int m_nRestoreMode = 0;
    int m_nBold = -1, m_nItalic = -1, m_nUnderline = -1, m_nStrikeout = -1;
    int m_nShownBold = -1, m_nShownItalic = -1, m_nShownUnderline = -1, m_nShownStrikeout = -1;
    int m_nDragKind = -1;
    std::string m_strDragName;
    int m_bComponentLoaded = 1;
    platform::CPoint m_ptLastDrag{-1, -1};
    CCanvasFrame* m_pParentFrame = nullptr;
    bool timer_running() const { return timer_ != 0; }

    // The surface the view paints on: the window's contents between paints. A view shown only
    // by paints straight into the window makes it with the picture on screen.
    const QImage& surface();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The keys' context menu (the Menu key, Shift+F10); the mouse's comes with the right button's
    // release.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The command of the view's table; false when it has none.
    bool run_command(std::uint32_t id);
    // Draws the view on its surface, or through `window` (its paint) when given.
    void OnDraw(QPainter* window = nullptr);
    void set_scroll_sizes();
    void after_zoom();
    // The rulers a scroll left to refresh.
    void refresh_pending_rulers();
    // Fits the label to the view once, before its first paint; false when it was done before or
    // the label has no size yet.
    bool fit_before_first_paint();
    void update_cursor();
    std::unique_ptr<platform::CDC> prepared_dc();
    // Enter or Space with a drawing tool chosen: the tool's object placed at the view's focus
    // point, the middle of the part of the label in sight. False when no tool is chosen.
    bool place_at_focus_point();
    // Escape with a drawing tool chosen and no button held: the tool dropped. False when none is.
    bool drop_tool();
    platform::CPoint to_logical(const QPointF& p) const;
    void ensure_surface();
    void toggle_text_state(int* state, int (CCtrlAllDraw::*toggle)(CCanvasView*, int));
    void check_text_state(command_state& s, int state, int* shown);
    // The bounded label picture into the document's picture, for the file being written.
    void capture_label_picture(CLabelImage& picture);
    // Writes the label to `path` in format `version`; the label takes the file's name and path only
    // when the write succeeds.
    bool save_to(const std::string& path, std::uint32_t version);

    CChildFrame* child_window_ = nullptr;
    CViewFrame* frame_ = nullptr;
    std::unique_ptr<CShellCanvasHost> host_;
    std::unique_ptr<CViewPrintHost> print_host_;
    std::unique_ptr<CPrintJob> m_print;
    QImage surface_;
    static CZelmarkView* s_lastActivated;
    bool dirty_ = true;
    // The window shows a paint made without the surface (none was asked for yet).
    bool shown_direct_ = false;
    bool initial_update_done_ = false;
    int timer_ = 0;
    QSize total_size_;
};

} // namespace zelmark
