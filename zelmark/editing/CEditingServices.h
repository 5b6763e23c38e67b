#pragma once
// What the editing controllers give the document model: the undo manager of each new document. The
// program hands it to its documents in their services.
#include "zelmark/services/CCanvasServices.h"

namespace zelmark {

class CEditingServices : public CCanvasServices {
public:
    CommandEditorPtr create_undo_manager(CZelmarkDoc& doc) override;
};

} // namespace zelmark
