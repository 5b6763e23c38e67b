/*
 * Gives picture objects their image and keeps corners, display size and processed image in step
 * while they are edited. A new picture comes from a single press, a drop or an insertion, each of
 * which starts from the default picture of the resources. Moves, turns, resizes and copies run
 * through the shared loops of the editing namespace. After a change of angle or display size
 * apply_effects has to run again before the picture is drawn, so the order of the steps matters.
 * Corners count only together with reference_scale, the zoom they were stored at.
 */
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
#include "zelmark/editing/ControllerLoops.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/editing/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

using ImageCorners = editing::CornersFrame<CImage>;

// The corners are already in ring order.
struct ImageRing : ImageCorners {
    // The qualified name calls the base version even where CImage has a get_angle of its own.
    static double angle(CImage& p) { return p.CDrawBase::get_angle(); }
    static bool keeps_proportions(const CImage& p) { return p.keep_proportion != 0; }
};

// Length rounded to the nearest whole unit: (0,0) to (3,5) gives 5.83, plus 0.5 is 6.33, cut to 6.
// The coordinates become doubles before the subtraction, so large squares cannot overflow an
// integer.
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
        // A null bitmap, or one without an image, leads to an empty picture instead of a stop, and
        // the steps below still run on it.
        const QImage image = bitmap && bitmap->image() ? *bitmap->image() : QImage();
        picture->set_source_picture(
            platform::allocate<platform::CxImage>(0xE80002BBu, image, platform::CXIMAGE_FORMAT_PNG));
        picture->apply_effects();
        // source_size becomes the display size only after the first run of the effects. They run
        // again because the processed image has to match the new display_size, as in
        // resize_selection.
        picture->display_size = picture->source_size;
        picture->apply_effects();
    });
}

// Returns 1 when the file was read into the object and 0 otherwise, including failures caught by
// the guard. The object must really be a CImage, as the cast does not check.
int CCtrlDrawImage::load_image_file(CDrawBase* object, const std::string& path) {
    return CGlobal::guard_or(0x84, 0, [&] {
        // Takes the last three characters as the type name, so photo.PNG becomes png after the
        // loop below; a path of three characters or fewer is taken whole.
        std::string extension = path.size() > 3 ? path.substr(path.size() - 3) : path;
        if (extension.empty() || !object) return 0;
        // tolower is undefined for negative values other than EOF, hence the step through unsigned
        // char for letters outside ASCII.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::uint32_t type = platform::CxImage::GetTypeIdFromName(extension);
        std::unique_ptr<platform::CxImage> image = platform::allocate<platform::CxImage>(0xE80002BCu, path, type);
        // Tested before the object is touched, so an unreadable file leaves the old path and
        // picture in place.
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

// place_corners receives only the point, so the scale and the picture must already be in the
// object when it is called.
void CCtrlDrawImage::place_default(CImage& picture, CPoint point) {
    platform::CBitmap bitmap;
    load_default_bitmap(&bitmap);
    picture.reference_scale = zoom;
    set_picture_from_bitmap(&picture, &bitmap);
    picture.place_corners(point.x, point.y);
}

// One press makes the whole picture; there is no band to drag. The press is ignored while
// drag_step is nonzero or when no object can be added, and current_object then stays unchanged.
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
    picture->draw_at(CDrawContext::at(dc, zoom, &view_services()));
}

// ---- Move, resize, rotate ------------------------------------------------------------------------

void CCtrlDrawImage::move_selection(CDC* dc, int dx, int dy, double z, int final_flag, int draw_flag, CRect clip) {
    editing::move_frames<CImage, ImageCorners>(*this, 0x203, 0xE4000162u, dc, dx, dy, z, final_flag, draw_flag, clip);
}

void CCtrlDrawImage::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int draw_flag,
                                      CRect clip) {
    editing::rotate_frames<CImage, ImageCorners>(*this, 0x206, 0xE4000165u, dc, angle, centre, z, final_flag, draw_flag,
                                                 clip, [](CImage& p) {
                                                     p.update_angle();
                                                     // The effects come after the angle, so that they
                                                     // work from the new angle and not from the previous
                                                     // one.
                                                     p.apply_effects();
                                                 });
}

void CCtrlDrawImage::grab_handle(CPoint point, double z) {
    editing::grab_frame_handle<CImage>(*this, 0x205, 0xE4000164u, point, z, handle_index, false);
}

void CCtrlDrawImage::resize_selection(CDC* dc, CPoint point, double z, int draw_flag, CRect clip, CPoint) {
    const auto finish = [&](CImage& p, CPoint(&P)[4], const CPoint(&O)[4]) {
        // As for ellipses, a negative product means that a side has turned round, but here the
        // resize is refused instead of the corners being swapped. With a top side of (100,0)
        // before and (-20,0) after, uu is -2000.
        const long long uu = editing::dot(O[1] - O[0], P[1] - P[0]);
        const long long vv = editing::dot(O[3] - O[0], P[3] - P[0]);
        const int w = edge(P[0], P[1]), h = edge(P[0], P[3]);
        if (uu < 0 || vv < 0 || w < kMinimumEdge || h < kMinimumEdge) {
            // A picture is never turned over nor made smaller than the minimum: it keeps its frame.
            p.set_corners(O);
            // Computed again from the old ring because an earlier tracking step may have left
            // display_size at another size; the effects then have to be redone for it.
            p.display_size = CPoint(edge(O[0], O[1]), edge(O[0], O[3]));
            p.apply_effects();
            p.reference_scale = z;
            p.draw(CDrawContext::view(dc, z, clip, view_services()));
            return;
        }
        p.set_corners(P);
        p.display_size = CPoint(w, h);
        p.apply_effects();
        p.reference_scale = z;
        // While tracking, only the corners go back to O. display_size and the processed image stay
        // at the size just drawn, and the next pass through this function sets both anew.
        if (draw_flag) {
            p.draw(CDrawContext::view(dc, z, clip, view_services()));
            p.set_corners(O);
        }
    };
    editing::resize_grabbed_frame<CImage, ImageRing>(*this, 0x204, 0xE4000163u, handle_index, point, z, finish);
}

// ---- Selection -----------------------------------------------------------------------------------

int CCtrlDrawImage::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    object->get_bounds(out, z, 0);
    return 0;
}

void CCtrlDrawImage::select_in_rect(CCanvasView* view, CRect rect) {
    const std::vector<CDrawBase*> pictures = copy_kind_list(get_document(view), kind_code);
    // A click that finds nothing goes on to enclosure, and so does a failed class check, as the
    // guard then yields false.
    const bool done = editing::is_click(rect) && CGlobal::guard_or(0x208, false, [&] {
                          return editing::select_clicked(*this, pictures, rect.TopLeft(), [](CDrawBase* o) {
                                     return checked<CImage>(o, 0xE4000167u);
                                 }) != nullptr;
                      });
    if (done) return;
    editing::select_enclosed(*this, pictures, rect, [](CDrawBase* o) { return o; });
}

int CCtrlDrawImage::find_object_at(CPoint point, CDrawBase** out) {
    return editing::find_in_region<CImage>(*this, 0x207, 0xE4000166u, point, out);
}

int CCtrlDrawImage::get_selection_rect(CRect* out, double z) {
    return editing::selection_bounds(*this, 0x209, CImage::GetThisClass(), 0xE4000168u, out, z,
                                     [&](CRect* r, CDrawBase* o, double zz) { object_bounds_query(r, o, zz); });
}

int CCtrlDrawImage::align_selection(CDrawBase* reference, int align_kind, double z) {
    int moved = 0;
    editing::align_frames<CImage, ImageCorners>(*this, 0x20F, 0xE4000170u, reference, align_kind, z, moved);
    return moved;
}

// ---- Copies, drops -------------------------------------------------------------------------------

void CCtrlDrawImage::copy_into_document(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc,
                                        bool duplicate) {
    static const editing::CopyCodes k{.cls = CImage::GetThisClass(),
                                      .word = "Picture",
                                      .kind = CDrawBase::kImage,
                                      .symbology = CZelmarkDoc::kPrototypeSymbology,
                                      .paste_location = 0x20C,
                                      .paste_source = 0xE400016Bu,
                                      .paste_new = 0xE400016Cu,
                                      .duplicate_location = 0x20D,
                                      .duplicate_source = 0xE400016Du,
                                      .duplicate_new = 0xE400016Eu};
    // The first callback makes a copied picture load its image; the ellipse controller passes an
    // empty one there.
    editing::copy_frames_into_document<CImage, ImageCorners>(
        *this, k, step, dx, dy, z, view, dc, duplicate, [](CImage& p, const CDrawBase&) { p.load_picture(); },
        [](CImage&) {});
}

void CCtrlDrawImage::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, false);
}

void CCtrlDrawImage::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, true);
}

void CCtrlDrawImage::preview_drop(CDC* dc, CCanvasView*, CPoint point) {
    CGlobal::guard(0x86, [&] {
        // Takes the same steps as a real insertion but on a temporary object, which gets no id,
        // name or undo record and is freed at the end of the block.
        std::unique_ptr<CImage> p = platform::allocate<CImage>(0xE80002BEu);
        place_default(*p, point);
        p->encode_picture();
        p->draw_at(CDrawContext::at(dc, zoom, &view_services()));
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
        // Unlike on_create_button_down, this path records the undo step itself, once the picture
        // is complete and current.
        if (doc->undo_manager) record_created_object(doc->undo_manager->record());
    });
}

// ---- Position page -------------------------------------------------------------------------------

int CCtrlDrawImage::calc_center(CDrawBase* object, CPoint margin) {
    return editing::centre_to_label(*this, 0x20A, CImage::GetThisClass(), 0xE4000169u, object, margin);
}

void CCtrlDrawImage::set_center(CDrawBase* object, CPoint margin, CPoint position) {
    editing::centre_from_label(*this, 0x20B, CImage::GetThisClass(), 0xE400016Au, object, margin, position);
}

void CCtrlDrawImage::track_rotation(CDrawBase* object, double height, double width, double angle) {
    auto* p = static_cast<CImage*>(object);
    if (!p) return;
    CPoint ring[4];
    // The new ring is built round the present centre and in the object's own scale: the factor is
    // 2 for a picture stored at zoom 2 while the controller is at 1. So reference_scale stays as
    // it is.
    editing::frame_from_centre(ring, p->middle_point().x, p->middle_point().y, height, width, angle,
                               p->reference_scale / zoom);
    p->set_corners(ring);
}

double CCtrlDrawImage::get_angle(CDrawBase* object) {
    auto* p = static_cast<CImage*>(object);
    // Null gives 0.0; otherwise the object has to be a CImage, since nothing checks the cast.
    return p ? editing::frame_page_angle(p->corners[0], p->corners[1], p->angle) : 0.0;
}

// ---- Preview and print ---------------------------------------------------------------------------

int CCtrlDrawImage::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    editing::draw_on_device<CImage>(0x210, CImage::GetThisClass(), 0xE4000171u, dc, object, origin, scale, dpi, false);
    return 0;
}

int CCtrlDrawImage::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                      const CLabelContext* label, CDC*) {
    // The true flag and the label context set this call apart from the preview, which passes false
    // and no context.
    editing::draw_on_device<CImage>(0x211, CImage::GetThisClass(), 0xE4000172u, dc, object, origin, scale, dpi, true,
                                    label);
    return 0;
}

} // namespace zelmark
