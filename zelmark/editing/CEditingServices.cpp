#include "zelmark/editing/CEditingServices.h"

#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/services/CDataTreeServices.h"

namespace zelmark {

CommandEditorPtr CEditingServices::create_undo_manager() { return CCommandEditor::create(); }

void CEditingServices::refresh_data_tree(int branch, const std::vector<std::string>& items) {
    DataTreeServices::get().set_items(branch, items);
}

} // namespace zelmark
