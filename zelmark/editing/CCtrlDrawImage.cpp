#include "zelmark/editing/CCtrlDrawImage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <QImage>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/resources/ResourceImages.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/editing/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/shell/ZelmarkResources.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

void read_corners(const CImage& p, double z, CPoint (&C)[4]) {
    for (int i = 0; i < 4; ++i) C[i] = p.scaled(p.corners[i], z);
}

int edge(CPoint a, CPoint b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return units::trunc(std::sqrt(dx * dx + dy * dy) + 0.5);
}

// The default picture of the program's resources as a bitmap.
void load_default_bitmap(platform::CBitmap* bitmap) {
    bitmap->CreateFromImage(platform::resources::ResourceImages::bitmap(zelmark_resources(), IDB_DEFAULT_PICTURE));
}

} // namespace

CCtrlDrawImage::CCtrlDrawImage() {
    kind_code = CDrawBase::kImage;
    handle_index = 0;
}

CCtrlDrawImage::~CCtrlDrawImage() = default;

double CCtrlDrawImage::project_on_axis(CPoint p, CPoint q, double t) { return editing::project_on_axis(p, q, t); }

CPoint CCtrlDrawImage::snap_to_diagonal(CPoint p1, CPoint p2, CPoint m) { return editing::snap_to_diagonal(p1, p2, m); }

// ---- Pictures ------------------------------------------------------------------------------------

void CCtrlDrawImage::set_picture_from_bitmap(CDrawBase* object, const platform::CBitmap* bitmap) {
    CGlobal::guard(0x83, [&] {
        auto* picture = static_cast<CImage*>(object);
        const QImage image = bitmap && bitmap->image() ? *bitmap->image() : QImage();
        picture->set_source_picture(
            platform::allocate<platform::CxImage>(0xE80002BBu, image, platform::CXIMAGE_FORMAT_PNG));
        picture->apply_effects();
        picture->display_size = picture->source_size;
        picture->apply_effects();
    });
}

int CCtrlDrawImage::load_image_file(CDrawBase* object, const std::string& path) {
    return CGlobal::guard_or(0x84, 0, [&] {
        std::string extension = path.size() > 3 ? path.substr(path.size() - 3) : path;
        if (extension.empty() || !object) return 0;
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::uint32_t type = platform::CxImage::GetTypeIdFromName(extension);
        std::unique_ptr<platform::CxImage> image = platform::allocate<platform::CxImage>(0xE80002BCu, path, type);
        if (!image->IsValid()) {
            platform::message_box(zelfeed::CLanguage::TranslateTab_s("Errors in image entering!"));
            return 0;
        }
        auto* picture = static_cast<CImage*>(object);
        picture->set_path(path);
        picture->set_source_picture(std::move(image));
        picture->set_picture_loaded(1);
        return 1;
    });
}

void CCtrlDrawImage::place_default(CImage& picture, CPoint point) {
    platform::CBitmap bitmap;
    load_default_bitmap(&bitmap);
    picture.reference_scale = zoom;
    set_picture_from_bitmap(&picture, &bitmap);
    picture.place_corners(point.x, point.y);
}

void CCtrlDrawImage::on_create_button_down(CDC* dc, CCanvasView* view, CPoint point) {
    if (drag_step != 0) return;
    CZelmarkDoc* doc = get_document(view);
    auto* picture = static_cast<CImage*>(doc ? doc->add_object(CDrawBase::kImage) : nullptr);
    if (!picture) return;
    current_object = picture;
    place_default(*picture, point);
    picture->id = get_next_id(view);
    picture->name = make_name("Picture", picture->id);
    picture->encode_picture();
    picture->draw_at(dc, zoom);
}

// ---- Move, resize, rotate ------------------------------------------------------------------------

void CCtrlDrawImage::move_selection(CDC* dc, int dx, int dy, double z, int final_flag, int draw_flag, CRect clip) {
    CGlobal::guard(0x203, [&] {
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000162u);
            CPoint kept[4], moved[4];
            read_corners(*p, z, kept);
            for (int i = 0; i < 4; ++i) moved[i] = kept[i] + CPoint(dx, dy);
            p->set_corners(moved);
            p->reference_scale = z;
            if (draw_flag) p->draw(dc, z, clip);
            if (!final_flag) p->set_corners(kept);
        }
    });
}

void CCtrlDrawImage::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int draw_flag,
                                      CRect clip) {
    CGlobal::guard(0x206, [&] {
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000165u);
            CPoint kept[4], turned[4];
            read_corners(*p, z, kept);
            for (int i = 0; i < 4; ++i) rotate_point(&turned[i], centre.x, centre.y, kept[i].x, kept[i].y, angle);
            p->set_corners(turned);
            p->reference_scale = z;
            p->update_angle();
            p->apply_effects();
            if (draw_flag) p->draw(dc, z, clip);
            if (!final_flag) p->set_corners(kept);
        }
    });
}

void CCtrlDrawImage::grab_handle(CPoint point, double z) {
    CGlobal::guard(0x205, [&] {
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000164u);
            int position = 0;
            if (p->hit_test_handle(point, z, &position) == -1) continue;
            grabbed_object = p;
            handle_index = position;
            p->set_deleted(1);
            p->selected = 0;
            grab_hidden = 1;
            return;
        }
    });
}

void CCtrlDrawImage::resize_selection(CDC* dc, CPoint point, double z, int draw_flag, CRect clip, CPoint) {
    if (!grabbed_object) return;
    CGlobal::guard(0x204, [&] {
        CImage* p = checked<CImage>(grabbed_object, 0xE4000163u);
        const double a = p->CDrawBase::get_angle();
        CPoint P[4], O[4];
        read_corners(*p, z, P);
        std::copy(std::begin(P), std::end(P), O);
        editing::drag_frame_ring(P, O, handle_index, a, point, p->keep_proportion != 0);
        const long long uu = editing::dot(O[1] - O[0], P[1] - P[0]);
        const long long vv = editing::dot(O[3] - O[0], P[3] - P[0]);
        p->set_deleted(0);
        p->controller_hidden = 0;
        p->selected = 1;
        grab_hidden = 0;
        const int w = edge(P[0], P[1]), h = edge(P[0], P[3]);
        if (uu < 0 || vv < 0 || w < kMinimumEdge || h < kMinimumEdge) {
            // A picture is never turned over nor made smaller than the minimum: it keeps its frame.
            p->set_corners(O);
            p->display_size = CPoint(edge(O[0], O[1]), edge(O[0], O[3]));
            p->apply_effects();
            p->reference_scale = z;
            p->draw(dc, z, clip);
            return;
        }
        p->set_corners(P);
        p->display_size = CPoint(w, h);
        p->apply_effects();
        p->reference_scale = z;
        if (draw_flag) {
            p->draw(dc, z, clip);
            p->set_corners(O);
        }
    });
}

// ---- Selection -----------------------------------------------------------------------------------

int CCtrlDrawImage::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    object->get_bounds(out, z, 0);
    return 0;
}

void CCtrlDrawImage::select_in_rect(CCanvasView* view, CRect rect) {
    const std::vector<CDrawBase*> pictures = factory.copy_kind_list(get_document(view), kind_code);
    const bool done = editing::is_click(rect) && CGlobal::guard_or(0x208, false, [&] {
                          const CPoint pt = rect.TopLeft();
                          for (CDrawBase* o : pictures) {
                              CImage* p = checked<CImage>(o, 0xE4000167u);
                              if (p->deleted) continue;
                              CRect bounds;
                              object_bounds_query(&bounds, p, zoom);
                              if (!bounds.PtInRect(pt)) continue;
                              std::unique_ptr<platform::CRgn> region = p->create_region(zoom);
                              if (!region || !region->PtInRegion(pt) || p->selected) continue;
                              set_object_selected(p, 1);
                              return true;
                          }
                          return false;
                      });
    if (done) return;
    const CRect band = editing::normalized(rect);
    for (CDrawBase* o : pictures) {
        if (!o || o->deleted) continue;
        CRect bounds;
        object_bounds_query(&bounds, o, zoom);
        if (editing::strictly_inside(band, bounds)) set_object_selected(o, 1);
    }
}

int CCtrlDrawImage::find_object_at(CPoint point, CDrawBase** out) {
    return CGlobal::guard_or(0x207, 0, [&] {
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000166u);
            CRect bounds;
            object_bounds_query(&bounds, p, zoom);
            if (!bounds.PtInRect(point)) continue;
            std::unique_ptr<platform::CRgn> region = p->create_region(zoom);
            if (!region || !region->PtInRegion(point)) continue;
            *out = p;
            return 1;
        }
        return 0;
    });
}

int CCtrlDrawImage::get_selection_rect(CRect* out, double z) {
    if (!has_selection()) return 0;
    CGlobal::guard(0x209, [&] {
        CRect all;
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000168u);
            CRect r;
            object_bounds_query(&r, p, z);
            r.InflateRect(p->device_pen_width, p->device_pen_width);
            all.UnionRect(all, r);
            *out = all;
        }
    });
    return 1;
}

int CCtrlDrawImage::align_selection(CDrawBase* reference, int align_kind, double z) {
    int moved = 0;
    CGlobal::guard(0x20F, [&] {
        for (CDrawBase* o : selection) {
            CImage* p = checked<CImage>(o, 0xE4000170u);
            int dx = 0, dy = 0;
            if (!calc_align_offset(p, reference, z, align_kind, &dx, &dy)) continue;
            CPoint C[4];
            read_corners(*p, z, C);
            for (CPoint& c : C) c += CPoint(dx, dy);
            p->set_corners(C);
            p->reference_scale = z;
            moved = 1;
        }
    });
    return moved;
}

// ---- Copies, drops -------------------------------------------------------------------------------

void CCtrlDrawImage::copy_into_document(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc,
                                        bool duplicate) {
    CGlobal::guard(duplicate ? 0x20D : 0x20C, [&] {
        if (duplicate) clear_selection();
        CZelmarkDoc* doc = get_document(view);
        for (const auto& source : duplicate ? drag_snapshot : clipboard) {
            checked<CImage>(source.get(), duplicate ? 0xE400016Du : 0xE400016Bu);
            CImage* p = checked<CImage>(doc ? doc->add_object(CDrawBase::kImage) : nullptr,
                                        duplicate ? 0xE400016Eu : 0xE400016Cu);
            p->copy_from(source.get());
            p->load_picture();
            CPoint C[4];
            read_corners(*p, z, C);
            for (CPoint& c : C) c += CPoint(dx, dy);
            p->set_corners(C);
            p->reference_scale = z;
            p->id = get_next_id(view);
            p->name = make_name("Picture", p->id);
            current_object = p;
            record_created_object(step);
            if (duplicate) {
                p->selected = 1;
                selection.push_back(p);
            } else {
                p->selected = 0;
                p->draw_at(dc, z);
            }
        }
    });
}

void CCtrlDrawImage::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, false);
}

void CCtrlDrawImage::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, true);
}

void CCtrlDrawImage::preview_drop(CDC* dc, CCanvasView*, CPoint point) {
    CGlobal::guard(0x86, [&] {
        std::unique_ptr<CImage> p = platform::allocate<CImage>(0xE80002BEu);
        place_default(*p, point);
        p->encode_picture();
        p->draw_at(dc, zoom);
    });
}

void CCtrlDrawImage::insert_at_point(CCanvasView* view, CPoint point) {
    CGlobal::guard(0x20E, [&] {
        CZelmarkDoc* doc = get_document(view);
        CImage* p = checked<CImage>(doc ? doc->add_object(CDrawBase::kImage) : nullptr, 0xE400016Fu);
        place_default(*p, point);
        p->encode_picture();
        p->id = get_next_id(view);
        p->name = make_name("Picture", p->id);
        current_object = p;
        if (doc->undo_manager) record_created_object(doc->undo_manager->record());
    });
}

// ---- Position page -------------------------------------------------------------------------------

int CCtrlDrawImage::calc_center(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x20A, 1, [&] {
        CImage* p = checked<CImage>(object, 0xE4000169u);
        p->second_reference_point = CPoint(units::trunc((p->middle_point.x - margin.x) / zoom),
                                           units::trunc((p->middle_point.y - margin.y) / zoom));
        return 0;
    });
}

void CCtrlDrawImage::set_center(CDrawBase* object, CPoint margin, CPoint position) {
    CGlobal::guard(0x20B, [&] {
        CImage* p = checked<CImage>(object, 0xE400016Au);
        p->middle_point =
            CPoint(units::trunc(margin.x + position.x * zoom), units::trunc(margin.y + position.y * zoom));
    });
}

void CCtrlDrawImage::track_rotation(CDrawBase* object, double height, double width, double angle) {
    auto* p = static_cast<CImage*>(object);
    if (!p) return;
    CPoint ring[4];
    editing::frame_from_centre(ring, p->middle_point.x, p->middle_point.y, height, width, angle,
                               p->reference_scale / zoom);
    p->set_corners(ring);
}

double CCtrlDrawImage::get_angle(CDrawBase* object) {
    auto* p = static_cast<CImage*>(object);
    return p ? editing::frame_page_angle(p->corners[0], p->corners[1], p->angle) : 0.0;
}

// ---- Preview and print ---------------------------------------------------------------------------

int CCtrlDrawImage::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    CGlobal::guard(0x210,
                   [&] { checked<CImage>(object, 0xE4000171u)->draw_print(dc, scale, CRect(origin, origin), dpi); });
    return 0;
}

int CCtrlDrawImage::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                      zelfeed::CAllDataBase_SQLite*, CDC*) {
    CGlobal::guard(0x211, [&] {
        CImage* p = checked<CImage>(object, 0xE4000172u);
        if (p->printable) p->draw_print(dc, scale, CRect(origin, origin), dpi);
    });
    return 0;
}

} // namespace zelmark
