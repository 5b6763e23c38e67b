// The editing view's commands and their update rules.
#include <array>
#include <utility>

#include "platform/gdi/CDC.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/shell/CShellCanvasHost.h"
#include "zelmark/shell/CViewFrame.h"
#include "zelmark/shell/CZelmarkView.h"
#include "zelmark/shell/resource.h"

namespace zelmark {

namespace {

// Symbology commands and the barcode type each selects.
constexpr std::array<std::pair<std::uint32_t, int>, 25> kSymbologyCommands = {{
    {ID_BC_PDF417, 16}, {ID_BC_QRCODE, 17},  {ID_BC_DATAMATRIX, 6}, {ID_BC_MICROQR, 14},     {ID_BC_CODE93, 4},
    {ID_BC_CODE39, 3},  {ID_BC_I2OF5, 11},   {ID_BC_CODE128, 5},    {ID_BC_CODE39_ASCII, 2}, {ID_BC_UPCA, 20},
    {ID_BC_UPCE, 21},   {ID_BC_EAN13, 8},    {ID_BC_EAN8, 7},       {ID_BC_EANUPC2, 9},      {ID_BC_EANUPC5, 10},
    {ID_BC_CODABAR, 1}, {ID_BC_POSTNET, 22}, {ID_BC_MSI, 15},       {ID_BC_RM4SCC, 18},      {ID_BC_KIX4SCC, 13},
    {ID_BC_JP4SCC, 12}, {ID_BC_TELEPEN, 19}, {ID_BC_AP4SCC, 0},     {ID_BC_MAXICODE, 23},    {ID_DRAW_BARCODE, 1},
}};

// Gives the barcode type a command selects, or -1 when the command selects none. Type 0 is real
// (ID_BC_AP4SCC), so callers have to test for >= 0 and not for nonzero.
int symbology_of(std::uint32_t id) {
    // The menu twin of ID_DRAW_BARCODE is not in the table; both ids start with type 1.
    if (id == ID_DRAW_BARCODE_MENU) return 1;
    for (const auto& [cmd, type] : kSymbologyCommands)
        if (cmd == id) return type;
    return -1;
}

} // namespace

// Runs the command here first, then refreshes the other views. "Handled" only means that the id
// was recognised, so ID_EDIT_COPY or a cancelled save refreshes them too.
bool CZelmarkView::OnCmdMsg(std::uint32_t id) {
    const bool handled = run_command(id);
    // An edit of the label shows in its other views too.
    if (handled) update_other_views();
    return handled;
}

// Carries out one command and returns true when the id belongs to this view. The result says
// nothing about success: the bool of OnExportPicture, for example, is dropped. An id added here
// also belongs in is_view_command, or in a rule of OnUpdateCmdUI, or the update pass will not
// recognise it.
bool CZelmarkView::run_command(std::uint32_t id) {
    // Barcode commands are caught before the switch, which therefore has no case for them. The
    // type is stored before the tool starts, and OnUpdateCmdUI later compares menu items with it.
    if (const int type = symbology_of(id); type >= 0) {
        current_symbology = type;
        m_canvas.use_barcode_tool();
        return true;
    }
    // Lends fn a prepared device context for one call. The context is released when the lambda
    // returns, so it is already gone when an Invalidate() after it runs; fn must not keep the
    // pointer.
    auto with_dc = [&](auto&& fn) {
        auto dc = prepared_dc();
        fn(dc.get());
    };
    switch (id) {
    case ID_ZOOM_IN:
    case ID_ZOOM_IN_MENU: OnZoomin(); return true;
    case ID_ZOOM_OUT:
    case ID_ZOOM_OUT_MENU: OnZoomout(); return true;
    case ID_LABEL_FULL:
    case ID_LABEL_FULL_MENU: OnViewFull(); return true;
    case ID_DRAW_LINE:
    case ID_DRAW_LINE_MENU: m_canvas.use_line_tool(); return true;
    case ID_DRAW_ELLIPSE:
    case ID_DRAW_ELLIPSE_MENU: m_canvas.use_ellipse_tool(); return true;
    case ID_DRAW_RECT:
    case ID_DRAW_RECT_MENU: m_canvas.use_rect_tool(); return true;
    case ID_DRAW_TEXT:
    case ID_DRAW_TEXT_MENU: m_canvas.use_text_tool(); return true;
    case ID_DRAW_IMAGE:
    case ID_DRAW_IMAGE_MENU: m_canvas.use_image_tool(); return true;
    case ID_MODE_ROTATE:
        // The mode the mouse handlers keep (they take the requested mode at each press and move).
        edit_mode = requested_edit_mode = 1;
        with_dc([&](platform::CDC* dc) { m_canvas.enter_rotate_mode(dc, this); });
        // The selection's marks in the mode's look.
        Invalidate();
        return true;
    case ID_MODE_INITIAL:
    case ID_MODE_SELECT:
        // Both variables are set together, because the mouse handlers take over
        // requested_edit_mode: setting edit_mode alone would let the next press bring the old mode
        // back. The numbers 0 select, 1 rotate and 2 data edit are the ones mode_rule compares
        // with.
        edit_mode = requested_edit_mode = 0;
        with_dc([&](platform::CDC* dc) { m_canvas.enter_select_mode(dc, this); });
        Invalidate();
        repaint();
        return true;
    case ID_MODE_DATA_EDIT:
        edit_mode = requested_edit_mode = 2;
        with_dc([&](platform::CDC* dc) { m_canvas.enter_data_edit_mode(dc, this); });
        return true;
    case ID_EDIT_UNDO: with_dc([&](platform::CDC* dc) { m_canvas.undo(dc, this); }); return true;
    case ID_EDIT_REDO: with_dc([&](platform::CDC* dc) { m_canvas.redo(dc, this); }); return true;
    case ID_EDIT_CUT:
        with_dc([&](platform::CDC* dc) { m_canvas.cut(dc, this); });
        Invalidate();
        return true;
    case ID_EDIT_COPY: m_canvas.copy(); return true;
    case ID_EDIT_PASTE: with_dc([&](platform::CDC* dc) { m_canvas.paste(dc, this); }); return true;
    case ID_PASTE_AT_POINT:
    case ID_PASTE_AT_POINT_2: with_dc([&](platform::CDC* dc) { m_canvas.paste_at_point(dc, this); }); return true;
    case ID_SELECT_ALL: with_dc([&](platform::CDC* dc) { m_canvas.select_all(dc, this); }); return true;
    case ID_CLEAR:
        m_canvas.delete_selection(this);
        Invalidate();
        return true;
    case ID_ROTATE_LEFT:
        with_dc([&](platform::CDC* dc) { m_canvas.rotate_left(dc); });
        Invalidate();
        return true;
    case ID_ROTATE_RIGHT:
        with_dc([&](platform::CDC* dc) { m_canvas.rotate_right(dc); });
        Invalidate();
        return true;
    case ID_ROTATE_180:
        with_dc([&](platform::CDC* dc) { m_canvas.rotate_180(dc); });
        Invalidate();
        return true;
    case ID_ALIGN_LEFT:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_TOP:
    case ID_ALIGN_BOTTOM:
    case ID_ALIGN_CENTER_VERT:
    case ID_ALIGN_CENTER_HORZ:
        // The canvas gets the alignment as the distance from ID_ALIGN_LEFT, which itself gives 0.
        // The six ids must therefore keep their order and spacing in resource.h; renumbering one
        // would silently select another alignment.
        m_canvas.align_selection(static_cast<int>(id - ID_ALIGN_LEFT), this);
        Invalidate();
        return true;
    case ID_CENTER_AREA_VERT:
    case ID_CENTER_AREA_HORZ:
        // The same scheme with two ids: ID_CENTER_AREA_VERT gives 0 and ID_CENTER_AREA_HORZ its
        // distance from that.
        m_canvas.center_in_area(static_cast<int>(id - ID_CENTER_AREA_VERT), this);
        Invalidate();
        return true;
    case ID_MOVE_FORE:
        // The last argument is the direction: 1 moves the selection forward, 0 back.
        m_canvas.move_z_order(this, 1);
        Invalidate();
        return true;
    case ID_MOVE_BACK:
        m_canvas.move_z_order(this, 0);
        Invalidate();
        return true;
    case ID_PROPERTY:
        m_canvas.show_property_sheet(this, 1);
        Invalidate();
        return true;
    case ID_CREATE_MODULE: m_canvas.create_module(this); return true;
    case ID_PAGE_SETUP_MENU:
    case ID_FILE_PAGE_SETUP:
        // The page setup can change the label's measurements, so the zoom is fitted again
        // afterwards, without asking whether anything changed.
        m_canvas.page_setup(this);
        OnViewFull();
        return true;
    // Each style command pairs the view's own state with the canvas method that applies it; the
    // two must name the same style.
    case ID_TEXT_BOLD: toggle_text_state(&m_nBold, &CCtrlAllDraw::toggle_bold); return true;
    case ID_TEXT_ITALIC: toggle_text_state(&m_nItalic, &CCtrlAllDraw::toggle_italic); return true;
    case ID_TEXT_UNDERLINE: toggle_text_state(&m_nUnderline, &CCtrlAllDraw::toggle_underline); return true;
    case ID_TEXT_STRIKEOUT: toggle_text_state(&m_nStrikeout, &CCtrlAllDraw::toggle_strikeout); return true;
    // These ids are accepted and do nothing here. The values chosen in the font boxes reach the
    // label through set_font_face and set_font_size.
    case ID_FONT_FACE:
    case ID_FONT_SIZE:
    case ID_NOTHING: return true;
    case ID_FILE_SAVE: OnFileSave(); return true;
    case ID_FILE_SAVE_AS: OnFileSaveAs(); return true;
    case ID_EXPORT_PICTURE: OnExportPicture(); return true;
    case ID_HELP_TOPICS: OnHelp(); return true;
    case ID_FILE_PRINT: OnFilePrint(); return true;
    case ID_FILE_PRINT_DIRECT: OnFilePrintDirect(); return true;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
    // Not a command of this view: the caller sees false, and OnCmdMsg leaves the other views
    // alone.
    default: return false;
    }
}

// Flips the state before the canvas is called, since the canvas is handed the new value. Only 1
// counts as on: 1 becomes 0, and 0 or any other value becomes 1.
void CZelmarkView::toggle_text_state(int* state, int (CCtrlAllDraw::*toggle)(CCanvasView*, int)) {
    *state = *state == 1 ? 0 : 1;
    (m_canvas.*toggle)(this, *state);
    UpdateAllViews();
}

// Sets the check only when the state differs from the one shown last, and remembers it in *shown.
// With state 1 and *shown 0 the first call checks the command and stores 1; a second call with
// state 1 leaves s untouched, has_check included. A state other than 1 is shown as unchecked.
void CZelmarkView::check_text_state(command_state& s, int state, int* shown) {
    if (state != *shown) {
        s.SetCheck(state == 1 ? 1 : 0);
        *shown = state;
    }
}

// Fills in s for the command s.id and returns true when the view knows it. The barcode ids come
// first, then the commands with a rule of their own, and the rest are looked up in
// is_view_command. What no rule touches keeps the values s came with, which are enabled and
// unchecked in a fresh command_state.
bool CZelmarkView::OnUpdateCmdUI(command_state& s) {
    const std::uint32_t id = s.id;
    // A drawing tool stays in force after placing an object: its button shows pressed meanwhile,
    // and the mode buttons do not.
    const int canvas_mode = m_canvas.get_mode();
    const bool tool_active = canvas_mode == CCtrlAllDraw::kShapeTool || canvas_mode == CCtrlAllDraw::kBarcodeTool;
    // Checks the button of the mode in force unless a drawing tool is active. The mode is noted in
    // m_nRestoreMode in either case, so this update pass also changes the view. With edit_mode 0
    // and the barcode tool active, the select button is unchecked but m_nRestoreMode becomes 0.
    auto mode_rule = [&](int mode) {
        const bool on = edit_mode == mode;
        s.SetCheck(on && !tool_active ? 1 : 0);
        if (on) m_nRestoreMode = mode;
    };
    // Line, ellipse, rectangle, text and image share the one canvas mode kShapeTool, so the tool's
    // name has to tell them apart. The strings passed below must match the names the canvas puts
    // into tool_name.
    auto tool_rule = [&](const char* tool) {
        s.SetCheck(canvas_mode == CCtrlAllDraw::kShapeTool && m_canvas.tool_name == tool ? 1 : 0);
    };
    // Lets a canvas rule decide: the rule works on a CStateCmdUI built over s.
    auto canvas_rule = [&](auto member) {
        CStateCmdUI ui(s);
        (m_canvas.*member)(&ui);
    };
    // The text style states are the selection's: they draw and measure nothing.
    auto text_rule = [&](int state, int* shown, auto member) {
        // The view's own state goes first, so a check set by the canvas rule after it has the last
        // word. The null device context is passed on as it is, so a rule used here must not draw
        // or measure with it.
        check_text_state(s, state, shown);
        CStateCmdUI ui(s);
        (m_canvas.*member)(&ui, nullptr, this);
    };
    if (const int type = symbology_of(id); type >= 0) {
        // The toolbar's barcode button shows the barcode tool of any symbology, a menu item its own.
        const bool any = id == ID_DRAW_BARCODE_MENU || id == ID_DRAW_BARCODE;
        // With current_symbology 17 and the barcode tool active, ID_BC_QRCODE is checked,
        // ID_BC_PDF417 (16) is not, and the general barcode button is. Without `any` that button
        // would be checked for type 1 only.
        s.SetCheck(canvas_mode == CCtrlAllDraw::kBarcodeTool && (any || current_symbology == type) ? 1 : 0);
        return true;
    }
    switch (id) {
    case ID_DRAW_LINE:
    case ID_DRAW_LINE_MENU: tool_rule("line"); return true;
    case ID_DRAW_ELLIPSE:
    case ID_DRAW_ELLIPSE_MENU: tool_rule("ellipse"); return true;
    case ID_DRAW_RECT:
    case ID_DRAW_RECT_MENU: tool_rule("rect"); return true;
    case ID_DRAW_TEXT:
    case ID_DRAW_TEXT_MENU: tool_rule("text"); return true;
    case ID_DRAW_IMAGE:
    case ID_DRAW_IMAGE_MENU: tool_rule("image"); return true;
    // The mode numbers are those run_command stores. ID_MODE_INITIAL has no rule and so is never
    // checked, although it enters the same mode as ID_MODE_SELECT.
    case ID_MODE_ROTATE: mode_rule(1); return true;
    case ID_MODE_SELECT: mode_rule(0); return true;
    case ID_MODE_DATA_EDIT: mode_rule(2); return true;
    // The canvas is asked by number: 1 for paste, 2 undo, 3 redo and 4 select all. Any nonzero
    // answer enables the command.
    case ID_EDIT_UNDO: s.Enable(m_canvas.query_command_state(2, this) != 0); return true;
    case ID_EDIT_REDO: s.Enable(m_canvas.query_command_state(3, this) != 0); return true;
    case ID_EDIT_PASTE: s.Enable(m_canvas.query_command_state(1, this) != 0); return true;
    case ID_SELECT_ALL: s.Enable(m_canvas.query_command_state(4, this) != 0); return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY: canvas_rule(&CCtrlAllDraw::on_update_cut_copy); return true;
    case ID_ROTATE_LEFT: canvas_rule(&CCtrlAllDraw::on_update_rotate_left); return true;
    case ID_ROTATE_RIGHT: canvas_rule(&CCtrlAllDraw::on_update_rotate_right); return true;
    case ID_ROTATE_180: canvas_rule(&CCtrlAllDraw::on_update_rotate_180); return true;
    case ID_CENTER_AREA_VERT: canvas_rule(&CCtrlAllDraw::on_update_center_area_vert); return true;
    case ID_CENTER_AREA_HORZ: canvas_rule(&CCtrlAllDraw::on_update_center_area_horz); return true;
    case ID_ALIGN_LEFT: canvas_rule(&CCtrlAllDraw::on_update_align_left); return true;
    case ID_ALIGN_RIGHT: canvas_rule(&CCtrlAllDraw::on_update_align_right); return true;
    case ID_ALIGN_TOP: canvas_rule(&CCtrlAllDraw::on_update_align_top); return true;
    case ID_ALIGN_BOTTOM: canvas_rule(&CCtrlAllDraw::on_update_align_bottom); return true;
    case ID_ALIGN_CENTER_VERT: canvas_rule(&CCtrlAllDraw::on_update_align_center_vert); return true;
    case ID_ALIGN_CENTER_HORZ: canvas_rule(&CCtrlAllDraw::on_update_align_center_horz); return true;
    case ID_TEXT_BOLD: text_rule(m_nBold, &m_nShownBold, &CCtrlAllDraw::on_update_bold); return true;
    case ID_TEXT_ITALIC: text_rule(m_nItalic, &m_nShownItalic, &CCtrlAllDraw::on_update_italic); return true;
    case ID_TEXT_UNDERLINE:
        text_rule(m_nUnderline, &m_nShownUnderline, &CCtrlAllDraw::on_update_underline);
        return true;
    case ID_TEXT_STRIKEOUT:
        text_rule(m_nStrikeout, &m_nShownStrikeout, &CCtrlAllDraw::on_update_strikeout);
        return true;
    default: break;
    }
    // Every other command of the view's table is always enabled and never checked.
    return is_view_command(id);
}

// Tells whether an id is one of this view's commands, without running it. The list repeats the ids
// run_command handles and has to be kept in step with it: an id left out here that has no rule
// either is reported as unknown by OnUpdateCmdUI.
bool CZelmarkView::is_view_command(std::uint32_t id) {
    if (symbology_of(id) >= 0) return true;
    switch (id) {
    case ID_ZOOM_IN:
    case ID_ZOOM_IN_MENU:
    case ID_ZOOM_OUT:
    case ID_ZOOM_OUT_MENU:
    case ID_LABEL_FULL:
    case ID_LABEL_FULL_MENU:
    case ID_DRAW_LINE:
    case ID_DRAW_LINE_MENU:
    case ID_DRAW_ELLIPSE:
    case ID_DRAW_ELLIPSE_MENU:
    case ID_DRAW_RECT:
    case ID_DRAW_RECT_MENU:
    case ID_DRAW_TEXT:
    case ID_DRAW_TEXT_MENU:
    case ID_DRAW_IMAGE:
    case ID_DRAW_IMAGE_MENU:
    case ID_MODE_INITIAL:
    case ID_MODE_ROTATE:
    case ID_MODE_SELECT:
    case ID_MODE_DATA_EDIT:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_PASTE_AT_POINT:
    case ID_PASTE_AT_POINT_2:
    case ID_SELECT_ALL:
    case ID_CLEAR:
    case ID_ROTATE_LEFT:
    case ID_ROTATE_RIGHT:
    case ID_ROTATE_180:
    case ID_ALIGN_LEFT:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_TOP:
    case ID_ALIGN_BOTTOM:
    case ID_ALIGN_CENTER_VERT:
    case ID_ALIGN_CENTER_HORZ:
    case ID_CENTER_AREA_VERT:
    case ID_CENTER_AREA_HORZ:
    case ID_MOVE_FORE:
    case ID_MOVE_BACK:
    case ID_PROPERTY:
    case ID_CREATE_MODULE:
    case ID_PAGE_SETUP_MENU:
    case ID_TEXT_BOLD:
    case ID_TEXT_ITALIC:
    case ID_TEXT_UNDERLINE:
    case ID_TEXT_STRIKEOUT:
    case ID_FONT_FACE:
    case ID_FONT_SIZE:
    case ID_NOTHING:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_EXPORT_PICTURE:
    case ID_HELP_TOPICS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PAGE_SETUP: return true;
    default: return false;
    }
}

// Does nothing without a frame or while a print preview is open, since the preview then has the
// status bar for its own text. The local state only carries the pane's id into the canvas rule and
// is dropped afterwards.
void CZelmarkView::update_status_pane() {
    CViewFrame* frame = frame_;
    if (!frame || frame->preview_open()) return;
    command_state state;
    state.id = IDS_STATUS_PANE0;
    CStateCmdUI ui(state);
    // The pane shows the printer's name: nothing is drawn.
    m_canvas.on_update_control_1729(&ui, nullptr, this);
}

// Lets the canvas bring both font boxes up to date. The two states serve only as carriers for the
// ids; their enabled and check values are not read afterwards.
void CZelmarkView::update_font_boxes() {
    command_state face, size;
    face.id = ID_FONT_FACE;
    size.id = ID_FONT_SIZE;
    CStateCmdUI face_ui(face), size_ui(size);
    // The font names are only measured: a screen information context, not the view's surface.
    platform::CDC dc;
    // One context serves both calls and is released when the method ends.
    dc.CreateDC("DISPLAY");
    m_canvas.on_update_font_face(&face_ui, &dc, this);
    m_canvas.on_update_font_size(&size_ui, &dc, this);
}

// Does not pass through OnCmdMsg, so it has to refresh the views itself after the canvas has
// applied the face.
void CZelmarkView::set_font_face(const std::string& face) {
    m_canvas.apply_font_face(this, face);
    UpdateAllViews();
}

void CZelmarkView::set_font_size(const std::string& size) {
    m_canvas.apply_font_size(this, size);
    UpdateAllViews();
}

// The properties are edited before the property sheet is shown, so the sheet comes up on the
// edited values. The 0 sets this call apart from ID_PROPERTY, which passes 1.
void CZelmarkView::on_template_properties(int kind, int param) {
    m_canvas.edit_template_properties(this, kind, param);
    m_canvas.show_property_sheet(this, 0);
    UpdateAllViews();
}

} // namespace zelmark
