#pragma once
// The controller of texts. A text's frame follows its font: creation, drop and insertion lay the
// four corners round the text as measured; a corner drag scales the font size with the frame's
// height and lays the frame anew round the text from the opposite corner; an edge drag scales the
// size and the character width and narrows the characters until the text fits the dragged width.
// Rotation turns the frame; the text is drawn along its corners 0 and 1. Also the in-place editor
// and the style commands of the text toolbar, which record no undo step.
//
// Corners 0-3 run clockwise from the top-left corner (the ring of the resize); the edge from
// corner 0 to corner 1 is the baseline.
#include <string>
#include <vector>

#include <QPointer>

#include "zelmark/editing/CCtrlDrawBase.h"

class QWidget;

namespace zelmark {

class CText;
class CTextEdit;

class CCtrlDrawText : public CCtrlDrawBase {
public:
    CCtrlDrawText();
    // Deletes an open edit window without writing it back.
    ~CCtrlDrawText() override;
    // Also closes an open edit window without writing it back.
    void release_objects() override;

    // Makes a text of the translated sample text centred on the point.
    void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void move_selection(platform::CDC* dc, int dx, int dy, double zoom, int final_flag, int draw_flag,
                        platform::CRect clip) override;
    void resize_selection(platform::CDC* dc, platform::CPoint point, double zoom, int draw_flag, platform::CRect clip,
                          platform::CPoint offset) override;
    void rotate_selection(platform::CDC* dc, double angle, platform::CPoint centre, double zoom, int final_flag,
                          int draw_flag, platform::CRect clip) override;
    int get_selection_rect(platform::CRect* out, double zoom) override;
    void grab_handle(platform::CPoint point, double zoom) override;
    int align_selection(CDrawBase* reference, int align_kind, double zoom) override;
    void paste_clipboard(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc) override;
    void duplicate_selection(CCommand* step, int dx, int dy, double zoom, CCanvasView* view,
                             platform::CDC* dc) override;
    // A click also selects the text's name in the data tree.
    void select_in_rect(CCanvasView* view, platform::CRect rect) override;
    void preview_drop(platform::CDC* dc, CCanvasView* view, platform::CPoint point) override;
    void insert_at_point(CCanvasView* view, platform::CPoint point) override;
    int calc_center(CDrawBase* object, platform::CPoint origin) override;
    void set_center(CDrawBase* object, platform::CPoint origin, platform::CPoint position) override;
    void track_rotation(CDrawBase* object, double height, double width, double angle) override;
    double get_angle(CDrawBase* object) override;
    int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                            int dpi) override;
    // Composes the text for the label being printed from `db`; nothing for a text marked not
    // printed or deleted.
    int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                          const CLabelContext* label, platform::CDC* printer_dc) override;
    int find_object_at(platform::CPoint point, CDrawBase** out) override;
    int object_bounds_query(platform::CRect* out, CDrawBase* object, double zoom) override;

    static double project_on_axis(platform::CPoint p, platform::CPoint q, double t);
    // The view height of p points at zoom z: trunc(trunc(p / 72 x 254) x z).
    static int view_height(int points, double zoom);

    // ---- In-place editing (over the grabbed text) ----------------------------------------------
    // Opens a multi-line editor on `parent` at the point, showing the grabbed text's composed text.
    void begin_edit(platform::CDC* dc, QWidget* parent, platform::CPoint point);
    void place_edit(platform::CDC* dc, QWidget* window, platform::CPoint point);
    // Writes a changed text back into the grabbed text (its frame laid anew) and closes the editor.
    void end_edit(platform::CDC* dc);
    void refresh_edit();
    // Makes the first selected text with a handle under the point the grabbed object.
    void find_handle_owner(platform::CPoint point, double zoom);

    // ---- Text style of the selected texts ------------------------------------------------------
    // The style the selected texts share: -1 (empty face) with none selected; 400, 0, 0, 0,
    // 999999 and "FFFFFFFFFF" where they differ. Printer-font texts count for size and face only.
    int get_selection_style(int* weight, int* italic, int* underline, int* reverse, int* size, std::string* face);
    // Printer-font texts are passed by. Each marks the document modified when a text changed.
    int set_bold(int on);
    int set_italic(int on);
    int set_underline(int on);
    int set_reverse(int on);
    // The face (at most 31 bytes) with its character set; a printer-resident face clears the
    // styles. The frame is laid anew from the middle of its top edge.
    int set_face(CCanvasView* view, const std::string& face);
    // The listed size nearest to the decimal size (the 16 standard sizes for a face without any).
    int set_size(CCanvasView* view, const std::string& size);
    // 1 when none of the strings occurs in the text.
    static int contains_none_of(const std::string& text, const std::vector<std::string>& strings);

    // Owned while open (null otherwise); a parent window that goes first takes it along.
    QPointer<CTextEdit> edit_window;
    int handle_index = 0;

private:
    // A new text of the document, or a temporary one, laid round its measured text at the point.
    void lay_dropped(CText& text, platform::CDC* dc, platform::CPoint point);
    void copy_into_document(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc,
                            bool duplicate);
    // Measures the display text at the controller's zoom and lays the frame anew.
    void relayout(CText& text);
    // Sets a style on every selected text that does not use a printer font.
    template <class F> int set_style(F&& apply);
};

} // namespace zelmark
