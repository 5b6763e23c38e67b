#include "zelmark/editing/CCommandEditor.h"

#include <algorithm>

#include "platform/errors/Allocate.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/FollowedObjectRelink.h"
#include "zelmark/editing/LocalHelpers.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/services/CShellServices.h"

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
        CZelmarkDoc* doc = document_ ? document_ : ShellServices::get().active_document();
        if (doc) doc->SetModifiedFlag(true);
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
            live = factory.copy_kind_list(doc, live_kind);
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
                CCtrlDrawBase::add_name_to_data_tree(5, L->name);
            } else if (!L->deleted && S->deleted) {
                auto it = std::find_if(doc->data_objects.begin(), doc->data_objects.end(), [S](const CDrawBase* d) {
                    return d && d->get_id() == S->get_id() && d->get_type() == S->get_type();
                });
                if (it != doc->data_objects.end()) doc->data_objects.erase(it);
                CCtrlDrawBase::remove_name_from_data_tree(5, S->name);
            }
            L->copy_from(S);
        } else {
            L->copy_from(S);
            if (L->get_type() == CDrawBase::kImage)
                if (auto* picture = dynamic_cast<CImage*>(L)) picture->load_picture();
        }
    }
}

} // namespace zelmark
