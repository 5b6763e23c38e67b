#include "zelmark/editing/FollowedObjectRelink.h"

#include <algorithm>
#include <vector>

#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

void relink_label_sources(CDrawBase* holder, const CDrawBase* from, CDrawBase* to) {
    if (!holder || !from) return;
    const CFollowedObject* old_target = from;
    for (auto& s : holder->data_sources.sources) {
        auto* label = dynamic_cast<CDataSource_Label*>(s.get());
        if (label && label->get_source_object() == old_target) label->set_source_object(to);
    }
}

namespace {

void relink_editor(CCommandEditor* editor, const CDrawBase* from, CDrawBase* to) {
    if (!editor) return;
    for (auto* list : {&editor->undo_list, &editor->redo_list})
        for (auto& step : *list) {
            if (!step) continue;
            for (auto& c : step->before_objects) relink_label_sources(c.get(), from, to);
            for (auto& c : step->after_objects) relink_label_sources(c.get(), from, to);
        }
}

} // namespace

void relink_followed_object(CZelmarkDoc* doc, CCanvasView* view, const CDrawBase* from, CDrawBase* to,
                            const std::vector<CCtrlDrawBase*>& extra_controllers, CCommandEditor* extra_editor) {
    if (!from || from == to) return;
    if (doc) {
        for (CDrawBase* o : doc->all_objects) relink_label_sources(o, from, to);
        for (CDrawBase* p : {static_cast<CDrawBase*>(doc->prototype_text.get()), doc->prototype_barcode.get()})
            relink_label_sources(p, from, to);
        relink_editor(doc->undo_manager.get(), from, to);
        // The label's selection and every view's controllers.
        doc->object_replaced(from, to);
    }
    if (extra_editor && (!doc || extra_editor != doc->undo_manager.get())) relink_editor(extra_editor, from, to);
    std::vector<CCtrlDrawBase*> controllers;
    if (CCtrlNameAddressRef* table = view ? view->get_controller_table() : nullptr)
        for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
            if (CCtrlDrawBase* c = table->get_by_index(i)) controllers.push_back(c);
    for (CCtrlDrawBase* c : extra_controllers)
        if (c && std::find(controllers.begin(), controllers.end(), c) == controllers.end()) controllers.push_back(c);
    for (CCtrlDrawBase* c : controllers) c->follow_replacement(from, to);
}

} // namespace zelmark
