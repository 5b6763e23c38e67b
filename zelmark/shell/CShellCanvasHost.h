#pragma once
// The window services the canvas of one editing view asks for: cursors, repaints, scrolling,
// context menus, the status bar, the font boxes, and the hand-overs to the property sheet, the
// label setup and the component tree.
#include "zelmark/canvas/CCanvasHost.h"

namespace zelmark {

class CViewWindow;
struct command_state;

class CShellCanvasHost : public CCanvasHost {
public:
    explicit CShellCanvasHost(CViewWindow& view) : view_(view) {}

    void set_cursor(int resource_id) override;
    void invalidate(CCanvasView* view) override;
    void post_scroll(CCanvasView* view, int message, int code) override;
    bool ctrl_key_down(int flag) override;
    void show_context_menu(CCanvasView* view, int menu_id, QMenu* submenu, const std::vector<int>& grayed,
                           const platform::CPoint* at) override;
    void set_status_text(int pane, const std::string& text) override;
    CFontComboBox* font_face_box() override;
    CFontComboBox* font_size_box() override;
    void run_property_sheet(CPropertySheetRequest& request) override;
    void run_page_setup(CCanvasView* view) override;
    std::string create_component_file() override;

    // The menu the last context menu request showed (its id), for the tests.
    int last_context_menu = 0;
    int last_context_items = 0;

private:
    CViewWindow& view_;
};

// The update state of one command as the canvas's update handlers set it.
class CStateCmdUI : public CCmdUI {
public:
    explicit CStateCmdUI(command_state& state) : state_(state) {}
    void Enable(int on) override;
    void SetCheck(int state) override;

private:
    command_state& state_;
};

// The tool box's component holder as the canvas reaches it.
class CComShapesHolder : public CComponentHolder {
public:
    CComShapesHolder();
    ~CComShapesHolder() override;
    int LoadComShapes(const std::string& path) override;
    int LoadFromResource(const std::string& name) override;
    int SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) override;
    void RemoveAllObjects() override;
    std::vector<CDrawBase*> get_objects() override;
    platform::CPoint get_origin() override;
    void set_origin(platform::CPoint origin) override;
    double get_zoom() override;
    void set_zoom(double zoom) override;

private:
    struct Impl;
    Impl* impl_;
};

} // namespace zelmark
