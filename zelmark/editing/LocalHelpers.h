#pragma once

#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CZelmarkDoc.h"

// Helpers several files of this folder share.

namespace zelmark::editing_detail {

inline bool is_data_object(const CDrawBase* o) { return o->kind == CDrawBase::kText || o->kind == CDrawBase::kBarcode; }

inline bool label_tenths(CCanvasView* view, int* w, int* h) {
    const CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return false;
    doc->paper_format.label_setting.get_width(w);
    doc->paper_format.label_setting.get_height(h);
    return true;
}

} // namespace zelmark::editing_detail
