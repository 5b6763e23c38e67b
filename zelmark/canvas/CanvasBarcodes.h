#pragma once
// What the canvas asks of its barcode controller beyond the controller base: drawing one barcode
// with its marks, the rectangle of the selected barcodes, the handle being dragged, and the
// readable-text style of the text-format tool bar.
#include <memory>
#include <string>

#include "platform/gdi/CRect.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CCanvasView;
class CCtrlDrawBase;
class CDrawBase;

namespace canvas_barcodes {

// The canvas's barcode controller.
std::unique_ptr<CCtrlDrawBase> make_controller();

bool is_two_dimensional(int symbology);
// Whether a single selected barcode of the symbology keeps its stored rotation centre unscaled.
bool keeps_rotation_centre(int symbology);

// Draws one barcode at `zoom`; `clip`'s top-left corner is taken off every position.
void draw(CCtrlDrawBase* controller, platform::CDC* dc, CCanvasView* view, CDrawBase* object, double zoom,
          platform::CRect clip);
// The selection marks of one barcode, in the edit mode of the controller's view.
void draw_marks(CCtrlDrawBase* controller, platform::CDC* dc, CDrawBase* object, double zoom, platform::CRect clip);
// The rectangle round the selected barcodes; 1 when there is one.
int selection_rect(CCtrlDrawBase* controller, platform::CRect* out, double zoom, int barcode_mode);
// The handle code of a selected barcode under the point (31-38, 4), -1 for none.
int test_handles(CCtrlDrawBase* controller, int x, int y);
void set_active_handle(CCtrlDrawBase* controller, int handle);
void set_mark_mode(CCtrlDrawBase* controller, int mode);

int count_linear_selected(CCtrlDrawBase* controller);
void font_state(CCtrlDrawBase* controller, int* weight, int* italic, int* underline, int* reverse, int* size,
                std::string* face);
void set_bold(CCtrlDrawBase* controller, int on);
void set_italic(CCtrlDrawBase* controller, int on);
void set_underline(CCtrlDrawBase* controller, int on);
void set_reverse(CCtrlDrawBase* controller, int on);
void set_face(CCtrlDrawBase* controller, CCanvasView* view, const std::string& face);
void set_size(CCtrlDrawBase* controller, CCanvasView* view, const std::string& size);
// The barcode hit last follows a replaced barcode (`from` null: lets go of it).
void follow_replacement(CCtrlDrawBase* controller, const CDrawBase* from, CDrawBase* to);

} // namespace canvas_barcodes
} // namespace zelmark
