#pragma once
// The undo manager of one label document: recorded steps (newest first) and undone steps (most
// recently undone first). Undo writes a step's before copies back into the live objects, found by
// id and kind, and restores its first database snapshot; redo does the same with the after side.
// Deletion only flags objects, so creations and deletions are undone by the flag alone.
#include <memory>
#include <vector>

#include "zelmark/editing/CCommand.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/services/CCanvasServices.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CCanvasView;
class CCtrlDrawBase;
class CDrawBase;
class CZelmarkDoc;

class CCommandEditor {
public:
    CCommandEditor() = default;
    virtual ~CCommandEditor();
    CCommandEditor(const CCommandEditor&) = delete;
    CCommandEditor& operator=(const CCommandEditor&) = delete;

    // A new undo manager as a document owns it.
    static CommandEditorPtr create();

    // Discards the undone steps, starts a new step at the head of the undo list and marks the
    // document modified. Null after a failure (shown in the error box).
    CCommand* record();
    // 1 when a step was undone (the view's document is marked modified), else 0.
    int undo(platform::CDC* dc, CCanvasView* view);
    // 1 when a step was redone (the view's document is marked modified), 0 when none was undone.
    int redo(platform::CDC* dc, CCanvasView* view);
    // Frees the newest step (an edit that changed nothing).
    void drop_last_step();
    int can_undo() const { return undo_list.empty() ? 0 : 1; }
    int can_redo() const { return redo_list.empty() ? 0 : 1; }

    // The document whose edits are recorded (the one that made the undo manager).
    void set_document(CZelmarkDoc* doc) { document_ = doc; }

    int flag = 1;
    CClassFactory factory;
    // Front = newest.
    std::vector<std::unique_ptr<CCommand>> undo_list;
    std::vector<std::unique_ptr<CCommand>> redo_list;

private:
    // Writes one side of a step back into the document's objects.
    void restore(CCanvasView* view, CCommand& step, bool after);

    CZelmarkDoc* document_ = nullptr;
};

// When a label object is replaced by another object (a barcode that changes its class), every
// holder of a pointer to it must follow: the label-object data sources of the document's objects,
// of its prototypes, of the copies in its undo and redo steps and of every controller's clipboard
// and copy-drag snapshot, and the controllers' selections and current and grabbed objects.
// Otherwise a copy restored by undo, or pasted, would show a freed object.
//
// Re-points every holder reachable from the document (its objects, prototypes, undo manager, the
// label's selection and the canvas of every view on it), the view's controller table and the
// further controllers given. `extra_editor` names an undo manager that is not (or
// not yet) the document's.
void relink_followed_object(CZelmarkDoc* doc, CCanvasView* view, const CDrawBase* from, CDrawBase* to,
                            const std::vector<CCtrlDrawBase*>& extra_controllers = {},
                            CCommandEditor* extra_editor = nullptr);

} // namespace zelmark
