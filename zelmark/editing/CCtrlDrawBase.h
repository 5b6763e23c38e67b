#pragma once
// The base of the canvas's editing controllers, one per object kind (line, rectangle, ellipse,
// text, picture, barcode) and, below the barcode controller, one per symbology. A controller owns
// no label object: it keeps the selection of its kind (pointers into the document), its own
// clipboard of copies, a snapshot of the selection for a copy-drag, and the state of a creation
// drag. The canvas calls every controller through the virtual operations below, in this order,
// the same way for every kind.
//
// Units: view units are tenths of a millimetre times the zoom. An object holds its points at its
// own reference scale; an operation that changes an object converts its points to the zoom it
// works at, changes them, stores them back and sets the object's reference scale to that zoom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/editing/CSelectionList.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CLabelContext.h"

namespace platform {
class CBitmap;
class CDC;
} // namespace platform
namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CCanvasView;
class CCommand;
class CCtrlBarcodeBase;
class CDataTreeServices;
class CZelmarkDoc;

class CCtrlDrawBase : public platform::CObject {
    DECLARE_SERIAL(CCtrlDrawBase)
public:
    CCtrlDrawBase();
    // Frees the clipboard and drag snapshot copies; the selection's objects are not touched.
    ~CCtrlDrawBase() override;
    CCtrlDrawBase(const CCtrlDrawBase&) = delete;
    CCtrlDrawBase& operator=(const CCtrlDrawBase&) = delete;

    // Stores nothing.
    void Serialize(platform::CArchive& ar) override;

    // ---- Virtual operations, in slot order ---------------------------------------------------
    // Creation by mouse in create mode (points in view units at the controller's zoom).
    virtual void on_create_button_down(platform::CDC* dc, CCanvasView* view, platform::CPoint point);
    virtual void on_create_button_up(platform::CDC* dc, CCanvasView* view, platform::CPoint point);
    virtual void on_create_mouse_move(platform::CDC* dc, CCanvasView* view, platform::CPoint point);
    // Move, resize (of the grabbed object) and rotate. With final 0 the new geometry is drawn
    // (when draw is set) and put back; with final 1 it stays. `clip` goes to CDrawBase::draw.
    virtual void move_selection(platform::CDC* dc, int dx, int dy, double zoom, int final_flag, int draw_flag,
                                platform::CRect clip);
    virtual void resize_selection(platform::CDC* dc, platform::CPoint point, double zoom, int draw_flag,
                                  platform::CRect clip, platform::CPoint offset);
    virtual void rotate_selection(platform::CDC* dc, double angle, platform::CPoint centre, double zoom, int final_flag,
                                  int draw_flag, platform::CRect clip);
    // Clears every selected object's selected flag and empties the selection.
    virtual void clear_selection();
    // Soft-deletes the selection, asking first when other objects refer to a selected text or
    // barcode that they are not deleted with. The selection itself stays as it is.
    virtual void delete_selection();
    virtual int reserved_13(int a, int b);
    // 1 when something is selected.
    virtual int has_selection();
    // The hit code of the handle under (x, y); 0 here.
    virtual int test_handles(int x, int y);
    // The rectangle round the selection; 1 when one was produced.
    virtual int get_selection_rect(platform::CRect* out, double zoom);
    // Starts a handle drag on the first selected object whose handle lies under the point.
    virtual void grab_handle(platform::CPoint point, double zoom);
    // Aligns each selected object with the reference object; 1 when an object moved.
    virtual int align_selection(CDrawBase* reference, int align_kind, double zoom);
    // The next free id of the kind in the view's document.
    virtual int get_next_id(CCanvasView* view);
    // New objects from the clipboard (left unselected and drawn) or from the drag snapshot (left
    // selected), each recorded as created in `step`.
    virtual void paste_clipboard(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc);
    virtual void duplicate_selection(CCommand* step, int dx, int dy, double zoom, CCanvasView* view, platform::CDC* dc);
    // Selects by a click (a rectangle of area under 9) or by a rubber band.
    virtual void select_in_rect(CCanvasView* view, platform::CRect rect);
    // Draws a temporary object of the kind at the point (a drop under way).
    virtual void preview_drop(platform::CDC* dc, CCanvasView* view, platform::CPoint point);
    // Creates an object of the kind at the point and records it in a step of its own.
    virtual void insert_at_point(CCanvasView* view, platform::CPoint point);
    // Sets the object's selected flag; 1 appends it to the selection, any other value removes it.
    // 1 for a null object, else 0.
    virtual int set_object_selected(CDrawBase* object, int select);
    // Sets the flag to 1; returns 0.
    virtual int query_option(int* out_flag, int unused);
    virtual void reserved_29(int unused);
    // Position page: the object's label position (tenths of a millimetre from the label's top-left
    // corner) from its first point, its second point or its centre; `margin` is the canvas margin
    // in view units.
    virtual int calc_label_position(CDrawBase* object, platform::CPoint margin);
    virtual int calc_label_position_end(CDrawBase* object, platform::CPoint margin);
    virtual int calc_center(CDrawBase* object, platform::CPoint margin);
    // Position page: the centre, first point or second point from a label position.
    virtual void set_center(CDrawBase* object, platform::CPoint margin, platform::CPoint position);
    virtual void set_start_from_label(CDrawBase* object, platform::CPoint margin, platform::CPoint position);
    virtual void set_end_from_label(CDrawBase* object, platform::CPoint margin, platform::CPoint position);
    // Position page: rebuilds the frame about the centre from a height, width and angle.
    virtual void track_rotation(CDrawBase* object, double height, double width, double angle);
    // Position page: the angle to show, radians.
    virtual double get_angle(CDrawBase* object);
    // One object drawn at `scale` into a device of `dpi` dots per inch, `origin` (view units at
    // the scale) taken off its position, through the label renderer (CLabelRender): preview and
    // picture export.
    virtual int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                                    int dpi);
    // The same for print: `label` is the label being printed (its print position and the print
    // job's data cache positioned on its record); null: the label as edited.
    virtual int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                                  const CLabelContext* label, platform::CDC* printer_dc);
    // Shape controllers: the first selected object under the point (1 and the object, else 0),
    // and an object's bounds as the controller's hit tests take them.
    virtual int find_object_at(platform::CPoint point, CDrawBase** out);
    virtual int object_bounds_query(platform::CRect* out, CDrawBase* object, double zoom);
    // Ends a handle drag: a grabbed object that no resize call has shown again since the grab (a
    // release before the drag started) is shown and selected again. Nothing otherwise.
    virtual void end_handle_drag();
    // The barcode controller's controller of a symbology (the printer-command export fills the
    // barcodes' field formats through it); null here.
    virtual CCtrlBarcodeBase* find_controller(int type_index) const;

    // ---- Shared operations ---------------------------------------------------------------------
    int set_zoom(double z) {
        zoom = z;
        return 0;
    }
    int get_zoom(double* out) const {
        *out = zoom;
        return 0;
    }
    static CZelmarkDoc* get_document(CCanvasView* view);
    // The document the canvas attached the controller to (its selection is that document's), for
    // the work that is handed no view; null when none.
    void set_document(CZelmarkDoc* doc) { document_ = doc; }
    CZelmarkDoc* document() const { return document_; }
    // The view the canvas draws and hit-tests for (not owned): the edit mode and second flag the
    // objects' marks and handles show, and where a handle's cursor goes. None: select mode.
    void set_view_services(CViewServices* view) { view_services_ = view; }
    CViewServices& view_services() const { return view_services_ ? *view_services_ : CViewServices::none(); }
    // (px, py) turned about (cx, cy) by `angle` radians, clockwise on the screen when positive.
    static platform::CPoint rotate_point(platform::CPoint* out, int cx, int cy, int px, int py, double angle);
    // The same by whole degrees, counter-clockwise on the screen when positive.
    static platform::CPoint rotate_point_deg(platform::CPoint* out, int cx, int cy, int px, int py, int degrees);

    // Undo steps (a null step records nothing). `which`: 0 the before list, else the after list.
    void copy_selection_to_step(CCommand* step, int which);
    // The current object as created: a live copy after, a copy flagged deleted before.
    void record_created_object(CCommand* step);
    // A copy of the grabbed object shown again (selected, deleted and drag-hidden flags 0).
    void record_grabbed_object(CCommand* step, int which);

    // Follows an object that `to` replaces: the selection, the current and grabbed objects and the
    // label-object sources of the clipboard and snapshot copies.
    virtual void follow_replacement(const CDrawBase* from, CDrawBase* to);
    // Lets go of every object of the document (its objects are about to be freed): selection,
    // current and grabbed objects, and the copies whose sources could show them.
    virtual void release_objects();

    int clipboard_has_objects() const { return clipboard.empty() ? 0 : 1; }
    void copy_to_clipboard();
    void snapshot_selection();

    void draw_selection_marks(int unused, platform::CDC* dc, platform::CRect clip, int with_rect);
    // Draws the document's objects of the kind: mode 0 all, 1 the selected (in selection order),
    // 2 the unselected, 3 all without handles.
    void draw_objects_by_mode(platform::CDC* dc, CCanvasView* view, double zoom, int mode, int with_rect,
                              platform::CRect clip);
    // The handle under the point of the first selected object that has one, else -1.
    int hit_test_selection_handles(int x, int y, int unused1, int unused2);
    // Whether another live object shows the object's text through a label-object source.
    int find_referencing_objects(CCanvasView* view, CDrawBase* object, int* out_flag);
    // 0 as soon as an object referring to the object is not in this controller's selection.
    void referrers_all_selected(CCanvasView* view, CDrawBase* object, int* flag);
    // The offset that aligns a's bounds with b's by the align kind (0 left, 1 right, 2 top,
    // 3 bottom, 4 centres horizontally, 5 centres vertically); 1 when it is not (0, 0).
    static int calc_align_offset(CDrawBase* a, CDrawBase* b, double zoom, int align_kind, int* dx, int* dy);

    // The side bar's data trees of the document's services (3 the Database branch, 5 the
    // label-object branch); trees that do nothing without a document.
    static CDataTreeServices& data_trees(const CZelmarkDoc* doc);

    // Writes the bitmap as a Windows BMP file; 1, or 0 when it cannot be written.
    static int save_bitmap_file(platform::CDC* dc, platform::CBitmap* bitmap, const std::string& path);

    // A deselected copy of an object, not in any document. A barcode that is not a barcode object
    // throws `class_code` (0: no check, the plain barcode base is made).
    std::unique_ptr<CDrawBase> deep_copy(const CDrawBase& object, std::uint32_t class_code);
    // The symbology index of a barcode object from its class, -1 for any other object.
    static int symbology_of(const CDrawBase* object);
    // The name of a new object: the translated kind word followed by the id.
    static std::string make_name(const char* word, int id);

    int flag = 1;
    CSelectionList selection;                              // not owned, in selection order
    std::vector<std::unique_ptr<CDrawBase>> clipboard;     // owned copies
    std::vector<std::unique_ptr<CDrawBase>> drag_snapshot; // owned copies
    CDrawBase* current_object = nullptr;
    CDrawBase* grabbed_object = nullptr;
    int grab_hidden = 0; // 1 from a grab until a resize shows it
    CClassFactory factory;
    int kind_code = -1; // 0-5 in the subclasses
    platform::CPoint anchor_point;
    platform::CPoint last_point;
    int drag_step = 0;
    int button_down = 0;
    double zoom = 1.0;

private:
    CZelmarkDoc* document_ = nullptr;
    CViewServices* view_services_ = nullptr;
};

} // namespace zelmark
