#include "zelmark/editing/CCtrlBarcode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBoxed.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CMark.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;
using platform::CRgn;

namespace {

constexpr double kPiSingle = 3.1415927410125732;

// `object` as a barcode, or `code` thrown.
CBarcodeBase& as_barcode(CDrawBase* object, std::uint32_t code) { return barcode_cast<CBarcodeBase>(object, code); }

bool is_2d_type(int type) { return symbology::is_two_dimensional(type); }

// The symbols whose resize draws nothing afterwards (their controllers draw while resizing).
bool resize_draws_itself(int type) { return is_2d_type(type) && type != symbology::kMaxiCode; }

// (x * f) truncated toward zero.
int scaled_int(int v, double f) { return units::trunc(v * f); }

// The translated "Barcode%d" applied to an id.
std::string insert_name(int id) {
    std::string format = zelfeed::CLanguage::TranslateTab_s("Barcode%d");
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.replace(at, 2, std::to_string(id));
}

// The seven readable-text metrics, set aside while a hidden text must not count.
struct ReadableMetrics {
    explicit ReadableMetrics(CBarcodeBase& o)
        : o_(o), h(o.layout.measures.readable_h_offset), v(o.layout.measures.readable_v_offset),
          height(o.layout.measures.font_height), internal(o.layout.measures.font_internal_leading),
          external(o.layout.measures.font_external_leading), descent(o.layout.measures.font_descent),
          width(o.layout.measures.text_width) {
        o.layout.measures.readable_h_offset = o.layout.measures.readable_v_offset = o.layout.measures.font_height = 0;
        o.layout.measures.font_internal_leading = o.layout.measures.font_external_leading =
            o.layout.measures.font_descent = o.layout.measures.text_width = 0;
    }
    ~ReadableMetrics() {
        o_.layout.measures.readable_h_offset = h, o_.layout.measures.readable_v_offset = v,
        o_.layout.measures.font_height = height;
        o_.layout.measures.font_internal_leading = internal, o_.layout.measures.font_external_leading = external,
        o_.layout.measures.font_descent = descent;
        o_.layout.measures.text_width = width;
    }
    ReadableMetrics(const ReadableMetrics&) = delete;
    ReadableMetrics& operator=(const ReadableMetrics&) = delete;

private:
    CBarcodeBase& o_;
    int h, v, height, internal, external, descent, width;
};

// The region of a closed list of marks; "Create Rgn failed!" is shown when it cannot be made.
void make_polygon(CRgn* region, const CBarcodeBase& o, const int (&order)[9], std::uint32_t alloc_code) {
    auto points = platform::on_bad_alloc(alloc_code, [] { return std::vector<CPoint>(9); });
    for (int i = 0; i < 9; ++i) points[i] = o.mark(order[i]);
    if (!region->CreatePolygonRgn(points.data(), 9, platform::ALTERNATE))
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("Create Rgn failed!"), {}, platform::MB_OK);
}

// A symbology controller's drawing, the selection marks in the edit mode of `view`.
void draw_in_view(CCtrlBarcodeBase& controller, CViewServices& view, CDC* dc, CBarcodeBase* o, double z) {
    controller.set_marks_view(&view);
    controller.draw_barcode(dc, o, z);
    controller.set_marks_view(nullptr);
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------------

CCtrlBarcode::CCtrlBarcode() {
    // The label file and the object factory need every barcode class.
    static const int registered = CBarcodeList::register_classes();
    (void)registered;
    kind_code = CDrawBase::kBarcode;
    for (int type = 0; type < symbology::kCount; ++type)
        controllers[static_cast<std::size_t>(type)] = CSymbologyControllers::create(type);
}

CCtrlBarcode::~CCtrlBarcode() = default;

CCtrlBarcodeBase* CCtrlBarcode::find_controller(int type_index) const {
    return symbology::valid(type_index) ? controllers[static_cast<std::size_t>(type_index)].get() : nullptr;
}

// ---- Printer dots and drawing ------------------------------------------------------------------------

int CCtrlBarcode::update_dot_size(CCanvasView* view) {
    int dpi = 0;
    if (CZelmarkDoc* doc = get_document(view)) doc->paper_format.printer.GetPrinterResolution(&dpi);
    printer_dot_size = units::dot_mm_or(dpi, kDefaultDotMm);
    return 0;
}

void CCtrlBarcode::snap_to_dots(CBarcodeBase* o) {
    if (!o) return;
    const double d = printer_dot_size;
    o->dot_size_mm = d;
    double& w = o->narrow_width_mm;
    if (w < d) {
        w = d;
        return;
    }
    if (kMaxDots * d < w) {
        w = kMaxDots * d;
        return;
    }
    for (int i = 1; i < kMaxDots; ++i) {
        const double low = i * d, high = (i + 1) * d;
        if (low <= w && w <= high) {
            w = w <= (low + high) / 2 ? low : high;
            return;
        }
    }
}

void CCtrlBarcode::draw_with_offsets(CCtrlBarcodeBase* controller, CDC* dc, CBarcodeBase* o, double z, CRect offsets) {
    controller->set_mark_offsets(o, offsets.left, offsets.top, offsets.right, offsets.bottom);
    draw_in_view(*controller, view_services(), dc, o, z);
    controller->clear_mark_offsets(o);
}

void CCtrlBarcode::draw_barcode_object(CDC* dc, CCanvasView* view, double z, int, int offsets_flag, CRect offsets,
                                       int mode, CDrawBase* object) {
    mark_mode = mode;
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o) return;
    update_dot_size(view);
    if (o->dot_size_mm != printer_dot_size) snap_to_dots(o);
    if (offsets_flag == 0) offsets = CRect();
    if (dc) dc->SetROP2(platform::R2_COPYPEN);
    CCtrlBarcodeBase* controller = find_controller(o->type_index);
    if (!controller) return;
    draw_with_offsets(controller, dc, o, z, offsets);
}

void CCtrlBarcode::draw_barcodes_by_pass(CDC* dc, CCanvasView* view, double z, int pass, int offsets_flag,
                                         CRect offsets, int mode) {
    CZelmarkDoc* doc = get_document(view);
    if (!doc) return;
    update_dot_size(view);
    std::vector<CDrawBase*> objects;
    if (pass == 2) {
        objects = selection;
    } else {
        for (const auto& o : doc->barcode_array.list) {
            if (pass == 3 && std::find(selection.begin(), selection.end(), o.get()) != selection.end()) continue;
            objects.push_back(o.get());
        }
    }
    for (CDrawBase* object : objects) {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o) continue;
        if (pass != 0) snap_to_dots(o);
        draw_barcode_object(dc, view, z, pass, offsets_flag, offsets, mode, o);
    }
}

// ---- Creation ------------------------------------------------------------------------------------------

void CCtrlBarcode::on_create_button_down(CDC* dc, CCanvasView* view, CPoint point) {
    update_dot_size(view);
    if (!view) return;
    const int type = view->current_symbology;
    CCtrlBarcodeBase* controller = find_controller(type);
    CZelmarkDoc* doc = get_document(view);
    if (!controller || !doc) return;
    CDrawBase* object = doc->add_object(CDrawBase::kBarcode, type);
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o) return;
    current_object = o;
    const int id = doc->barcode_array.get_next_id();
    o->set_id(id);
    o->name = make_name("Barcode", id);
    o->min_module_width_mm = printer_dot_size;
    controller->init_new_barcode(o, dc, point.x, point.y, zoom);
    snap_to_dots(o);
    draw_in_view(*controller, view_services(), dc, o, zoom);
    data_trees(doc).add_item(5, o->name);
}

void CCtrlBarcode::on_create_button_up(CDC*, CCanvasView* view, CPoint) { deselect_all_barcodes(view); }

void CCtrlBarcode::deselect_all_barcodes(CCanvasView* view) {
    if (CZelmarkDoc* doc = get_document(view))
        for (const auto& o : doc->barcode_array.list)
            if (o) o->selected = 0;
}

// ---- Selection -------------------------------------------------------------------------------------------

void CCtrlBarcode::clear_selection() {
    try {
        CCtrlDrawBase::clear_selection();
    } catch (...) {
        selection.clear();
    }
}

int CCtrlBarcode::has_selection() { return selection.empty() ? 0 : 1; }

void CCtrlBarcode::build_outline_region(CRgn* region, CBarcodeBase* o, double) {
    CGlobal::guard(0x40, [&] {
        static constexpr int kOrder[9] = {1, 2, 3, 6, 9, 8, 7, 4, 1};
        make_polygon(region, *o, kOrder, 0xE8000243u);
    });
}

int CCtrlBarcode::find_object_at(CPoint point, CDrawBase** out) {
    return CGlobal::guard_or(0x17A, 0, [&] {
        for (CDrawBase* object : selection) {
            CBarcodeBase& o = as_barcode(object, 0xE4000076u);
            if (!find_controller(o.type_index)) return 0;
            o.update_handles(zoom, 0);
            CRgn region;
            build_outline_region(&region, &o, zoom);
            if (region.PtInRegion(point)) {
                if (out) *out = &o;
                return 1;
            }
        }
        return 0;
    });
}

void CCtrlBarcode::select_in_rect(CCanvasView* view, CRect rect) {
    CZelmarkDoc* doc = get_document(view);
    if (!doc) return;
    auto select = [&](CBarcodeBase& o) {
        o.saved_origin = o.layout.origin;
        o.saved_rotation = o.rotation_degrees;
        set_object_selected(&o, 1);
    };
    if (rect.left == rect.right || rect.top == rect.bottom) {
        const CPoint p(rect.right, rect.bottom);
        for (const auto& item : doc->barcode_array.list) {
            auto* o = dynamic_cast<CBarcodeBase*>(item.get());
            if (!o || o->deleted) continue;
            CCtrlBarcodeBase* controller = find_controller(o->type_index);
            if (!controller) continue;
            CRgn region;
            controller->copy_corner_points(&region, o, zoom);
            if (!region.PtInRegion(p)) continue;
            if (std::find(selection.begin(), selection.end(), o) != selection.end()) continue;
            select(*o);
            data_trees(doc).select_item(5, o->name);
            return;
        }
        return;
    }
    CGlobal::guard(0x41, [&] {
        CRect band = rect;
        band.NormalizeRect();
        CRgn R, T;
        if (!R.CreateRectRgn(band.left, band.top, band.right, band.bottom) || !T.CreateRectRgn(0, 0, 0, 0))
            platform::throw_code(0xE8000244u);
        for (const auto& item : doc->barcode_array.list) {
            auto* o = dynamic_cast<CBarcodeBase*>(item.get());
            if (!o) continue;
            if (!find_controller(o->type_index)) return;
            CRgn O;
            o->update_handles(zoom, 0);
            build_outline_region(&O, o, zoom);
            if (o->deleted) continue;
            // A barcode already selected stays once in the selection.
            if (std::find(selection.begin(), selection.end(), o) != selection.end()) continue;
            T.CombineRgn(&R, &O, platform::RGN_AND);
            bool inside = !T.IsEmpty() && T.EqualRgn(&R);
            if (!inside) {
                CRgn D;
                if (!D.CreateRectRgn(0, 0, 0, 0)) platform::throw_code(0xE8000245u);
                D.CombineRgn(&O, &R, platform::RGN_DIFF);
                inside = D.IsEmpty();
            }
            if (inside) select(*o);
        }
    });
}

int CCtrlBarcode::get_barcode_selection_rect(CRect* out, double z, int scale_flag) {
    return CGlobal::guard_or(0x17E, 0, [&] {
        if (selection.empty()) return 0;
        bool first = true;
        CRect result;
        for (CDrawBase* object : selection) {
            CBarcodeBase& o = as_barcode(object, 0xE400007Au);
            CRect r;
            o.get_bounds(&r, z, scale_flag);
            if (first) {
                result = r;
            } else {
                CRect joined;
                joined.UnionRect(result, r);
                result = joined;
            }
            first = false;
        }
        if (out) *out = result;
        return 1;
    });
}

CPoint CCtrlBarcode::get_first_rotation_centre(CPoint* out) {
    CPoint centre;
    CGlobal::guard(0x187, [&] {
        if (selection.empty()) return;
        centre = as_barcode(selection.front(), 0xE400008Fu).rotation_center;
    });
    if (out) *out = centre;
    return centre;
}

// ---- Handles -----------------------------------------------------------------------------------------------

int CCtrlBarcode::hit_test_object_handles(CDrawBase* object, int x, int y, double z) {
    return CGlobal::guard_or(0x181, -1, [&] {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o) return -1;
        CCtrlBarcodeBase* controller = find_controller(o->type_index);
        if (!controller) return -1;
        // The boxed symbols' corners and the postal codes' corners are their controllers' own.
        if (const std::optional<int> own = controller->hit_test_own_handles(o, x, y, z, view_services())) return *own;
        o->update_handles(z, 0);
        struct Handle {
            int mark, code, upright_cursor, turned_cursor;
            bool corner;
        };
        static constexpr Handle kHandles[8] = {
            {1, 31, 2, 4, true}, {4, 32, 9, 3, false}, {7, 33, 8, 6, true}, {8, 34, 7, 9, false},
            {9, 35, 6, 8, true}, {6, 36, 5, 7, false}, {3, 37, 4, 2, true}, {2, 38, 3, 5, false},
        };
        const int e = view_services().edit_mode();
        const bool turned = o->rotation_degrees == 90 || o->rotation_degrees == 270;
        for (const Handle& h : kHandles) {
            const CPoint m = o->mark(h.mark);
            const CRect square(m.x - 4, m.y - 4, m.x + 4, m.y + 4);
            if (!square.PtInRect(CPoint(x, y))) continue;
            const bool resizes = h.corner ? e == 0 : (e == 0 || e == 1);
            if (!resizes) return 4;
            view_services().set_cursor(CMark::get_handle_cursor(turned ? h.turned_cursor : h.upright_cursor));
            return h.code;
        }
        return -1;
    });
}

int CCtrlBarcode::test_handles(int x, int y) {
    if (selection.empty()) return -1;
    return CGlobal::guard_or(0x17D, 0, [&] {
        for (CDrawBase* object : selection) {
            CBarcodeBase& o = as_barcode(object, 0xE4000079u);
            const double f = zoom / o.reference_scale;
            o.layout.origin.x = scaled_int(o.layout.origin.x, f);
            o.layout.origin.y = scaled_int(o.layout.origin.y, f);
            o.saved_origin = o.layout.origin;
            o.reference_scale = zoom;
        }
        for (CDrawBase* object : selection) {
            auto& o = static_cast<CBarcodeBase&>(*object);
            const int code = hit_test_object_handles(&o, x, y, zoom);
            if (code == -1) continue;
            hit_object = &o;
            for (int handle : {1, 4, 7, 2, 3, 6, 8, 9})
                handle_snapshot.points[CBarcodeBase::mark_index(handle)] = o.mark(handle);
            return code;
        }
        return -1;
    });
}

void CCtrlBarcode::grab_handle(CPoint, double) {
    if (!hit_object) return;
    hit_object->set_deleted(1);
    hit_object->controller_hidden = 1;
    grabbed_object = hit_object;
    grab_hidden = 1;
}

void CCtrlBarcode::end_handle_drag() { CCtrlDrawBase::end_handle_drag(); }

void CCtrlBarcode::resize_selection(CDC* dc, CPoint point, double z, int offsets_flag, CRect clip, CPoint) {
    CGlobal::guard(0x17F, [&] {
        CBarcodeBase* o = hit_object;
        // The hit object must still be one of the selection (an undo may have replaced it).
        if (!o || std::find(selection.begin(), selection.end(), o) == selection.end()) return;
        switch (o->rotation_degrees) {
        case 0:
        case 180: resize_upright(dc, point.x, point.y, z, offsets_flag, clip); break;
        case 90:
        case 270: resize_rotated(dc, point.x, point.y, z, offsets_flag, clip); break;
        default: break;
        }
        if (o->type_index == symbology::kI2of5) {
            auto& i2of5_object = barcode_cast<CBarcode_I2of5>(o, 0xE4000086u);
            i2of5_object.bearer_width =
                units::trunc(i2of5_object.bearer_width_modules * i2of5_object.layout.measures.narrow_width);
            i2of5_object.bearer_margin =
                units::trunc(i2of5_object.bearer_margin_modules * i2of5_object.layout.measures.narrow_width);
        }
        if (grabbed_object == o && !o->deleted) grab_hidden = 0;
    });
}

void CCtrlBarcode::resize_upright(CDC* dc, int x, int y, double z, int offsets_flag, CRect offsets) {
    CBarcodeBase* o = hit_object;
    CCtrlBarcodeBase* controller = o ? find_controller(o->type_index) : nullptr;
    if (!controller) return;
    std::unique_ptr<ReadableMetrics> kept;
    if (o->readable_hidden == 1) kept = std::make_unique<ReadableMetrics>(*o);
    controller->resize_by_handle(active_handle, o, handle_snapshot, dc, x, y, z, offsets_flag, offsets);
    if (!resize_draws_itself(o->type_index)) draw_with_offsets(controller, dc, o, z, offsets_flag ? offsets : CRect());
}

void CCtrlBarcode::resize_rotated(CDC* dc, int x, int y, double z, int offsets_flag, CRect offsets) {
    CBarcodeBase* o = hit_object;
    CCtrlBarcodeBase* controller = o ? find_controller(o->type_index) : nullptr;
    if (!controller) return;
    std::unique_ptr<ReadableMetrics> kept;
    if (o->readable_hidden == 1) kept = std::make_unique<ReadableMetrics>(*o);
    controller->resize_by_handle_rotated(active_handle, o, handle_snapshot, dc, x, y, z, offsets_flag, offsets);
    if (!resize_draws_itself(o->type_index)) draw_with_offsets(controller, dc, o, z, offsets_flag ? offsets : CRect());
}

// ---- Move, rotate, align -------------------------------------------------------------------------------

void CCtrlBarcode::move_selection(CDC* dc, int dx, int dy, double z, int, int draw_flag, CRect clip) {
    CGlobal::guard(0x17B, [&] {
        for (CDrawBase* object : selection) {
            CBarcodeBase& o = as_barcode(object, 0xE4000077u);
            const double f = z / o.reference_scale;
            if (dc) dc->SetROP2(platform::R2_COPYPEN);
            const CPoint p(scaled_int(o.layout.origin.x, f), scaled_int(o.layout.origin.y, f));
            if (!draw_flag) clip = CRect();
            o.layout.origin.x = units::trunc(dx + o.layout.origin.x * f);
            o.layout.origin.y = units::trunc(dy + o.layout.origin.y * f);
            o.reference_scale = z;
            o.saved_origin = o.layout.origin;
            o.saved_rotation = o.rotation_degrees;
            if (CCtrlBarcodeBase* controller = find_controller(o.type_index))
                draw_with_offsets(controller, dc, &o, z, clip);
            if (draw_flag) o.layout.origin.x = p.x, o.layout.origin.y = p.y;
        }
    });
}

void CCtrlBarcode::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int, CRect clip) {
    CGlobal::guard(0x186, [&] {
        const double a = angle / kPiSingle * 180;
        const int t = static_cast<int>(std::trunc(a));
        for (std::size_t index = 0; index < selection.size(); ++index) {
            CBarcodeBase& o = as_barcode(selection[index], 0xE400008Au);
            if (dc) dc->SetROP2(platform::R2_COPYPEN);
            const int s = o.saved_rotation;
            int r = o.rotation_degrees;
            if (t > -45 && t < 45) r = s;
            else if (t > 45 && t < 135) r = s - 90 < 0 ? 270 : s - 90;
            else if (t > -135 && t < -45) r = (s + 90) % 360;
            else if (t < -135 || t > 135) r = (s + 180) % 360;
            const CPoint p(scaled_int(o.layout.origin.x, z / o.reference_scale),
                           scaled_int(o.layout.origin.y, z / o.reference_scale));
            CPoint q;
            if (final_flag && rotation_in_progress) {
                q = o.saved_origin;
                if (index + 1 == selection.size()) rotation_in_progress = 0;
            } else if (final_flag) {
                o.reference_scale = z;
                q = p;
            } else {
                q = o.saved_origin;
                rotation_in_progress = 1;
            }
            const CPoint k(units::trunc(centre.x * o.reference_scale / z),
                           units::trunc(centre.y * o.reference_scale / z));
            if (auto* boxed = dynamic_cast<CBarcodeBoxed*>(&o)) {
                o.rotation_degrees = s;
                boxed->set_corners(q.x, q.y, z);
                const CPoint(&corners)[4] = boxed->corners();
                o.rotation_degrees = r;
                int min_x = INT_MAX, min_y = INT_MAX;
                for (int i = 0; i < 4; ++i) {
                    const CPoint c = rotate_point_deg(nullptr, k.x, k.y, corners[i].x, corners[i].y, r - s);
                    min_x = std::min(min_x, c.x);
                    min_y = std::min(min_y, c.y);
                }
                o.layout.origin.x = min_x, o.layout.origin.y = min_y;
            } else {
                const CPoint n = rotate_point_deg(nullptr, k.x, k.y, q.x, q.y, ((r - s) + 360) % 360);
                o.layout.origin.x = n.x, o.layout.origin.y = n.y;
                o.rotation_degrees = r;
            }
            if (CCtrlBarcodeBase* controller = find_controller(o.type_index))
                draw_with_offsets(controller, dc, &o, z, clip);
            if (final_flag) {
                o.saved_rotation = r;
                o.saved_origin = o.layout.origin;
            }
        }
    });
}

namespace {

// A quarter turn of every selected barcode about (cx, cy) at the controller's zoom.
template <class Turn>
void turn_selection(const std::vector<CDrawBase*>& selection, double zoom, int cx, int cy, std::uint32_t code,
                    Turn&& turn) {
    for (CDrawBase* object : selection) {
        CBarcodeBase& o = as_barcode(object, code);
        o.rotation_degrees = turn(o.rotation_degrees);
        const CPoint k(units::trunc(cx * o.reference_scale / zoom), units::trunc(cy * o.reference_scale / zoom));
        const CPoint n = CCtrlDrawBase::rotate_point_deg(nullptr, k.x, k.y, o.saved_origin.x, o.saved_origin.y,
                                                         o.rotation_degrees - o.saved_rotation);
        o.layout.origin.x = n.x, o.layout.origin.y = n.y;
    }
}

} // namespace

void CCtrlBarcode::rotate_selection_minus_90(int cx, int cy) {
    CGlobal::guard(0x183, [&] {
        turn_selection(selection, zoom, cx, cy, 0xE4000087u, [](int r) { return r - 90 < 0 ? 270 : r - 90; });
    });
}

void CCtrlBarcode::rotate_selection_180(int cx, int cy) {
    CGlobal::guard(
        0x184, [&] { turn_selection(selection, zoom, cx, cy, 0xE4000088u, [](int r) { return (r + 180) % 360; }); });
}

void CCtrlBarcode::rotate_selection_plus_90(int cx, int cy) {
    CGlobal::guard(0x185,
                   [&] { turn_selection(selection, zoom, cx, cy, 0xE4000089u, [](int r) { return (r + 90) % 360; }); });
}

int CCtrlBarcode::align_selection(CDrawBase* reference, int align_kind, double z) {
    return CGlobal::guard_or(0x17C, 0, [&] {
        int result = 0;
        if (!reference) return 0;
        for (CDrawBase* object : selection) {
            CBarcodeBase& o = as_barcode(object, 0xE4000078u);
            const double f = z / o.reference_scale;
            int dx = 0, dy = 0;
            if (!calc_align_offset(&o, reference, z, align_kind, &dx, &dy)) continue;
            result = 1;
            o.layout.origin.x = units::trunc(dx + o.layout.origin.x * f);
            o.layout.origin.y = units::trunc(dy + o.layout.origin.y * f);
            o.reference_scale = z;
        }
        return result;
    });
}

void CCtrlBarcode::origin_from_label_position(CDrawBase* object) {
    CGlobal::guard(0x188, [&] {
        CBarcodeBase& o = as_barcode(object, 0xE4000090u);
        o.layout.origin.x = o.second_reference_point.x;
        o.layout.origin.y = o.second_reference_point.y;
    });
}

void CCtrlBarcode::scale_point_by(CPoint* point, float factor) {
    if (!point) return;
    point->x = units::trunc(point->x * factor);
    point->y = units::trunc(point->y * factor);
}

// ---- Copies and drops ------------------------------------------------------------------------------

CBarcodeBase* CCtrlBarcode::paste_one(const CDrawBase* source, CCommand* step, int dx, int dy, double z,
                                      CCanvasView* view, std::uint32_t class_code, std::uint32_t placed_code) {
    const CBarcodeBase& q = as_barcode(const_cast<CDrawBase*>(source), class_code);
    CZelmarkDoc* doc = get_document(view);
    if (!doc) return nullptr;
    CDrawBase* made = doc->add_object(CDrawBase::kBarcode, q.type_index);
    if (!made) return nullptr; // the document has shown why
    current_object = made;
    made->copy_from(&q);
    made->take_device_fonts(doc->font_list);
    const int id = get_next_id(view);
    made->name = make_name("Barcode", id);
    CCtrlBarcodeBase* controller = find_controller(q.type_index);
    if (!controller) {
        made->set_id(id);
        return dynamic_cast<CBarcodeBase*>(made);
    }
    CBarcodeBase& o = as_barcode(made, placed_code);
    controller->place_pasted_object(&o, id, dx, dy, z);
    current_object = &o;
    record_created_object(step);
    return &o;
}

void CCtrlBarcode::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    CGlobal::guard(0x18D, [&] {
        for (const auto& q : clipboard) {
            CBarcodeBase* o = paste_one(q.get(), step, dx, dy, z, view, 0xE40000B9u, 0xE40000BAu);
            if (!o) return;
            if (CCtrlBarcodeBase* controller = find_controller(o->type_index))
                draw_in_view(*controller, view_services(), dc, o, z);
            data_trees(get_document(view)).add_item(5, o->name);
        }
    });
}

void CCtrlBarcode::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC*) {
    CGlobal::guard(0x18B, [&] {
        clear_selection();
        for (const auto& q : drag_snapshot) {
            CBarcodeBase* o = paste_one(q.get(), step, dx, dy, z, view, 0xE40000ABu, 0xE40000ACu);
            if (!o) return;
            o->selected = 1;
            selection.push_back(o);
            o->saved_origin = o->layout.origin;
            o->saved_rotation = o->rotation_degrees;
            data_trees(get_document(view)).add_item(5, o->name);
        }
    });
}

void CCtrlBarcode::preview_drop(CDC* dc, CCanvasView* view, CPoint point) {
    CZelmarkDoc* doc = get_document(view);
    if (!doc || !doc->prototype_barcode) return;
    const CDrawBase& prototype = *doc->prototype_barcode;
    const int type = symbology_of(&prototype);
    std::unique_ptr<CDrawBase> made = factory.create_object(CDrawBase::kBarcode, type);
    auto* o = dynamic_cast<CBarcodeBase*>(made.get());
    if (!o) return;
    o->copy_from(&prototype);
    o->take_device_fonts(doc->font_list);
    o->layout.origin.x = point.x, o->layout.origin.y = point.y;
    o->reference_scale = zoom;
    o->deleted = 0;
    if (CCtrlBarcodeBase* controller = find_controller(o->type_index))
        draw_in_view(*controller, view_services(), dc, o, zoom);
}

void CCtrlBarcode::insert_at_point(CCanvasView* view, CPoint point) {
    CZelmarkDoc* doc = get_document(view);
    if (!doc || !doc->prototype_barcode) return;
    const auto* prototype = dynamic_cast<const CBarcodeBase*>(doc->prototype_barcode.get());
    if (!prototype) return;
    CDrawBase* made = doc->add_object(CDrawBase::kBarcode, symbology_of(prototype));
    auto* o = dynamic_cast<CBarcodeBase*>(made);
    if (!o) return;
    o->copy_from(prototype);
    o->take_device_fonts(doc->font_list);
    const int id = get_next_id(view);
    o->set_id(id);
    o->name = insert_name(id);
    o->min_module_width_mm = prototype->min_module_width_mm;
    o->max_module_multiple = prototype->max_module_multiple;
    o->layout.origin.x = point.x, o->layout.origin.y = point.y;
    o->reference_scale = zoom;
    o->deleted = 0;
    o->selected = 0;
    o->rotation_center_mode = 1;
    current_object = o;
    CCommand* step = doc->undo_manager ? doc->undo_manager->record() : nullptr;
    record_created_object(step);
    data_trees(doc).add_item(5, o->name);
}

// ---- Position page -----------------------------------------------------------------------------------

int CCtrlBarcode::calc_label_position(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x189, 1, [&] {
        CBarcodeBase& o = as_barcode(object, 0xE4000091u);
        const double r = o.reference_scale;
        o.second_reference_point = CPoint(units::trunc((o.layout.origin.x * zoom / r - margin.x) / zoom),
                                          units::trunc((o.layout.origin.y * zoom / r - margin.y) / zoom));
        return 0;
    });
}

void CCtrlBarcode::set_center(CDrawBase* object, CPoint margin, CPoint position) {
    CGlobal::guard(0x18A, [&] {
        CBarcodeBase& o = as_barcode(object, 0xE4000092u);
        const double r = o.reference_scale;
        o.layout.origin.x = units::trunc((margin.x + position.x * zoom) * r / zoom);
        o.layout.origin.y = units::trunc((margin.y + position.y * zoom) * r / zoom);
        if (!is_2d_type(o.type_index)) return;
        switch (o.rotation_degrees) {
        case 90: o.layout.origin.y -= o.layout.measures.symbol_width; break;
        case 180:
            o.layout.origin.y -= o.layout.measures.bar_height;
            o.layout.origin.x -= o.layout.measures.symbol_width;
            break;
        case 270: o.layout.origin.x -= o.layout.measures.bar_height; break;
        default: break;
        }
    });
}

// ---- Output ------------------------------------------------------------------------------------------

int CCtrlBarcode::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    return CGlobal::guard_or(0x18D, 0, [&] {
        const CBarcodeBase& o = as_barcode(object, 0xE40000BBu);
        return CLabelRender(&CSymbologyControllers::drawer)
            .render_object(CDrawContext::device(dc, scale, origin, dpi), o, CLabelRender::Use::picture);
    });
}

int CCtrlBarcode::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                    const CLabelContext* label, CDC*) {
    return CGlobal::guard_or(0x18E, 0, [&] {
        const CBarcodeBase& o = as_barcode(object, 0xE40000BCu);
        return CLabelRender(&CSymbologyControllers::drawer)
            .render_object(CDrawContext::device(dc, scale, origin, dpi, label), o, CLabelRender::Use::print);
    });
}

// ---- Symbology change and defaults ---------------------------------------------------------------

int CCtrlBarcode::change_symbology(CCanvasView* view, int type, int, int) {
    CCtrlBarcodeBase* controller = find_controller(type);
    CZelmarkDoc* doc = get_document(view);
    if (!controller || !doc) return 1;
    std::vector<CDrawBase*> kept, replacements;
    std::vector<std::unique_ptr<CDrawBase>> replaced; // freed when every holder follows the replacement
    const std::vector<CDrawBase*> selected = selection;
    const std::vector<CCtrlDrawBase*> own = {this};
    const bool ok = CGlobal::guard(0x18C, [&] {
        for (CDrawBase* object : selected) {
            CBarcodeBase& o = as_barcode(object, 0xE40000ADu);
            if (o.type_index == type) {
                kept.push_back(&o);
                continue;
            }
            std::unique_ptr<CDrawBase> made = factory.create_object(o.get_type(), type);
            if (!made) platform::throw_code(0xE40000B0u);
            auto* p = dynamic_cast<CBarcodeBase*>(made.get());
            if (!p) platform::throw_code(0xE40000B0u);
            defaults_point = o.layout.origin;
            auto slot = std::find_if(doc->barcode_array.list.begin(), doc->barcode_array.list.end(),
                                     [&](const std::unique_ptr<CDrawBase>& item) { return item.get() == &o; });
            // A barcode the document does not own is left as it is.
            if (slot == doc->barcode_array.list.end()) {
                kept.push_back(&o);
                continue;
            }
            replaced.push_back(std::move(*slot));
            *slot = std::move(made);
            std::replace(doc->all_objects.begin(), doc->all_objects.end(), static_cast<CDrawBase*>(&o),
                         static_cast<CDrawBase*>(p));
            auto data = std::find(doc->data_objects.begin(), doc->data_objects.end(), &o);
            if (data != doc->data_objects.end()) *data = p;
            // Label sources, undo and redo copies, clipboards, snapshots and selections follow.
            relink_followed_object(doc, view, &o, p, own);
            if (hit_object == &o) hit_object = p;
            controller->init_new_barcode(p, nullptr, defaults_point.x, defaults_point.y, o.reference_scale);
            p->CBarcodeBase::copy_from(&o);
            p->CBarcodeBase::take_device_fonts(doc->font_list);
            if (symbology::is_ean_upc(type)) p->readable_align = CBarcodeBase::kAlignLeft;
            else if (symbology::is_two_dimensional(type)) p->readable_hidden = 1;
            p->type_index = type;
            p->handle_color_flag = o.handle_color_flag;
            p->selected = 1;
            if (on_object_replaced) on_object_replaced(&o, p);
            replacements.push_back(p);
        }
    });
    if (ok && !replacements.empty()) {
        selection = replacements;
        selection.insert(selection.end(), kept.begin(), kept.end());
    }
    // After an error the replacements made so far stand in the selection where the old objects
    // stood; either way no pointer to a replaced barcode remains.
    replaced.clear();
    return ok ? 0 : 1;
}

void CCtrlBarcode::init_barcode_defaults(CCanvasView*, int, CDrawBase* object) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o) return;
    CCtrlBarcodeBase* controller = find_controller(o->type_index);
    if (!controller) return;
    defaults_point = o->layout.origin;
    controller->init_new_barcode(o, nullptr, defaults_point.x, defaults_point.y, o->reference_scale);
}

void CCtrlBarcode::apply_symbology_defaults(int, CDrawBase* object, CDC* dc, int x, int y) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o) return;
    if (CCtrlBarcodeBase* controller = find_controller(o->type_index)) controller->init_new_barcode(o, dc, x, y, zoom);
}

// ---- Readable-text fonts ------------------------------------------------------------------------

int CCtrlBarcode::is_2d_symbol(const CDrawBase* object, int* out) {
    const auto* o = dynamic_cast<const CBarcodeBase*>(object);
    if (out) *out = o && is_2d_type(o->type_index) ? 1 : 0;
    return 0;
}

int CCtrlBarcode::count_linear_selected(int* out) {
    int count = 0;
    for (CDrawBase* o : selection) {
        int flat = 0;
        if (!o) continue;
        is_2d_symbol(o, &flat);
        if (!flat) ++count;
    }
    if (out) *out = count;
    return selection.empty() ? 1 : 0;
}

int CCtrlBarcode::get_common_font_attributes(int* weight, int* italic, int* underline, int* reverse, int* size,
                                             std::string* face) {
    int w = -1, i = -1, u = -1, r = -1, s = -1;
    std::string f;
    bool first_style = true, first_face = true;
    for (CDrawBase* object : selection) {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o || is_2d_type(o->type_index)) continue;
        const CFontInfo& font = o->readable_font;
        if (font.device_font != 1) {
            if (first_style) {
                w = font.bold ? 1 : 0, i = font.italic, u = font.underline, r = font.white_on_black;
                first_style = false;
            } else {
                if ((font.bold ? 1 : 0) != w) w = 0;
                if (font.italic != i) i = 0;
                if (font.underline != u) u = 0;
                if (font.white_on_black != r) r = 0;
            }
        }
        if (first_face) {
            f = font.face_name, s = font.size;
            first_face = false;
        } else {
            if (font.face_name != f) f = "FFFFFF";
            if (font.size != s) s = 999999;
        }
    }
    if (w == 1) w = 700;
    else if (w == 0) w = 400;
    if (weight) *weight = w;
    if (italic) *italic = i;
    if (underline) *underline = u;
    if (reverse) *reverse = r;
    if (size) *size = s;
    if (face) *face = f;
    return 0;
}

namespace {

template <class F> void for_styled(const std::vector<CDrawBase*>& selection, F&& set) {
    for (CDrawBase* object : selection) {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o || o->readable_font.device_font == 1 || is_2d_type(o->type_index)) continue;
        set(o->readable_font);
    }
}

} // namespace

void CCtrlBarcode::set_bold(int on) {
    for_styled(selection, [on](CFontInfo& f) { f.bold = on ? 1 : 0; });
}

void CCtrlBarcode::set_italic(int on) {
    for_styled(selection, [on](CFontInfo& f) { f.italic = on ? 1 : 0; });
}

void CCtrlBarcode::set_underline(int on) {
    for_styled(selection, [on](CFontInfo& f) { f.underline = on ? 1 : 0; });
}

void CCtrlBarcode::set_reverse(int on) {
    for_styled(selection, [on](CFontInfo& f) { f.white_on_black = on ? 1 : 0; });
}

void CCtrlBarcode::set_face(CCanvasView* view, const std::string& face) {
    CZelmarkDoc* doc = get_document(view);
    for (CDrawBase* object : selection) {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o || is_2d_type(o->type_index)) continue;
        CFontInfo& font = o->readable_font;
        int device = 0;
        get_font_flag(doc, face, &device);
        if (device == 1) {
            font.device_font = 1;
            font.white_on_black = font.underline = font.italic = font.bold = 0;
        } else {
            font.device_font = 0;
        }
        font.face_name = face;
        int charset = 0;
        find_font_charset(doc, face, &charset);
        font.spare = static_cast<std::uint8_t>(charset);
    }
}

void CCtrlBarcode::set_size(CCanvasView* view, const std::string& size_text) {
    CZelmarkDoc* doc = get_document(view);
    const int t = platform::text::to_int(size_text);
    for (CDrawBase* object : selection) {
        auto* o = dynamic_cast<CBarcodeBase*>(object);
        if (!o) continue;
        std::vector<std::string> sizes;
        find_font_sizes(doc, o->readable_font.face_name, &sizes);
        long long best = 99999;
        int chosen = -1;
        for (const std::string& entry : sizes) {
            const int value = platform::text::to_int(entry);
            const long long distance = std::llabs(static_cast<long long>(t) - value);
            if (distance < best) best = distance, chosen = value;
        }
        // Input far from every listed size leaves the size as it is.
        if (chosen >= 0) o->readable_font.size = chosen;
    }
}

int CCtrlBarcode::has_invalid_barcode(CCanvasView* view, int* out) {
    if (out) *out = 0;
    CGlobal::guard(0x415, [&] {
        CZelmarkDoc* doc = get_document(view);
        if (!doc) return;
        for (const auto& item : doc->barcode_array.list) {
            CBarcodeBase& o = as_barcode(item.get(), 0xE400040Cu);
            if (o.layout.valid != 1) {
                if (out) *out = 1;
                return;
            }
        }
    });
    return 1;
}

} // namespace zelmark
