/*
 * Supplies what the canvas's editing controllers share: selection bookkeeping, copying, deletion,
 * drawing, handle hits, alignment and rotation. Many virtual operations are only empty bodies or
 * fixed answers here, for a subclass to replace. The clipboard, the copy-drag snapshot and the
 * undo steps are all filled through deep_copy, so they own objects apart from the document's,
 * while the selection, current and grabbed pointers lead into the document. Deletion and copying
 * read the attached document, and marks and handle tests read the stored zoom, so set_document and
 * set_zoom must come first.
 */
#include "zelmark/editing/CCtrlDrawBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/CBitmap.h"
#include "platform/image/BmpWriter.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/LocalHelpers.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/services/CDataTreeServices.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

using platform::CObject;
IMPLEMENT_SERIAL(CCtrlDrawBase, CObject, 1)

namespace {

using editing_detail::is_data_object;

// Whether `o` shows `target`'s text through a label-object source.
bool refers_to(const CDrawBase* o, const CDrawBase* target) {
    for (const auto& s : o->data_sources.sources) {
        if (!s || s->get_kind() != CDataSourceBase::kLabel) continue;
        const auto* label = dynamic_cast<const CDataSource_Label*>(s.get());
        // This is a test of identity, not of name or id: both sides are compared as
        // CFollowedObject pointers. One matching source is enough.
        if (label && label->get_source_object() == static_cast<const CFollowedObject*>(target)) return true;
    }
    return false;
}

// The live objects of the document that refer to `target`, in list order.
template <class F> void for_each_referrer(CZelmarkDoc* doc, const CDrawBase* target, F&& f) {
    // The callback returns true to go on and false to stop. It must not add to or remove from
    // all_objects, because the loop runs over the document's own list.
    if (!doc) return;
    for (CDrawBase* o : doc->all_objects) {
        // An object is not its own referrer, and a deleted one no longer counts, so neither can
        // hold up a deletion.
        if (!o || o->deleted || o == target || o->data_sources.get_count() == 0) continue;
        if (refers_to(o, target) && !f(o)) return;
    }
}

} // namespace

CCtrlDrawBase::CCtrlDrawBase() = default;

CCtrlDrawBase::~CCtrlDrawBase() {
    clipboard.clear();
    drag_snapshot.clear();
}

void CCtrlDrawBase::Serialize(platform::CArchive&) {}

// The clipboard and snapshot copies carry their own data sources, which can point at live objects,
// so they have to be redirected along with the controller's pointers.
void CCtrlDrawBase::follow_replacement(const CDrawBase* from, CDrawBase* to) {
    // A null `from` has to stop here: it would compare equal to an unset current_object or
    // grabbed_object and fill them with `to`.
    if (!from || from == to) return;
    for (auto* copies : {&clipboard, &drag_snapshot})
        for (auto& copy : *copies)
            if (copy) copy->data_sources.follow_replacement(from, to);
    // std::replace takes the old and new value as one type, hence the cast; nothing is written
    // through the pointer.
    CDrawBase* old_object = const_cast<CDrawBase*>(from);
    // The replacement takes over the old object's place, so the selection order holds.
    std::replace(selection.begin(), selection.end(), old_object, to);
    if (current_object == from) current_object = to;
    if (grabbed_object == from) grabbed_object = to;
}

// Unlike clear_selection, this drops the pointers without writing to the objects' selected flags.
// Clearing grab_hidden as well leaves end_handle_drag nothing to restore.
void CCtrlDrawBase::release_objects() {
    selection.clear();
    clipboard.clear();
    drag_snapshot.clear();
    current_object = nullptr;
    grabbed_object = nullptr;
    grab_hidden = 0;
}

// ---- Default bodies ------------------------------------------------------------------------------

void CCtrlDrawBase::on_create_button_down(CDC*, CCanvasView*, CPoint) {}
void CCtrlDrawBase::on_create_button_up(CDC*, CCanvasView*, CPoint) {}
void CCtrlDrawBase::on_create_mouse_move(CDC*, CCanvasView*, CPoint) {}
void CCtrlDrawBase::move_selection(CDC*, int, int, double, int, int, CRect) {}
void CCtrlDrawBase::resize_selection(CDC*, CPoint, double, int, CRect, CPoint) {}
void CCtrlDrawBase::rotate_selection(CDC*, double, CPoint, double, int, int, CRect) {}

// The flags are reset before the list is emptied because the list is the only way to reach these
// objects here; draw_objects_by_mode tells selected from unselected by the flag alone.
void CCtrlDrawBase::clear_selection() {
    for (CDrawBase* o : selection)
        if (o) o->selected = 0;
    selection.clear();
}

// Two passes decide whether to ask: the first looks for any referrer, the second for one outside
// the selection. If barcode B shows text A, deleting A alone gives referenced 1 and all_selected
// 0, so the question appears; deleting A and B together gives 1 and 1, so it does not. Without an
// attached document no referrer is found and nothing is asked.
void CCtrlDrawBase::delete_selection() {
    CZelmarkDoc* doc = document_;
    int referenced = 0;
    for (CDrawBase* o : selection) {
        if (!o || !is_data_object(o)) continue;
        for_each_referrer(doc, o, [&](CDrawBase*) {
            referenced = 1;
            return false;
        });
        if (referenced) break;
    }
    int all_selected = 1;
    for (CDrawBase* o : selection) {
        if (!o || !is_data_object(o)) continue;
        for_each_referrer(doc, o, [&](CDrawBase* r) {
            all_selected = std::find(selection.begin(), selection.end(), r) != selection.end() ? 1 : 0;
            // Going on only while the referrers are selected keeps a later selected one from
            // overwriting a 0 already found.
            return all_selected == 1;
        });
        if (!all_selected) break;
    }
    if (referenced && !all_selected) {
        const std::string question = zelfeed::CLanguage::TranslateTab_s(
            "You are about to delete the objects that are referenced by the other objects on your label,"
            "are you sure to delete them?");
        // Cancel leaves before the first flag is changed, so a refused deletion has no partial
        // effect.
        if (platform::message_box(question, {}, platform::MB_OKCANCEL) == platform::IDCANCEL) return;
    }
    for (CDrawBase* o : selection) {
        if (!o) continue;
        o->selected = 0;
        // The object is only flagged, so the pointers still in the selection stay usable after
        // this loop.
        o->set_deleted(1);
        if (!is_data_object(o)) continue;
        if (doc) {
            // Entries are matched by id and type together, not by address.
            std::erase_if(doc->data_objects, [o](const CDrawBase* d) {
                return d && d->get_id() == o->get_id() && d->get_type() == o->get_type();
            });
        }
        data_trees(doc).delete_item(5, o->name);
    }
}

int CCtrlDrawBase::reserved_13(int, int) { return 0; }

int CCtrlDrawBase::has_selection() { return selection.empty() ? 0 : 1; }

// The default answer is 0, whereas hit_test_selection_handles reports a miss as -1; the two
// results cannot be tested alike.
int CCtrlDrawBase::test_handles(int, int) { return 0; }

int CCtrlDrawBase::get_selection_rect(CRect*, double) { return 0; }

void CCtrlDrawBase::grab_handle(CPoint, double) {}

int CCtrlDrawBase::align_selection(CDrawBase*, int, double) { return 0; }

// Without a list for the kind the result is 0, so a caller cannot tell that case from a list that
// answers 0.
int CCtrlDrawBase::get_next_id(CCanvasView* view) {
    CObjectList* list = get_kind_array(get_document(view), kind_code);
    return list ? list->next_free_number() : 0;
}

void CCtrlDrawBase::paste_clipboard(CCommand*, int, int, double, CCanvasView*, CDC*) {}
void CCtrlDrawBase::duplicate_selection(CCommand*, int, int, double, CCanvasView*, CDC*) {}
void CCtrlDrawBase::select_in_rect(CCanvasView*, CRect) {}
void CCtrlDrawBase::preview_drop(CDC*, CCanvasView*, CPoint) {}
void CCtrlDrawBase::insert_at_point(CCanvasView*, CPoint) {}

int CCtrlDrawBase::set_object_selected(CDrawBase* object, int select) {
    if (!object) return 1;
    // The flag keeps `select` as given, but only 1 lists the object. Deselecting one that is not
    // listed leaves the list unchanged.
    object->selected = select;
    if (select == 1) {
        selection.push_back(object);
    } else {
        auto it = std::find(selection.begin(), selection.end(), object);
        if (it != selection.end()) selection.erase(it);
    }
    return 0;
}

int CCtrlDrawBase::query_option(int* out_flag, int) {
    if (out_flag) *out_flag = 1;
    return 0;
}

void CCtrlDrawBase::reserved_29(int) {}

int CCtrlDrawBase::calc_label_position(CDrawBase*, CPoint) { return 0; }
int CCtrlDrawBase::calc_label_position_end(CDrawBase*, CPoint) { return 0; }
int CCtrlDrawBase::calc_center(CDrawBase*, CPoint) { return 0; }
void CCtrlDrawBase::set_center(CDrawBase*, CPoint, CPoint) {}
void CCtrlDrawBase::set_start_from_label(CDrawBase*, CPoint, CPoint) {}
void CCtrlDrawBase::set_end_from_label(CDrawBase*, CPoint, CPoint) {}
void CCtrlDrawBase::track_rotation(CDrawBase*, double, double, double) {}
double CCtrlDrawBase::get_angle(CDrawBase*) { return 0.0; }

int CCtrlDrawBase::draw_object_preview(CDC*, CDrawBase*, CPoint, double, int) { return 0; }

int CCtrlDrawBase::draw_object_print(CDC*, CDrawBase*, CPoint, double, int, const CLabelContext*, CDC*) { return 0; }

int CCtrlDrawBase::find_object_at(CPoint, CDrawBase** out) {
    if (out) *out = nullptr;
    return 0;
}

// The result is 0 whether or not bounds were written; the answer is in `out`, which stays
// untouched when the object is null.
int CCtrlDrawBase::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    if (out && object) object->get_bounds(out, z, 0);
    return 0;
}

// Callers must test for null, the answer wherever a subclass does not override this.
CCtrlBarcodeBase* CCtrlDrawBase::find_controller(int) const { return nullptr; }

void CCtrlDrawBase::end_handle_drag() {
    // Hiding during a grab uses both the deleted and controller_hidden flags, so both are undone.
    // grab_hidden is then cleared in every case, which makes a second call do nothing.
    if (grabbed_object && grab_hidden) {
        grabbed_object->set_deleted(0);
        grabbed_object->controller_hidden = 0;
        grabbed_object->selected = 1;
    }
    grab_hidden = 0;
}

// ---- Shared operations ---------------------------------------------------------------------------

CZelmarkDoc* CCtrlDrawBase::get_document(CCanvasView* view) { return view ? view->GetDocument() : nullptr; }

CPoint CCtrlDrawBase::rotate_point(CPoint* out, int cx, int cy, int px, int py, double angle) {
    // An undefined angle (a drag through the centre itself) turns nothing.
    if (!std::isfinite(angle)) {
        if (out) *out = CPoint(px, py);
        return CPoint(px, py);
    }
    // With y running down, negating the angle makes positive turns clockwise: about (0, 0), the
    // point (10, 0) at a quarter turn has s = -1 and c near 0, so y becomes 0 - 10 * -1 = 10,
    // below the centre, before the half is added.
    const double s = std::sin(-angle), c = std::cos(-angle);
    // Converting to double before subtracting keeps widely separated coordinates from overflowing
    // an int.
    const double dx = static_cast<double>(px) - cx, dy = static_cast<double>(py) - cy;
    const CPoint p(units::trunc(cx + dx * c + dy * s + 0.5), units::trunc(cy - dx * s + dy * c + 0.5));
    if (out) *out = p;
    return p;
}

CPoint CCtrlDrawBase::rotate_point_deg(CPoint* out, int cx, int cy, int px, int py, int degrees) {
    // Dividing by 180.0 rather than 180 keeps the fraction, as 90 / 180 would be 0. The angle is
    // not negated, so the sense is opposite to rotate_point: (10, 0) turned by 90 about (0, 0)
    // goes to y = -10, above the centre, before the half is added.
    const double a = degrees / 180.0 * units::kPiF;
    const double s = std::sin(a), c = std::cos(a);
    const double dx = static_cast<double>(px) - cx, dy = static_cast<double>(py) - cy;
    const CPoint p(units::trunc(cx + dx * c + dy * s + 0.5), units::trunc(cy - dx * s + dy * c + 0.5));
    if (out) *out = p;
    return p;
}

// The class name is looked up in the barcode table, and its index is what deep_copy hands to the
// factory. A barcode whose class is not in the table also gives -1.
int CCtrlDrawBase::symbology_of(const CDrawBase* object) {
    if (!object || object->kind != CDrawBase::kBarcode) return -1;
    const char* name = object->GetRuntimeClass()->m_lpszClassName;
    for (int i = 0; i < CBarcodeArray::kSymbologies; ++i)
        if (std::strcmp(CBarcodeArray::class_name(i), name) == 0) return i;
    return -1;
}

// The factory first makes an object of the same kind and symbology, then copy_from fills it. The
// caller owns the result and never gets null, since a failed creation throws.
std::unique_ptr<CDrawBase> CCtrlDrawBase::deep_copy(const CDrawBase& object, std::uint32_t class_code) {
    const int kind = object.get_type();
    int symbology = -1;
    if (kind == CDrawBase::kBarcode) {
        if (class_code && !CBarcodeArray::is_barcode(&object)) platform::throw_code(class_code);
        symbology = symbology_of(&object);
    }
    std::unique_ptr<CDrawBase> copy = factory.create_object(kind, symbology);
    if (!copy) throw std::bad_alloc();
    copy->copy_from(&object);
    if (document_) copy->take_device_fonts(document_->font_list);
    // Reset after copy_from, so the copy is deselected whatever state the source was in.
    copy->selected = 0;
    return copy;
}

// Only the word is translated and no space is added: a word translated as "Text" with id 3 gives
// "Text3".
std::string CCtrlDrawBase::make_name(const char* word, int id) {
    return zelfeed::CLanguage::TranslateTab_s(word) + std::to_string(id);
}

// The step gets the objects as they are at the time of the call, so the before list must be
// recorded ahead of the change and the after list once it is done.
void CCtrlDrawBase::copy_selection_to_step(CCommand* step, int which) {
    CGlobal::guard(0x1ED, [&] {
        if (!step) return;
        auto& list = which == 0 ? step->before_objects : step->after_objects;
        for (CDrawBase* o : selection)
            if (o) list.push_back(deep_copy(*o, 0xE400014Au));
    });
}

void CCtrlDrawBase::record_created_object(CCommand* step) {
    CGlobal::guard(0x1EE, [&] {
        if (!current_object || !step) return;
        std::unique_ptr<CDrawBase> live = deep_copy(*current_object, 0xE400014Bu);
        // Both copies are made before either is stored, so a copy that throws cannot leave one
        // list with an entry the other lacks.
        std::unique_ptr<CDrawBase> gone = deep_copy(*current_object, 0xE400014Bu);
        gone->set_deleted(1);
        step->after_objects.push_back(std::move(live));
        step->before_objects.push_back(std::move(gone));
    });
}

void CCtrlDrawBase::record_grabbed_object(CCommand* step, int which) {
    CGlobal::guard(0x1EF, [&] {
        if (!grabbed_object || !step) return;
        std::unique_ptr<CDrawBase> copy = deep_copy(*grabbed_object, 0xE400014Cu);
        copy->selected = 0;
        // A grab may have hidden the object by these flags; the copy must not carry that temporary
        // state into the step.
        copy->set_deleted(0);
        copy->controller_hidden = 0;
        (which == 0 ? step->before_objects : step->after_objects).push_back(std::move(copy));
    });
}

// The old contents go first, so copying with an empty selection empties the clipboard.
void CCtrlDrawBase::copy_to_clipboard() {
    clipboard.clear();
    for (CDrawBase* o : selection)
        if (o) clipboard.push_back(deep_copy(*o, 0));
}

// The snapshot has its own list so that a copy-drag leaves the clipboard as it was.
void CCtrlDrawBase::snapshot_selection() {
    CGlobal::guard(0x1F0, [&] {
        drag_snapshot.clear();
        for (CDrawBase* o : selection)
            if (o) drag_snapshot.push_back(deep_copy(*o, 0xE400014Du));
    });
}

// Marks are drawn at the controller's stored zoom, while draw_objects_by_mode takes its zoom as a
// parameter.
void CCtrlDrawBase::draw_selection_marks(int, CDC* dc, CRect clip, int with_rect) {
    for (CDrawBase* o : selection) {
        if (!o) continue;
        if (with_rect) o->draw_marks(CDrawContext::view(dc, zoom, clip, view_services()));
        else o->draw_marks_at(CDrawContext::at(dc, zoom, &view_services()));
    }
}

void CCtrlDrawBase::draw_objects_by_mode(CDC* dc, CCanvasView* view, double z, int mode, int with_rect, CRect clip) {
    auto draw = [&](CDrawBase* o, bool marks = true) {
        CDrawContext ctx =
            with_rect ? CDrawContext::view(dc, z, clip, view_services()) : CDrawContext::at(dc, z, &view_services());
        if (!marks) ctx = ctx.without_marks();
        if (with_rect) o->draw(ctx);
        else o->draw_at(ctx);
    };
    // This mode reads only the selection, so it needs no view or document.
    if (mode == 1) {
        for (CDrawBase* o : selection)
            if (o) draw(o);
        return;
    }
    // The loop runs over a local vector, so a change to the document's list during drawing cannot
    // upset it.
    const std::vector<CDrawBase*> objects = copy_kind_list(get_document(view), kind_code);
    for (CDrawBase* o : objects) {
        if (!o) continue;
        switch (mode) {
        case 0: draw(o); break;
        case 2:
            if (!o->selected) draw(o);
            break;
        case 3: draw(o, false); break;
        // An unknown mode ends the loop at the first object, with nothing drawn.
        default: return;
        }
    }
}

int CCtrlDrawBase::hit_test_selection_handles(int x, int y, int, int) {
    for (CDrawBase* o : selection) {
        if (!o) continue;
        const int id = o->hit_test_handle(CPoint(x, y), zoom, nullptr, view_services());
        // Only -1 means a miss; any other code, 0 included, ends the search, so the earliest
        // selected object wins where handles overlap.
        if (id != -1) return id;
    }
    return -1;
}

// The answer is in `out_flag`, which must not be null; the return value is 0 either way.
int CCtrlDrawBase::find_referencing_objects(CCanvasView* view, CDrawBase* object, int* out_flag) {
    *out_flag = 0;
    for_each_referrer(get_document(view), object, [&](CDrawBase*) {
        *out_flag = 1;
        return false;
    });
    return 0;
}

// `flag` is not written when nothing refers to the object, so the caller must set it beforehand:
// started at 1, it stays 1 with no referrers and drops to 0 at the first unselected one.
void CCtrlDrawBase::referrers_all_selected(CCanvasView* view, CDrawBase* object, int* flag) {
    for_each_referrer(get_document(view), object, [&](CDrawBase* r) {
        *flag = std::find(selection.begin(), selection.end(), r) != selection.end() ? 1 : 0;
        return *flag == 1;
    });
}

namespace {

// What alignment lines up: an object's bounds, for a barcode the outline of its marks (the bars
// with their readable text; a 2-D symbol's box without the margin its bounds keep for picking).
CRect align_bounds(CDrawBase* o, double z) {
    CRect r;
    // This call must come before the marks are read, because it brings them up to date for this
    // zoom.
    o->get_bounds(&r, z, 0);
    if (const CMark* marks = o->get_type() == CDrawBase::kBarcode ? o->handle_marks() : nullptr) {
        // The marks run column by column (1, 4, 7, 2, 5, 8, 3, 6, 9), as get_bounds left them.
        const CPoint p1 = marks->points[0], p9 = marks->points[8];
        // Points 1 and 9 are opposite corners, but rotation can swap which is left or top; min and
        // max put the rectangle back in order.
        r = CRect(std::min(p1.x, p9.x), std::min(p1.y, p9.y), std::max(p1.x, p9.x), std::max(p1.y, p9.y));
    }
    return r;
}

} // namespace

// The offset is what must be added to `a`; neither object is moved. With A from 10 to 30 and B
// from 50 to 90 across, kind 0 gives 40, kind 1 gives 60 and kind 4 gives 70 - 20 = 50.
int CCtrlDrawBase::calc_align_offset(CDrawBase* a, CDrawBase* b, double z, int align_kind, int* dx, int* dy) {
    const CRect A = align_bounds(a, z), B = align_bounds(b, z);
    switch (align_kind) {
    case 0: *dx = B.left - A.left, *dy = 0; break;
    case 1: *dx = B.right - A.right, *dy = 0; break;
    case 2: *dx = 0, *dy = B.top - A.top; break;
    case 3: *dx = 0, *dy = B.bottom - A.bottom; break;
    case 4: *dx = (B.left + B.right) / 2 - (A.left + A.right) / 2, *dy = 0; break;
    case 5: *dx = 0, *dy = (B.top + B.bottom) / 2 - (A.top + A.bottom) / 2; break;
    // Any other kind leaves dx and dy as the caller set them, and the result is then worked out
    // from those values.
    default: break;
    }
    return *dx != 0 || *dy != 0 ? 1 : 0;
}

CDataTreeServices& CCtrlDrawBase::data_trees(const CZelmarkDoc* doc) {
    // One fallback object serves every call without a document, so the returned reference stays
    // valid and callers need no null check.
    static CDataTreeServices none;
    return doc ? doc->services().data_trees : none;
}

int CCtrlDrawBase::save_bitmap_file(CDC*, platform::CBitmap* bitmap, const std::string& path) {
    // A missing bitmap and one without an image both report 0 before the writer is called.
    if (!bitmap || !bitmap->image()) return 0;
    return platform::BmpWriter::save(*bitmap->image(), path, bitmap->bits_pixel()) ? 1 : 0;
}

} // namespace zelmark
