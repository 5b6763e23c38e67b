#pragma once
// When a label object is replaced by another object (a barcode that changes its class), every
// holder of a pointer to it must follow: the label-object data sources of the document's objects,
// of its prototypes, of the copies in its undo and redo steps and of every controller's clipboard
// and copy-drag snapshot, and the controllers' selections and current and grabbed objects.
// Otherwise a copy restored by undo, or pasted, would show a freed object.
#include <vector>

namespace zelmark {

class CCanvasView;
class CCommandEditor;
class CCtrlDrawBase;
class CDrawBase;
class CZelmarkDoc;

// Points every label-object source of `holder` that shows `from` at `to`.
void relink_label_sources(CDrawBase* holder, const CDrawBase* from, CDrawBase* to);

// Re-points every holder reachable from the document (its objects, prototypes, undo manager, the
// label's selection and the canvas of every view on it), the view's controller table and the
// further controllers given. `extra_editor` names an undo manager that is not (or
// not yet) the document's.
void relink_followed_object(CZelmarkDoc* doc, CCanvasView* view, const CDrawBase* from, CDrawBase* to,
                            const std::vector<CCtrlDrawBase*>& extra_controllers = {},
                            CCommandEditor* extra_editor = nullptr);

} // namespace zelmark
