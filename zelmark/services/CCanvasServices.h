#pragma once
// What the document asks of the canvas controllers: its undo manager and a drawing of the whole
// label for the label picture. The canvas implements it; without a canvas a document has no undo
// manager and no label picture.
#include <memory>

#include "platform/gdi/CBitmap.h"

namespace zelmark {

class CCommandEditor; // the undo manager of the canvas
class CZelmarkDoc;

// The undo manager as the document owns it: the canvas gives the deleter with the object.
using CommandEditorPtr = std::unique_ptr<CCommandEditor, void (*)(CCommandEditor*)>;

class CCanvasServices {
public:
    virtual ~CCanvasServices() = default;

    // A new undo manager that marks `doc` modified; an empty pointer when there is none.
    virtual CommandEditorPtr create_undo_manager(CZelmarkDoc& doc) {
        (void)doc;
        return CommandEditorPtr(nullptr, nullptr);
    }
    // The label of the document drawn at the view's zoom (background and every object) into a
    // bitmap of its extent in view units; null when nothing is drawn.
    virtual std::unique_ptr<platform::CBitmap> draw_label_picture(CZelmarkDoc& doc) {
        (void)doc;
        return nullptr;
    }
};

} // namespace zelmark
