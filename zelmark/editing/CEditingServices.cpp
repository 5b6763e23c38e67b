#include "zelmark/editing/CEditingServices.h"

#include "zelmark/editing/CCommandEditor.h"

namespace zelmark {

CommandEditorPtr CEditingServices::create_undo_manager(CZelmarkDoc& doc) {
    CommandEditorPtr editor = CCommandEditor::create();
    editor->set_document(&doc);
    return editor;
}

} // namespace zelmark
