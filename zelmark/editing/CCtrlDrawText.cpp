/*
 * Creates, resizes, edits and restyles text objects, keeping each text's font, measured extent and
 * four-corner frame in step. Font heights and corners are stored in view units of one zoom, which
 * reference_scale records, so they only make sense read together with it. Moving, turning,
 * aligning, copying and hit testing go through shared templates, while creation, resizing, drops
 * and face or size changes measure the text with a GDI font here. A grab has to come before a
 * resize or an edit session, because these work on grabbed_object. The toolbar setters walk the
 * whole selection instead and mark the document modified.
 */
#include "zelmark/editing/CCtrlDrawText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CTextEdit.h"
#include "zelmark/editing/ControllerLoops.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;
using platform::CSize;
using platform::LOGFONT;

namespace {

// View units to points (72 / 254).
constexpr double kPointsPerUnit = 0.2834645669291339;

using TextCorners = editing::CornersFrame<CText>;

int rounded_edge(CPoint a, CPoint b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return units::trunc(std::sqrt(dx * dx + dy * dy) + 0.5);
}

// A font as the text controller creates it: weight, styles and character set 0, TrueType
// precision, character clipping, proof quality.
bool create_plain_font(platform::CFont& f, int height, int width, const char* face) {
    // Escapement and orientation are 0, so a text is measured level whatever its own angle.
    // Callers pass a negative height, which GDI reads as character height rather than cell height,
    // and a width of 0 leaves the face at its natural proportions.
    return f.CreateFont(height, width, 0, 0, 0, 0, 0, 0, 0, platform::OUT_TT_PRECIS, platform::CLIP_CHARACTER_PRECIS,
                        platform::PROOF_QUALITY, 0, face);
}

// Puts the previous font back before returning, because callers destroy their font soon afterwards
// and GDI must not lose an object that is still selected into a device context.
CSize measure(CDC* dc, platform::CFont& f, const std::string& text) {
    platform::CFont* old = dc->SelectObject(&f);
    const CSize e = dc->GetTextExtent(text);
    dc->SelectObject(old);
    return e;
}

// The frame of an extent centred on a point.
void centre_frame(CText& t, CPoint p, CSize e) {
    // Integer halves keep the frame symmetric about the point, at the cost of one unit for an odd
    // extent: a width of 101 gives 50 on each side, a frame 100 wide.
    const int hw = e.cx / 2, hh = e.cy / 2;
    t.corners[0] = CPoint(p.x - hw, p.y - hh);
    t.corners[1] = CPoint(p.x + hw, p.y - hh);
    t.corners[2] = CPoint(p.x + hw, p.y + hh);
    t.corners[3] = CPoint(p.x - hw, p.y + hh);
}

void mark_modified(CZelmarkDoc* doc) {
    if (doc) doc->SetModifiedFlag(true);
}

// The average character width of `font`'s face at `height`, at its own widths.
int average_char_width(CDC* dc, const LOGFONT& font, int height) {
    // Works on a copy so the caller's font keeps its width. An lfWidth of 0 makes GDI pick the
    // natural width for the height, which is what the scaling in resize_selection compares
    // against.
    LOGFONT natural = font;
    natural.lfHeight = height;
    natural.lfWidth = 0;
    platform::CFont f;
    f.CreateFontIndirect(&natural);
    platform::TEXTMETRIC tm;
    platform::CFont* old = dc->SelectObject(&f);
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    return tm.tmAveCharWidth;
}

} // namespace

CCtrlDrawText::CCtrlDrawText() {
    kind_code = CDrawBase::kText;
    handle_index = 0;
}

// The QPointer becomes null when its widget is destroyed, whether here, in end_edit or by the
// parent window, so a second delete acts on null and does nothing.
CCtrlDrawText::~CCtrlDrawText() { delete edit_window.data(); }

void CCtrlDrawText::release_objects() {
    // The text being edited goes: its editor closes without writing back.
    delete edit_window.data();
    CCtrlDrawBase::release_objects();
}

double CCtrlDrawText::project_on_axis(CPoint p, CPoint q, double t) { return editing::project_on_axis(p, q, t); }

// Truncates twice, first to whole units at zoom 1 and then after scaling, so sizes agree only if
// computed here. For 12 points, 42.33 becomes 42, and at zoom 4 the result is 168, where a single
// truncation would give 169.
int CCtrlDrawText::view_height(int points, double z) {
    return units::trunc(units::trunc(units::points_to_tenths(points)) * z);
}

// ---- Creation ------------------------------------------------------------------------------------

void CCtrlDrawText::on_create_button_down(CDC* dc, CCanvasView* view, CPoint point) {
    CGlobal::guard(0x231, [&] {
        CZelmarkDoc* doc = get_document(view);
        CText* t = checked<CText>(doc ? doc->add_object(kind_code, 0) : nullptr, 0xE4000199u);
        current_object = t;
        t->copy_from(doc->prototype_text.get());
        t->take_device_fonts(doc->font_list);
        platform::CFont f;
        create_plain_font(f, -view_height(t->font_info.size, zoom), 0, t->font.lfFaceName);
        // Reads the created font's description back so that the text stores the height, weight and
        // styles it was measured with. This replaces the font description the text had before,
        // leaving only the face and the point size from it in use.
        LOGFONT lf;
        f.GetLogFont(&lf);
        const std::string sample = zelfeed::CLanguage::TranslateTab_s("Sample text");
        centre_frame(*t, point, measure(dc, f, sample));
        t->font = lf;
        t->text = sample;
        // The corners and font height above were computed at the controller's zoom, so that zoom
        // has to be stored with them.
        t->reference_scale = zoom;
        t->draw_at(CDrawContext::at(dc, zoom, &view_services()));
        t->id = get_next_id(view);
        t->name = make_name("Text", t->id);
        t->draw_at(CDrawContext::at(dc, zoom, &view_services()));
        // Comes after naming, since the tree entry is found again by this name when select_in_rect
        // handles a click.
        data_trees(doc).add_item(5, t->name);
    });
}

// ---- Move, rotate, resize ------------------------------------------------------------------------

void CCtrlDrawText::move_selection(CDC* dc, int dx, int dy, double z, int final_flag, int draw_flag, CRect clip) {
    editing::move_frames<CText, TextCorners>(*this, 0x237, 0xE40001A0u, dc, dx, dy, z, final_flag, draw_flag, clip);
}

void CCtrlDrawText::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int draw_flag,
                                     CRect clip) {
    editing::rotate_frames<CText, TextCorners>(*this, 0x232, 0xE400019Au, dc, angle, centre, z, final_flag, draw_flag,
                                               clip, [](CText& t) { t.update_angle(); });
}

// Must run before resize_selection, which returns at once without a grabbed object and reads
// handle_index to tell which corner or edge is being dragged.
void CCtrlDrawText::grab_handle(CPoint point, double z) {
    editing::grab_frame_handle<CText>(*this, 0x23B, 0xE40001A4u, point, z, handle_index, true);
}

// Works in stages: drag the ring of corners, derive a new point size from its height, fit the
// character width, then store font and frame together. An edge drag keeps the dragged frame and
// fits the text into it, while a corner drag fits the frame to the text. Degenerate drags leave
// through put_back, which draws whatever draw_flag says.
void CCtrlDrawText::resize_selection(CDC* dc, CPoint M, double z, int draw_flag, CRect clip, CPoint) {
    if (!grabbed_object) return;
    CGlobal::guard(0x238, [&] {
        CText* t = checked<CText>(grabbed_object, 0xE40001A1u);
        const int h = handle_index;
        // Handles are numbered round the frame with corners even and edges odd, so handle 4 is
        // corner 4 / 2 = 2 and handle 3 is an edge.
        const bool corner = h % 2 == 0;
        t->measure_extent(dc, z);
        const CSize E = t->extent();
        const LOGFONT L = t->font;
        const double S0 = t->width_scale;
        // A size of 0 would stay 0 under any scaling, so it counts as 1.
        const int s0 = t->font_info.size > 0 ? t->font_info.size : 1;
        const int f0 = t->font_info.char_width;
        // P is moved by the drag, while O keeps the frame as it was for put_back, the reversal
        // test and the restore after a preview.
        CPoint P[4], O[4];
        TextCorners::read(*t, z, P);
        std::copy(std::begin(P), std::end(P), O);
        const double a = t->angle;
        editing::show_grabbed(*this, *t);

        // The text as it was, shown in its old frame.
        auto put_back = [&] {
            t->font_info.size = s0;
            t->font_info.char_width = f0;
            t->font = L;
            t->set_corners(O);
            t->measure_extent(dc, z);
            t->reference_scale = z;
            t->draw(CDrawContext::view(dc, z, clip, view_services()));
        };
        // Without a measured text there is nothing to scale the font by.
        if (E.cx <= 0 || E.cy <= 0) return put_back();
        editing::drag_frame_ring(P, O, h, a, M, false);
        // A negative dot product means that a side now points the other way, that is, the handle
        // was pulled past the opposite side. A top edge going from (100,0) to (-20,0) gives -2000
        // and is refused, so the frame never turns inside out.
        if (editing::dot(O[1] - O[0], P[1] - P[0]) < 0 || editing::dot(O[3] - O[0], P[3] - P[0]) < 0) return put_back();
        const int H = rounded_edge(P[0], P[3]);
        // A corner drag takes its width from the fitted text later, so W stays 0 and the minimum
        // of 20 by 10 applies to edge drags only.
        const int W = corner ? 0 : rounded_edge(P[0], P[1]);
        if (!corner && (W < 20 || H < 10)) return put_back();

        // Scales the size by the ratio of the dragged height to the measured one, rounded: 12
        // points with a text 40 high dragged to 60 gives 18.
        int s = units::trunc(s0 * static_cast<double>(H) / E.cy + 0.5);
        // A change of a single point is ignored, so from 12 points the drag has to reach 10 or 14
        // before the size moves.
        if (std::abs(s - s0) < 2) s = s0;
        // A text at its face's own widths scales from the face's average character width.
        int f_base = f0;
        if (t->font_width(1) == 0) {
            // Converts the measured average width from view units at reference_scale to points: 42
            // units at scale 1 are 11.9 points, rounded to 12.
            f_base = units::trunc(average_char_width(dc, L, -view_height(s0, t->reference_scale)) * kPointsPerUnit /
                                      t->reference_scale +
                                  0.5);
        }
        // On a corner drag W is 0, so this gives 0, which is raised to 1 below and then replaced
        // inside the fitting loop by a width taken from the face.
        int f = units::trunc(f_base * static_cast<double>(W) / E.cx + 0.5);
        if (corner) {
            // Both arms of the conditional in the loop header must be const vectors of the same
            // type to bind by reference. A temporary in its place would need a copy, which a
            // vector of unique_ptr does not allow.
            static const std::vector<std::unique_ptr<CFontPropertyData>> no_fonts;
            const CZelmarkDoc* doc = document();
            const std::string face = L.lfFaceName;
            for (const auto& entry : doc ? doc->font_list : no_fonts) {
                if (!entry || entry->name != face) continue;
                if (entry->device && !entry->sizes.empty()) {
                    const std::vector<int>& sizes = entry->sizes;
                    // Rounds down to a listed size, relying on ascending order, and clamps at both
                    // ends. With 6, 8, 10 and 14 listed, 12 becomes 10, 3 becomes 6 and 20 becomes
                    // 14.
                    int remembered = sizes.front(), snapped = sizes.back();
                    for (int current : sizes) {
                        if (s < sizes.front()) {
                            snapped = sizes.front();
                            break;
                        }
                        if (s >= remembered && s < current) {
                            snapped = remembered;
                            break;
                        }
                        remembered = current;
                    }
                    s = snapped;
                } else if (!entry->device && s == 0) {
                    // Shrinking can round the size down to 0, and a font height of 0 would make
                    // GDI choose a default height instead of a tiny one.
                    s = 1;
                }
                break;
            }
        }
        // A width of 0 would ask GDI for the natural width rather than for the narrowest text.
        if (f == 0) f = 1;

        const double r = t->reference_scale;
        const std::string text = t->display_text();
        CSize fitted;
        // An edge drag repeats this with the character width one point smaller each time until the
        // text fits W or the width reaches 1, leaving the size s alone. If 12 and 11 are too wide
        // and 10 fits, it stops at 10. A corner drag passes through once.
        for (;;) {
            const int height = -view_height(s, r);
            const int R = view_height(f, r);
            platform::CFont A;
            create_plain_font(A, height, R, L.lfFaceName);
            const CSize extent_a = measure(dc, A, text);
            const int Q = average_char_width(dc, L, height);
            // The width as a percentage of the face's natural width: 30 units against a natural 40
            // gives 75. The test keeps an unmeasurable face from dividing by zero.
            if (Q > 0) t->width_scale = R / static_cast<double>(Q) * static_cast<double>(100.0f);
            if (corner) {
                f = units::trunc(Q * kPointsPerUnit / r);
                CDC memory;
                // A fresh memory context uses the default one-to-one mapping, so the fitted extent
                // does not depend on the mapping mode set on dc.
                memory.CreateCompatibleDC(nullptr);
                platform::CFont C;
                if (!t->font_info.device_font) {
                    // Other than for device fonts, a corner drag keeps the text's proportions. The
                    // old width scale is applied to the new natural width, so 40 units at 75
                    // percent give 30, and the scale set just above is put back.
                    const int width = units::trunc(Q * S0 / 100.0);
                    t->width_scale = S0;
                    create_plain_font(C, height, width, L.lfFaceName);
                    f = units::trunc(width * kPointsPerUnit / r);
                } else {
                    // A device font is laid out at its natural width, so its scale is fixed at
                    // 100.
                    LOGFONT lc = L;
                    lc.lfHeight = height;
                    lc.lfWidth = Q;
                    C.CreateFontIndirect(&lc);
                    t->width_scale = 100.0;
                }
                fitted = measure(&memory, C, text);
            }
            if (!corner && extent_a.cx > W) {
                f -= 1;
                if (f <= 1) {
                    f = 1;
                    break;
                }
                continue;
            }
            break;
        }

        // Starts from the old font so that weight, styles and character set survive, and only the
        // height and width change.
        LOGFONT final_font = L;
        final_font.lfHeight = -view_height(s, r);
        final_font.lfWidth = view_height(f, r);
        if (corner) {
            double g = get_angle(t);
            // A cosine within 0.01 of 1 counts as level, which covers angles up to about 8 degrees
            // either way. The frame is then laid exactly horizontal.
            if (std::fabs(std::cos(g) - 1.0) < 0.01) g = 0.0;
            // u is the unit vector along the text and v the one down its side, with y growing
            // downwards. At 0 they are (1,0) and (0,1), and at a quarter turn u is (0,-1), so the
            // text runs upwards.
            const double ux = std::cos(g), uy = -std::sin(g), vx = std::sin(g), vy = std::cos(g);
            const double Wf = fitted.cx, Hf = fitted.cy;
            auto at = [](CPoint p, double dx, double dy) {
                return CPoint(units::trunc(p.x + dx), units::trunc(p.y + dy));
            };
            const int i = h / 2;
            // The corner diagonally opposite the dragged one is the fixed point, and the other
            // three are built from it. Dragging corner 0 with Qc at (500,300) and a level text of
            // 200 by 50 puts corner 3 at (300,300), corner 1 at (500,250) and corner 0 at
            // (300,250).
            const CPoint Qc = P[(i + 2) % 4];
            switch (i) {
            case 0:
                P[3] = at(Qc, -Wf * ux, -Wf * uy);
                P[1] = at(Qc, -Hf * vx, -Hf * vy);
                P[0] = at(P[1], -Wf * ux, -Wf * uy);
                break;
            case 1:
                P[0] = at(Qc, -Hf * vx, -Hf * vy);
                P[2] = at(Qc, Wf * ux, Wf * uy);
                P[1] = at(P[0], Wf * ux, Wf * uy);
                break;
            case 2:
                P[1] = at(Qc, Wf * ux, Wf * uy);
                P[3] = at(Qc, Hf * vx, Hf * vy);
                P[2] = at(P[3], Wf * ux, Wf * uy);
                break;
            default:
                P[2] = at(Qc, Hf * vx, Hf * vy);
                P[0] = at(Qc, -Wf * ux, -Wf * uy);
                P[3] = at(P[2], -Wf * ux, -Wf * uy);
                break;
            }
        }
        t->font_info.size = s;
        t->font_info.char_width = f;
        t->font = final_font;
        t->set_corners(P);
        t->measure_extent(dc, z);
        t->reference_scale = z;
        // With draw_flag 0 the result stays in the text for either kind of drag. With it set, a
        // corner drag also keeps its result, so the next mouse move scales from the resized text,
        // while an edge drag starts again from the old size and frame.
        if (draw_flag) {
            t->draw(CDrawContext::view(dc, z, clip, view_services()));
            if (!corner) {
                // An edge drag is only shown while the mouse moves.
                t->font_info.size = s0;
                t->font_info.char_width = f0;
                t->font = L;
                t->set_corners(O);
                t->measure_extent(dc, z);
            }
        }
    });
}

// ---- Selection -----------------------------------------------------------------------------------

int CCtrlDrawText::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    object->get_bounds(out, z, 0);
    return 0;
}

void CCtrlDrawText::select_in_rect(CCanvasView* view, CRect rect) {
    const auto take = [](CDrawBase* o) { return checked<CText>(o, 0xE400019Bu); };
    CGlobal::guard(0x233, [&] {
        const std::vector<CDrawBase*> texts = copy_kind_list(get_document(view), kind_code);
        // A rectangle that amounts to a click picks at its top-left corner and may move the tree
        // selection. A real rubber band goes on to select_enclosed and leaves the tree alone here.
        if (editing::is_click(rect)) {
            if (CDrawBase* t = editing::select_clicked(*this, texts, rect.TopLeft(), take))
                data_trees(get_document(view)).select_item(5, t->name);
            return;
        }
        editing::select_enclosed(*this, texts, rect, take);
    });
}

int CCtrlDrawText::find_object_at(CPoint point, CDrawBase** out) {
    return editing::find_in_region<CText>(*this, 0x235, 0xE400019Eu, point, out);
}

int CCtrlDrawText::get_selection_rect(CRect* out, double z) {
    // Bounds are asked through the virtual object_bounds_query, so a derived controller that
    // overrides it also changes the selection rectangle.
    return editing::selection_bounds(*this, 0x234, CText::GetThisClass(), 0xE400019Du, out, z,
                                     [&](CRect* r, CDrawBase* o, double zz) { object_bounds_query(r, o, zz); });
}

int CCtrlDrawText::align_selection(CDrawBase* reference, int align_kind, double z) {
    int moved = 0;
    // The condition is fully evaluated before either arm, so moved is read after align_frames has
    // run. If that reports false, the answer is 1 whatever moved holds.
    return editing::align_frames<CText, TextCorners>(*this, 0x243, 0xE40001AEu, reference, align_kind, z, moved) ? moved
                                                                                                                 : 1;
}

// ---- Copies, drops -------------------------------------------------------------------------------

void CCtrlDrawText::copy_into_document(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc,
                                       bool duplicate) {
    const editing::CopyCodes k{.cls = CText::GetThisClass(),
                               .word = "Text",
                               .kind = kind_code,
                               .symbology = 0,
                               .paste_location = 0x23C,
                               .paste_source = 0xE40001A5u,
                               .paste_new = 0xE40001A6u,
                               .duplicate_location = 0x23D,
                               .duplicate_source = 0xE40001A7u,
                               .duplicate_new = 0xE40001A8u};
    // Pasting and duplicating share this path and differ in the flag and the error codes. The
    // callbacks add what is particular to texts: the text string taken from the source, and the
    // copy's entry in the data tree.
    editing::copy_frames_into_document<CText, TextCorners>(
        *this, k, step, dx, dy, z, view, dc, duplicate,
        [](CText& t, const CDrawBase& source) { t.text = static_cast<const CText&>(source).text; },
        [view](CText& t) { data_trees(get_document(view)).add_item(5, t.name); });
}

void CCtrlDrawText::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, false);
}

void CCtrlDrawText::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, true);
}

void CCtrlDrawText::lay_dropped(CText& t, CDC* dc, CPoint point) {
    // The text is taken from its data sources before measuring, so the frame fits the content that
    // will be shown.
    t.text = t.data_sources.get_text();
    platform::CFont f;
    // Unlike on_create_button_down, this keeps the weight, italic, underline and strikeout already
    // in the text's font, so a dropped text looks like the prototype it was copied from.
    f.CreateFont(-view_height(t.font_info.size, zoom), t.font_width(view_height(t.font_info.char_width, zoom)), 0, 0,
                 t.font.lfWeight, t.font.lfItalic, t.font.lfUnderline, t.font.lfStrikeOut, 0, platform::OUT_TT_PRECIS,
                 platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY, 0, t.font.lfFaceName);
    centre_frame(t, point, measure(dc, f, t.text));
    LOGFONT lf;
    f.GetLogFont(&lf);
    t.font = lf;
    t.reference_scale = zoom;
}

void CCtrlDrawText::preview_drop(CDC* dc, CCanvasView* view, CPoint point) {
    CGlobal::guard(0x95, [&] {
        // The text belongs to this call alone and is destroyed at its end, so previewing adds
        // nothing to the document, the tree or the undo record.
        std::unique_ptr<CText> t = platform::allocate<CText>(0xE80002CDu);
        if (CZelmarkDoc* doc = get_document(view)) {
            t->copy_from(doc->prototype_text.get());
            t->take_device_fonts(doc->font_list);
        }
        lay_dropped(*t, dc, point);
        t->draw_at(CDrawContext::at(dc, zoom, &view_services()));
    });
}

void CCtrlDrawText::insert_at_point(CCanvasView* view, CPoint point) {
    CGlobal::guard(0x23E, [&] {
        CZelmarkDoc* doc = get_document(view);
        CText* t = checked<CText>(doc ? doc->add_object(kind_code, 0) : nullptr, 0xE40001A9u);
        t->copy_from(doc->prototype_text.get());
        t->take_device_fonts(doc->font_list);
        t->id = get_next_id(view);
        t->name = make_name("Text", t->id);
        std::unique_ptr<CDC> dc = view->get_client_dc();
        lay_dropped(*t, dc.get(), point);
        current_object = t;
        // The record call is not given the text, so current_object is set first. Recording is
        // skipped when the document has no undo manager.
        if (doc->undo_manager) record_created_object(doc->undo_manager->record());
        data_trees(doc).add_item(5, t->name);
    });
}

// ---- Position page -------------------------------------------------------------------------------

int CCtrlDrawText::calc_center(CDrawBase* object, CPoint origin) {
    return editing::centre_to_label(*this, 0x240, CText::GetThisClass(), 0xE40001ABu, object, origin);
}

void CCtrlDrawText::set_center(CDrawBase* object, CPoint origin, CPoint position) {
    editing::centre_from_label(*this, 0x241, CText::GetThisClass(), 0xE40001ACu, object, origin, position);
}

void CCtrlDrawText::track_rotation(CDrawBase* object, double height, double width, double angle) {
    CGlobal::guard(0x242, [&] {
        CText* t = checked<CText>(object, 0xE40001ADu);
        CPoint ring[4];
        // The ratio relates the controller's zoom to the scale the corners are stored at: for
        // corners kept at 1.0 and a zoom of 2.0 it is 0.5.
        editing::frame_from_centre(ring, t->middle_point().x, t->middle_point().y, height, width, angle,
                                   t->reference_scale / zoom);
        t->set_corners(ring);
        // The anchor is the middle of the top edge, the same point relayout and end_edit set
        // before laying corners, so it has to follow when the frame turns.
        t->anchor() = units::middle(ring[0], ring[1]);
    });
}

double CCtrlDrawText::get_angle(CDrawBase* object) {
    return CGlobal::guard_or(0x23F, 0.0, [&] {
        CText* t = checked<CText>(object, 0xE40001AAu);
        return editing::frame_page_angle(t->corners[0], t->corners[1], t->angle);
    });
}

// ---- Preview and print ---------------------------------------------------------------------------

int CCtrlDrawText::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    editing::draw_on_device<CText>(0x246, CText::GetThisClass(), 0xE40001B1u, dc, object, origin, scale, dpi, false);
    return 0;
}

int CCtrlDrawText::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                     const CLabelContext* label, CDC*) {
    editing::draw_on_device<CText>(0x247, CText::GetThisClass(), 0xE40001B2u, dc, object, origin, scale, dpi, true,
                                   label);
    return 0;
}

// ---- In-place editing ----------------------------------------------------------------------------

void CCtrlDrawText::begin_edit(CDC* dc, QWidget* parent, CPoint point) {
    // Typing in an editor that is still open is written back first, and this also frees
    // edit_window for the new one.
    if (edit_window) end_edit(dc);
    CGlobal::guard(0x94, [&] {
        edit_window = platform::on_bad_alloc(0xE80002CCu, [&] { return new CTextEdit(parent); });
        edit_window->setGeometry(0, 0, 200, 50);
        place_edit(dc, parent, point);
        CText* t = checked<CText>(grabbed_object, 0xE400019Fu);
        edit_window->show();
        edit_window->set_text(t->display_text());
    });
}

void CCtrlDrawText::place_edit(CDC* dc, QWidget* window, CPoint point) {
    if (!edit_window) return;
    CRect client = CTextEdit::client_rect(window);
    // The window's client corner is converted to logical units, the units of point, before
    // subtracting. With a converted left of -100 and x at 250, the editor goes to 350.
    dc->DPtoLP(&client);
    edit_window->move_to(point.x - client.left, point.y - client.top);
}

void CCtrlDrawText::end_edit(CDC* dc) {
    if (!edit_window) return;
    CGlobal::guard(0x239, [&] {
        // The typed text goes to whatever is grabbed at this moment, so the grab must not change
        // while the editor is open.
        CText* t = checked<CText>(grabbed_object, 0xE40001A2u);
        const std::string typed = edit_window->get_text();
        // Only a difference is written back. Opening and closing the editor untouched leaves the
        // stored text as it was, even where the displayed text is composed from something else.
        if (typed != t->display_text()) {
            t->text = typed;
            t->measure_extent(dc, zoom, typed);
            // Taken from the old corners, so it has to come before update_corners lays new ones.
            // The text then grows or shrinks about the middle of its top edge.
            t->anchor() = units::middle(t->scaled(t->corners[0], zoom), t->scaled(t->corners[1], zoom));
            t->update_corners(zoom);
        }
        edit_window->hide();
        delete edit_window.data();
    });
}

void CCtrlDrawText::refresh_edit() {
    if (edit_window) edit_window->update();
}

void CCtrlDrawText::find_handle_owner(CPoint point, double z) {
    CGlobal::guard(0x23A, [&] {
        for (CDrawBase* o : selection) {
            CText* t = checked<CText>(o, 0xE40001A3u);
            // A result of -1 means no handle under the point. The first hit in selection order
            // wins, and without one the previous grabbed object stays.
            if (t->hit_test_handle(point, z, nullptr, view_services()) == -1) continue;
            grabbed_object = t;
            return;
        }
    });
}

// ---- Text style ----------------------------------------------------------------------------------

int CCtrlDrawText::get_selection_style(int* weight, int* italic, int* underline, int* reverse, int* size,
                                       std::string* face) {
    int w = -1, i = -1, u = -1, r = -1, s = -1;
    std::string f;
    // Two flags are needed because a device-font text can come first: it supplies face and size,
    // while the styles wait for the first other text. With only device fonts selected the styles
    // stay -1.
    bool first_style = true, first_face = true;
    for (CDrawBase* o : selection) {
        auto* t = dynamic_cast<CText*>(o);
        if (!t) continue;
        if (!t->font_info.device_font) {
            if (first_style) {
                w = t->font.lfWeight, i = t->font.lfItalic, u = t->font.lfUnderline, r = t->font_info.white_on_black;
                first_style = false;
            } else {
                // The fallback values stick once set: weights 700, 400 and 700 end as 400, so a
                // mixed selection reads the same as an all-normal one.
                if (w != t->font.lfWeight) w = 400;
                if (i != t->font.lfItalic) i = 0;
                if (u != t->font.lfUnderline) u = 0;
                if (r != t->font_info.white_on_black) r = 0;
            }
        }
        if (first_face) {
            f = t->font.lfFaceName;
            s = t->font_info.size;
            first_face = false;
        } else {
            if (f != t->font.lfFaceName) f = "FFFFFFFFFF";
            if (s != t->font_info.size) s = 999999;
        }
    }
    *weight = w, *italic = i, *underline = u, *reverse = r, *size = s, *face = f;
    return 0;
}

template <class F> int CCtrlDrawText::set_style(F&& apply) {
    bool changed = false;
    for (CDrawBase* o : selection) {
        auto* t = dynamic_cast<CText*>(o);
        if (!t || t->font_info.device_font == 1) continue;
        apply(*t);
        // Set for any eligible text, even if its value was already the same, so making a bold text
        // bold still marks the document modified.
        changed = true;
    }
    // No undo step, but the label has changed.
    if (changed) mark_modified(document());
    return 0;
}

int CCtrlDrawText::set_bold(int on) {
    return set_style([on](CText& t) { t.font.lfWeight = on ? platform::FW_BOLD : platform::FW_NORMAL; });
}

int CCtrlDrawText::set_italic(int on) {
    return set_style([on](CText& t) { t.font.lfItalic = on ? 1 : 0; });
}

int CCtrlDrawText::set_underline(int on) {
    return set_style([on](CText& t) { t.font.lfUnderline = on ? 1 : 0; });
}

int CCtrlDrawText::set_reverse(int on) {
    return set_style([on](CText& t) { t.font_info.white_on_black = on ? 1 : 0; });
}

void CCtrlDrawText::relayout(CText& t) {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    t.font.lfHeight = -view_height(t.font_info.size, zoom);
    t.font.lfWidth = t.font_width(view_height(t.font_info.char_width, zoom));
    platform::CFont f;
    f.CreateFontIndirect(&t.font);
    // Measured at the controller's zoom with the font just rebuilt, so size, width and face must
    // be final before relayout is called.
    t.extent() = measure(&memory, f, t.data_sources.get_text());
    // The frame keeps the middle of its top edge, at the zoom it is measured at.
    t.anchor() = units::middle(t.scaled(t.corners[0], zoom), t.scaled(t.corners[1], zoom));
    t.update_corners(t.reference_scale);
    // Changed last, because update_corners above is still given the old scale.
    t.reference_scale = zoom;
}

int CCtrlDrawText::set_face(CCanvasView* view, const std::string& face) {
    CZelmarkDoc* doc = get_document(view);
    bool changed = false;
    for (CDrawBase* o : selection) {
        auto* t = dynamic_cast<CText*>(o);
        if (!t) continue;
        platform::set_face_name(t->font, face);
        // Read back from the font so that both names agree even when the face name was cut to fit
        // the fixed-length field.
        t->font_info.face_name = t->font.lfFaceName;
        int charset = 0;
        find_font_charset(doc, face, &charset);
        t->font.lfCharSet = static_cast<platform::BYTE>(charset);
        int device = 0;
        get_font_flag(doc, face, &device);
        if (device == 1) {
            // The same scale resize_selection gives device fonts, so a width squeezed under the
            // former face is not carried over.
            t->width_scale = 100.0;
            t->font_info.device_font = 1;
            t->font_info.white_on_black = 0;
            t->font.lfUnderline = 0;
            t->font.lfItalic = 0;
            t->font.lfWeight = platform::FW_NORMAL;
        } else {
            t->font_info.device_font = 0;
        }
        relayout(*t);
        changed = true;
    }
    if (changed) mark_modified(doc);
    return 0;
}

int CCtrlDrawText::set_size(CCanvasView* view, const std::string& size) {
    CZelmarkDoc* doc = get_document(view);
    const int requested = platform::text::to_int(size);
    bool changed = false;
    for (CDrawBase* o : selection) {
        auto* t = dynamic_cast<CText*>(o);
        if (!t) continue;
        std::vector<std::string> sizes;
        find_font_sizes(doc, t->font.lfFaceName, &sizes);
        // The strict comparison below keeps the first of two equally near sizes: asking for 11
        // with 10 and 12 listed in that order gives 10. If the list is empty, the current size
        // stays.
        long long best = 99999;
        int chosen = t->font_info.size;
        for (const std::string& entry : sizes) {
            const int value = platform::text::to_int(entry);
            // Widened before subtracting, so an extreme requested number cannot overflow the
            // difference.
            const long long difference = std::llabs(static_cast<long long>(value) - requested);
            if (difference < best) {
                best = difference;
                chosen = value;
            }
        }
        t->font_info.size = chosen;
        relayout(*t);
        changed = true;
    }
    if (changed) mark_modified(doc);
    return 0;
}

int CCtrlDrawText::contains_none_of(const std::string& text, const std::vector<std::string>& strings) {
    // An empty list gives 1, and an empty string in the list gives 0, since find locates it in any
    // text.
    for (const std::string& s : strings)
        if (text.find(s) != std::string::npos) return 0;
    return 1;
}

} // namespace zelmark
