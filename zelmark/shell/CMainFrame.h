#pragma once
// The program's main window: the MDI area with the label frames, the menus in Chinese and English
// with and without a document, the accelerators, the status bar and the bars of the tool box;
// routes every command by its id to the active view, its frame, itself and the application, and
// keeps the actions' enable and check states by the update rules.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "zelmark/shell/CFrameApp.h"
#include "zelmark/shell/CViewFrame.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace zelmark {

class CToolBoxTarget;
class CChildFrame;
class CCoolTabCtrl;
class CFontComboBox;
class CToolbarExtend;
class CZelmarkDoc;
class CZelmarkView;

class CMainFrame : public QMainWindow, public CViewFrame {
public:
    enum MenuKind { kDocumentCn, kDefaultCn, kDocumentEn, kDefaultEn, kMenuKinds };

    // The application that builds the frame, and the program's services (the tool box's data-source
    // tree, the views' dialogs).
    CMainFrame(CFrameApp& app, const CServices& services);
    ~CMainFrame() override;

    // Builds the window (the OnCreate steps); false when a step fails.
    bool LoadFrame();
    // The start-up menus: Chinese or English, shown without a document.
    void choose_menus(bool chinese);
    // The menu shown now.
    MenuKind current_menu() const { return current_; }
    // The menus of a kind, built when first asked for.
    QMenu* menu(MenuKind kind);
    // The document menu used while a document is open, the no-document menu otherwise.
    MenuKind shared_menu() const { return shared_; }
    MenuKind default_menu() const { return default_; }

    // Runs a command by its id (menus, accelerators, tool bars); true when someone handled it.
    bool on_command(std::uint32_t id) override;
    // The frame's own commands.
    bool OnCmdMsg(std::uint32_t id);
    // The update rule of a command, from the active view, the frame and the application.
    command_state query_state(std::uint32_t id);
    // Applies the update rules to every action of the menus shown and the bars.
    void update_command_ui() override;
    void switch_language(std::uint32_t id);
    // Every text of the frame, its bars, the tool box and the status bar again, in the language now
    // in use.
    void retranslate();
    QMenu* language_menu() const { return language_menu_; }
    // The status prompt of a command.
    std::string GetMessageString(std::uint32_t id);
    void set_status_text(int pane, const std::string& text) override;
    std::string status_text(int pane) const;

    // MDI children.
    void add_child_frame(CChildFrame* frame);
    CZelmarkView* active_view() const;
    CChildFrame* active_frame() const;
    std::vector<CZelmarkView*> views() const override;
    std::vector<CChildFrame*> child_frames() const;
    // The Window menus' list of the open labels.
    void update_window_list();
    void activate_document(CZelmarkDoc* doc);
    void on_document_count_changed();
    void update_frame_titles(CZelmarkDoc& doc);
    void update_recent_files();
    QMdiArea* mdi_area() const { return mdi_; }
    // The print preview takes the place of the labels, the menu and the bars until it ends; the
    // frame's commands wait meanwhile.
    void begin_preview(QWidget* preview) override;
    void end_preview(QWidget* preview) override;
    bool preview_open() const override { return m_bPreviewOpen != 0; }
    void set_preview_open(int open) override { m_bPreviewOpen = open; }
    QWidget* preview() const { return preview_; }

    // The quick-menu bar's font boxes.
    void disable_font_boxes();
    // The tool box bar ("Control Bar"): shown with a new document, hidden after the last one.
    void show_side_bar(bool show);
    // F6 and Shift+F6: the focus to the next or previous pane (the label view, the tool box, the
    // quick-menu bar).
    void focus_next_pane(bool forward);
    void OnFontNameChange(const std::string& face);
    void OnFontSizeChange(const std::string& size);

    void show_about_box();
    // The quick-menu bar's font face and size boxes as the canvas fills them.
    CFontComboBox* font_face_box() override;
    CFontComboBox* font_size_box() override;

    // What the views ask of the application, passed on to it.
    void view_closed(CZelmarkView* view) override;
    void add_to_recent_files(const std::string& path) override;
    bool run_file_dialog(file_dialog_request& request) override;
    void new_label(int mode) override { app_.new_label(mode); }
    bool can_close_document(CZelmarkDoc* doc) override { return app_.can_close_document(doc); }
    const CServices& services() const override { return services_; }
    std::string create_component_file() override;
    CToolbarExtend* quick_menu() const { return m_wndQuickMenu; }

    // Bars the tool box and tool bars register so that the toggles find them.
    QWidget* m_pToolboxBar = nullptr;
    QWidget* m_wndToolBar = nullptr;
    QWidget* m_wndToolBarBox = nullptr;
    int m_bPreviewOpen = 0;
    CToolbarExtend* m_wndQuickMenu = nullptr;
    CCoolTabCtrl* m_wndToolBox = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void connect_command(QAction* a);
    void show_menu(MenuKind kind);
    void build_status_bar();
    void install_accelerators();
    void update_menu(QMenu* menu);
    void toggle_bar(QWidget* bar);
    void set_language_menu_title();
    void build_bars();

    CFrameApp& app_;
    const CServices& services_;
    QMdiArea* mdi_ = nullptr;
    QWidget* preview_ = nullptr;
    std::vector<QWidget*> hidden_for_preview_;
    // The label window in front when the preview began: in front again when it ends.
    QPointer<QMdiSubWindow> front_for_preview_;
    QMenu* menus_[kMenuKinds] = {};
    // Whether the menus were put in the chosen language (menus built later are put in it too).
    bool translated_ = false;
    QMenu* language_menu_ = nullptr;
    MenuKind current_ = kDefaultEn;
    MenuKind shared_ = kDocumentEn;
    MenuKind default_ = kDefaultEn;
    std::vector<QLabel*> panes_;
    class ToolBoxTarget;
    std::unique_ptr<ToolBoxTarget> toolbox_target_;
    std::unique_ptr<CFontComboBox> face_box_;
    std::unique_ptr<CFontComboBox> size_box_;
};

} // namespace zelmark
