#include "zelmark/editing/CCommandEditor.h"

#include <algorithm>

#include "platform/errors/Allocate.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/editing/LocalHelpers.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

namespace {

using editing_detail::is_data_object;

template <class T> void replace_pointer(std::vector<T*>& list, T* from, T* to) {
    std::replace(list.begin(), list.end(), from, to);
}

} // namespace

CCommandEditor::~CCommandEditor() {
    undo_list.clear();
    redo_list.clear();
}

CommandEditorPtr CCommandEditor::create() {
    return CommandEditorPtr(new CCommandEditor, [](CCommandEditor* e) { delete e; });
}

CCommand* CCommandEditor::record() {
    CCommand* step = nullptr;
    CGlobal::guard(0x53, [&] {
        redo_list.clear();
        undo_list.insert(undo_list.begin(), platform::allocate<CCommand>(0xE800027Au));
        step = undo_list.front().get();
        if (document_) document_->SetModifiedFlag(true);
    });
    return step;
}

void CCommandEditor::drop_last_step() {
    if (!undo_list.empty()) undo_list.erase(undo_list.begin());
}

int CCommandEditor::undo(platform::CDC*, CCanvasView* view) {
    if (undo_list.empty()) return 0;
    CZelmarkDoc* doc = CCtrlDrawBase::get_document(view);
    if (!doc) return 0;
    const bool ok = CGlobal::guard(0x161, [&] { restore(view, *undo_list.front(), false); });
    if (!ok) return 0;
    redo_list.insert(redo_list.begin(), std::move(undo_list.front()));
    undo_list.erase(undo_list.begin());
    doc->SetModifiedFlag(true);
    return 1;
}

int CCommandEditor::redo(platform::CDC*, CCanvasView* view) {
    if (redo_list.empty()) return 0;
    CZelmarkDoc* doc = CCtrlDrawBase::get_document(view);
    if (!doc) return 0;
    restore(view, *redo_list.front(), true);
    undo_list.insert(undo_list.begin(), std::move(redo_list.front()));
    redo_list.erase(redo_list.begin());
    doc->SetModifiedFlag(true);
    return 1;
}

void CCommandEditor::restore(CCanvasView* view, CCommand& step, bool after) {
    CZelmarkDoc* doc = CCtrlDrawBase::get_document(view);
    auto& snapshots = after ? step.databases_after : step.databases_before;
    if (!snapshots.empty() && snapshots.front()) {
        snapshots.front()->copy(doc->database_set);
        doc->refresh_database_tree();
    }
    // Barcodes replaced by an object of their former symbology, freed when all copies are done.
    std::vector<std::unique_ptr<CDrawBase>> put_aside;
    std::vector<CDrawBase*> live;
    int live_kind = -1;
    for (const auto& copy : after ? step.after_objects : step.before_objects) {
        CDrawBase* S = copy.get();
        if (!S) continue;
        if (S->get_type() != live_kind) {
            live_kind = S->get_type();
            live = copy_kind_list(doc, live_kind);
        }
        auto found = std::find_if(live.begin(), live.end(), [S](const CDrawBase* o) {
            return o && o->get_id() == S->get_id() && o->get_type() == S->get_type();
        });
        if (found == live.end()) continue;
        CDrawBase* L = *found;
        if (S->get_type() == CDrawBase::kBarcode && L->GetRuntimeClass() != S->GetRuntimeClass()) {
            std::unique_ptr<CDrawBase> made =
                factory.create_object(CDrawBase::kBarcode, CCtrlDrawBase::symbology_of(S));
            if (!made) continue; // shown by the factory
            CDrawBase* N = made.get();
            N->copy_from(S);
            N->take_device_fonts(doc->font_list);
            for (auto& slot : doc->barcode_array.list) {
                if (slot.get() != L) continue;
                put_aside.push_back(std::move(slot));
                slot = std::move(made);
                break;
            }
            if (made) continue; // not in the barcode list: nothing to replace
            replace_pointer(doc->all_objects, L, N);
            replace_pointer(doc->data_objects, L, N);
            // Every holder follows: live objects, both step lists, the controllers' selections,
            // clipboards and copy-drag snapshots.
            relink_followed_object(doc, view, L, N, {}, this);
            *found = N;
        } else if (is_data_object(S)) {
            if (L->deleted && !S->deleted) {
                doc->data_objects.push_back(L);
                doc->services().data_trees.add_item(5, L->name);
            } else if (!L->deleted && S->deleted) {
                auto it = std::find_if(doc->data_objects.begin(), doc->data_objects.end(), [S](const CDrawBase* d) {
                    return d && d->get_id() == S->get_id() && d->get_type() == S->get_type();
                });
                if (it != doc->data_objects.end()) doc->data_objects.erase(it);
                doc->services().data_trees.delete_item(5, S->name);
            }
            L->copy_from(S);
            L->take_device_fonts(doc->font_list);
        } else {
            L->copy_from(S);
            if (L->get_type() == CDrawBase::kImage)
                if (auto* picture = dynamic_cast<CImage*>(L)) picture->load_picture();
        }
    }
}

namespace {

void relink_editor(CCommandEditor* editor, const CDrawBase* from, CDrawBase* to) {
    if (!editor) return;
    for (auto* list : {&editor->undo_list, &editor->redo_list})
        for (auto& step : *list) {
            if (!step) continue;
            for (auto* copies : {&step->before_objects, &step->after_objects})
                for (auto& c : *copies)
                    if (c) c->data_sources.follow_replacement(from, to);
        }
}

} // namespace

void relink_followed_object(CZelmarkDoc* doc, CCanvasView* view, const CDrawBase* from, CDrawBase* to,
                            const std::vector<CCtrlDrawBase*>& extra_controllers, CCommandEditor* extra_editor) {
    if (!from || from == to) return;
    if (doc) {
        for (CDrawBase* o : doc->all_objects)
            if (o) o->data_sources.follow_replacement(from, to);
        for (CDrawBase* p : {static_cast<CDrawBase*>(doc->prototype_text.get()), doc->prototype_barcode.get()})
            if (p) p->data_sources.follow_replacement(from, to);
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
