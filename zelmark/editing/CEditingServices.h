#pragma once
// What the editing controllers give the document model: the undo manager of each new document and
// the refills of the side bar's data-tree branches. The program installs it before the first
// document (CanvasServices::set).
#include "zelmark/services/CCanvasServices.h"

namespace zelmark {

class CEditingServices : public CCanvasServices {
public:
    CommandEditorPtr create_undo_manager() override;
    void refresh_data_tree(int branch, const std::vector<std::string>& items) override;
};

} // namespace zelmark
