/*
 * Keeps a text as four corner points with a font, and draws it on one line, centred on the middle
 * of the edge from corner 0 to corner 1. Drawing for the view leaves the anchor, the measured
 * extent and the escapement behind in shared state, even from const methods. update_corners later
 * rebuilds the box from that anchor and extent, so it has to follow a draw or measurement at the
 * same zoom. The print methods compute their own values and leave this state alone. The angle
 * alone cannot tell a text from one turned by 180 degrees, so the corner positions settle that.
 */
#include "zelmark/model/CText.h"

#include <algorithm>
#include <cmath>

#include "platform/archive/TypedCopy.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"
#include "platform/text/Text.h"
#include "zelmark/model/CBarcodeAccess.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/PointFields.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CSize;

IMPLEMENT_SERIAL(CText, CDrawBase, 0x80000002u)

namespace {

// The state a text drawing changes in the device context, put back on destruction.
class SavedTextState {
public:
    explicit SavedTextState(CDC* dc)
        : dc_(dc), text_(dc->GetTextColor()), bk_(dc->GetBkColor()), align_(dc->GetTextAlign()),
          mode_(dc->GetBkMode()) {}
    ~SavedTextState() {
        dc_->SetTextColor(text_);
        dc_->SetBkColor(bk_);
        dc_->SetTextAlign(align_);
        dc_->SetBkMode(mode_);
    }
    // A copy would put the same state back a second time, possibly over later changes.
    SavedTextState(const SavedTextState&) = delete;
    SavedTextState& operator=(const SavedTextState&) = delete;

private:
    CDC* dc_;
    platform::COLORREF text_, bk_;
    unsigned align_;
    int mode_;
};

// Selects a font and puts the previous one back on destruction.
class SelectedFont {
public:
    SelectedFont(CDC* dc, platform::CFont* font) : dc_(dc), old_(dc->SelectObject(font)) {}
    // An object of this class must be declared after its CFont: it is then destroyed first, and
    // the font is no longer selected when it is deleted.
    ~SelectedFont() { dc_->SelectObject(old_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    CDC* dc_;
    platform::CFont* old_;
};

// The text as its one line shows it: each line break of the composed text (CR LF, LF or CR, as a
// spreadsheet cell or a quoted CSV field of two lines holds it) a space, so that no two lines run
// together.
std::string one_line(std::string text) {
    std::string::size_type at = 0;
    while ((at = text.find_first_of("\r\n", at)) != std::string::npos) {
        // CR LF counts as one break, so "A\r\nB\nC" becomes "A B C". At the end of the text
        // compare looks at what is left, so a lone final CR has length 1.
        const std::size_t length = text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        text.replace(at, length, 1, ' ');
        // Steps past the new space, so the search goes on behind it.
        ++at;
    }
    return text;
}

} // namespace

CText::CText() {
    reset_defaults();
    kind = kText;
    second_background = 0xFFFFFF;
    font = platform::LOGFONT{};
    font.lfWeight = platform::FW_NORMAL;
    font.lfCharSet = platform::ANSI_CHARSET;
    font.lfPitchAndFamily = platform::FF_SWISS;
    platform::set_face_name(font, kDefaultFace);
    font_info.face_name = kDefaultFace;
    font_info.size = 12;
    font_info.char_width = 4;
    font_info.back_color = 0xFFFFFF;
    font_info.fore_color = 0;
    font_info.readable_paint = 1;
    font_info.readable_setting = 0;
    width_scale = 100.0;
    CGlobal::guard(0x150, [&] {
        // A text without a source would have nothing to show, so it starts with one sample source.
        if (data_sources.get_count() == 0) {
            std::unique_ptr<CDataSourceBase> s = platform::allocate<CDataSource_ScreenData>(0xE8000558u);
            s->set_value(CDataSourceBase::translate("Sample text"));
            data_sources.sources.push_back(std::move(s));
        }
    });
    // Composed only now, because display_text needs the source added above.
    text = display_text();
    text_version = 1;
}

CText::~CText() { data_sources.remove_all(); }

void CText::Serialize(platform::CArchive& ar) {
    CDrawBase::Serialize(ar);
    if (ar.IsStoring()) {
        // The text record's version follows the format version of the document being written:
        // 1 to 3 as they are, any other 3.
        // The format version travels in the archive (CZelmarkDoc::Serialize).
        const auto* document_version = static_cast<const std::uint32_t*>(ar.m_pDocument);
        // Without a document the text is written in format 1. With one, format 2 stays 2, while 0
        // or 7 is written as 3.
        const std::uint32_t format = document_version ? *document_version : 1;
        const std::uint32_t version = (format >= 1 && format <= 3) ? format : 3;
        ar.fields(platform::record_head(RUNTIME_CLASS(CText), text_version, version));
    } else {
        ar.fields(platform::record_head(RUNTIME_CLASS(CText), text_version, 3));
    }
    if (ar.IsStoring()) {
        // The composed text is written as it stands now.
        text = display_text();
        // Both angles are taken afresh from the angle and the corners, so that the record agrees
        // with the box as it stands.
        font.lfEscapement = font.lfOrientation = corrected_escapement(false);
    }
    // The font holds its face name in a fixed array, so the name passes through a string, which is
    // empty before loading.
    std::string face = ar.IsStoring() ? std::string(font.lfFaceName) : std::string();
    // The record has no field for white on black: the second background colour, which no drawing
    // reads, carries it as black; a white-on-black text's colour cell is black.
    platform::COLORREF background = second_background;
    if (ar.IsStoring())
        background = font_info.white_on_black ? kReverseBackground : stored_background(second_background);
    // The layout of the corner points depends on text_version, which is why the record head is
    // handled in an earlier call than these fields. Their order is the file layout.
    ar.fields(points(corners, static_cast<int>(platform::record_version_number(text_version))), text, font.lfCharSet,
              font.lfClipPrecision, font.lfEscapement, font.lfHeight, font.lfItalic, font.lfOrientation,
              font.lfOutPrecision, font.lfPitchAndFamily, font.lfQuality, font_info.char_width, font.lfWeight,
              font.lfUnderline, font.lfStrikeOut, font_info.size, face, background, width_scale, font_info.device_font);
    // What follows turns loaded values into members and checks them; storing has nothing left to
    // do.
    if (ar.IsStoring()) return;
    // A face longer than the font record holds is cut at a character boundary.
    platform::set_face_name(font, face);
    second_background = background;
    // Loading recognises white on black by this one value, so the storing side must not write it
    // for an ordinary text.
    font_info.white_on_black = background == kReverseBackground ? 1 : 0;
    using namespace limits;
    check_loaded_points(ar, corners, 4);
    // Sizes, heights and angles may have either sign, since a negative LOGFONT height asks for a
    // character height instead of a cell height. Weight and width scale may not be negative.
    check(ar, font_info.size, -kMaxPoints, kMaxPoints);
    check(ar, font_info.char_width, -kMaxPoints, kMaxPoints);
    check(ar, font.lfHeight, -kMaxFontUnits, kMaxFontUnits);
    check(ar, font.lfEscapement, -kMaxEscapement, kMaxEscapement);
    check(ar, font.lfOrientation, -kMaxEscapement, kMaxEscapement);
    check(ar, font.lfWeight, 0, 1000);
    check(ar, width_scale, 0.0, 10000.0);
}

// The size is cut to whole units before the zoom is applied, so larger zooms are multiples of one
// base height: a converted size of 42.33 at zoom 4 gives 42 * 4 = 168, not 169.
int CText::zoom_height(double zoom) const {
    const int h10 = units::trunc(units::points_to_tenths(font_info.size));
    return units::trunc(h10 * zoom);
}

// Rounded in the same way as the height. The result can be 0, which GDI takes as a request for the
// font's default width; draw and measure_extent raise it to 1 first.
int CText::zoom_width(double zoom) const {
    const int w10 = units::trunc(units::points_to_tenths(font_info.char_width));
    return units::trunc(w10 * zoom);
}

int CText::corrected_escapement(bool strict_flat) const {
    // GDI counts escapement in tenths of a degree: an angle of 0.5 gives -286, and -2086 if the
    // box proves to be upside down.
    int e = units::trunc(-angle * 1800.0 / units::kPiF);
    const long long y0 = corners[0].y, y1 = corners[1].y, y2 = corners[2].y, y3 = corners[3].y;
    // Vertical edges lying flat: a quarter turn. Otherwise a box standing upright keeps the angle's
    // escapement; one upside down turns by 180 degrees, unless its left edge is (nearly) flat.
    const bool flat = std::llabs(y0 - y3) <= 2 && std::llabs(y1 - y2) <= 2;
    const bool upright = y0 < y3 || y1 < y2;
    // strict_flat decides the narrow case. With y0 - y3 = 2 and y1 - y2 = 5, the strict form finds
    // the box upside down, while the other treats it as a quarter turn.
    const bool upside_down = !flat && !upright && (strict_flat ? y0 != y3 : std::llabs(y0 - y3) > 2);
    if (upside_down) e -= 1800;
    else if (flat || !upright) e = y0 > y1 ? 900 : -900;
    return e;
}

void CText::corners_at(CPoint (&out)[4], double zoom, CPoint offset) const {
    // The offset is taken off after scaling, so it is in zoomed units.
    for (int i = 0; i < 4; ++i) out[i] = scaled(corners[i], zoom) - offset;
}

// The caller must already have set the alignment to top centre, selected the font and saved the
// device state; colours and mode are changed here and not put back. White on black comes before
// the fill and outline flags, which otherwise decide the background and the letters.
void CText::paint_text(CDC* dc, CPoint pos, const std::string& shown, bool opaque_white_on_black) const {
    if (font_info.white_on_black) {
        if (opaque_white_on_black) dc->SetBkMode(platform::OPAQUE);
        dc->SetBkColor(0);
        dc->SetTextColor(0xFFFFFF);
    } else if (fill && outline) {
        dc->SetTextColor(color);
        dc->SetBkColor(background_color);
    } else if (!fill && outline) {
        dc->SetTextColor(color);
        // With no fill, whatever lies behind the letters must stay visible.
        dc->SetBkMode(platform::TRANSPARENT);
    } else if (fill && !outline) {
        dc->SetBkColor(background_color);
        // Fill without outline gives letters and background one colour, so the letters do not
        // stand out.
        dc->SetTextColor(background_color);
    } else {
        // With neither fill nor outline no text is put out.
        return;
    }
    dc->TextOut(pos.x, pos.y, shown);
}

void CText::draw(const CDrawContext& ctx) const {
    if (deleted) return;
    CDC* dc = ctx.dc;
    const double zoom = ctx.scale;
    const std::string shown = one_line(display_text());
    const int height = zoom_height(zoom);
    int width = zoom_width(zoom);
    // A width of 0 would let GDI choose the width itself, so a tiny one becomes 1 before
    // font_width is applied.
    if (width == 0) width = 1;
    width = font_width(width);
    escapement() = corrected_escapement(false);
    platform::CFont f;
    // The minus sign makes GDI match the character height, without the internal leading of the
    // cell.
    f.CreateFont(-height, width, escapement(), 0, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                 font.lfCharSet, platform::OUT_TT_PRECIS, platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY,
                 platform::DEFAULT_PITCH, font.lfFaceName);
    {
        // The inner block ends before the marks are drawn, so they get the caller's colours,
        // alignment and font.
        SavedTextState state(dc);
        SelectedFont selected_font(dc, &f);
        // The anchor is kept in zoomed units without the view's origin, as update_corners needs
        // it; to_device adds the origin for the drawing alone.
        anchor() = units::middle(scaled(corners[0], zoom), scaled(corners[1], zoom));
        // GDI measures as if the text were level, so cx and cy are the length and height of the
        // line itself, whatever its turn.
        extent() = dc->GetTextExtent(shown);
        dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
        paint_text(dc, ctx.to_device(anchor()), shown, true);
    }
    if (selected && ctx.marks) draw_marks(ctx);
}

void CText::draw_at(const CDrawContext& ctx) const {
    if (deleted) return;
    const std::string shown = one_line(display_text());
    CDC* dc = ctx.dc;
    const double zoom = ctx.scale;
    // The size, width and turn go into a copy, so the stored font does not change with the zoom.
    platform::LOGFONT lf = font;
    lf.lfHeight = -zoom_height(zoom);
    lf.lfWidth = font_width(zoom_width(zoom));
    // Unlike draw, this takes the strict test for a flat left edge and, below, leaves the
    // background mode of a white-on-black text as the device has it.
    escapement() = corrected_escapement(true);
    lf.lfEscapement = lf.lfOrientation = escapement();
    platform::CFont f;
    f.CreateFontIndirect(&lf);
    {
        SavedTextState state(dc);
        SelectedFont selected_font(dc, &f);
        anchor() = units::middle(scaled(corners[0], zoom), scaled(corners[1], zoom));
        extent() = dc->GetTextExtent(shown);
        dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
        paint_text(dc, ctx.to_device(anchor()), shown, false);
    }
    if (selected && ctx.marks) draw_marks_at(ctx);
}

void CText::draw_at_resolution(const CDrawContext& ctx, const std::string& shown) const {
    if (deleted) return;
    CDC* dc = ctx.dc;
    // There are 72 points to the inch, and MulDiv rounds to the nearest dot: 10 points at 300 dpi
    // are 41.67, so 42. The zoomed sizes are cut off instead.
    const int height = -platform::text::MulDiv(font_info.size, ctx.dpi, 72);
    const int width = font_width(platform::text::MulDiv(font_info.char_width, ctx.dpi, 72));
    const int turn = corrected_escapement(false);
    platform::CFont f;
    // If the font cannot be made, nothing is drawn and the device context stays untouched.
    if (!f.CreateFont(height, width, turn, 0, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                      font.lfCharSet, platform::OUT_TT_PRECIS, platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY,
                      platform::DEFAULT_PITCH, font.lfFaceName))
        return;
    SavedTextState state(dc);
    SelectedFont selected_font(dc, &f);
    const CPoint at = units::middle(scaled(corners[0], ctx.scale), scaled(corners[1], ctx.scale));
    dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    paint_text(dc, ctx.to_device(at), one_line(shown), true);
}

void CText::draw_print(const CDrawContext& ctx) const {
    // Printing takes its text from the data sources for the label at hand, or for a default
    // context if there is none, and not from the text shown on screen.
    draw_at_resolution(ctx, data_sources.get_print_text(ctx.label ? *ctx.label : CLabelContext{}));
}

void CText::draw_on_device(const CDrawContext& ctx) const {
    // The font height is worked out in dots, so one logical unit has to be one device pixel while
    // it is drawn. The caller's mapping mode comes back afterwards.
    const int old_mode = ctx.dc->SetMapMode(platform::MM_TEXT);
    draw_at_resolution(ctx, display_text());
    ctx.dc->SetMapMode(old_mode);
}

void CText::draw_print_at_point(const CDrawContext& ctx, double x_mm, double y_mm) const {
    if (deleted) return;
    CDC* dc = ctx.dc;
    const int dpi = ctx.dpi;
    const std::string shown = one_line(display_text());
    const int height = -platform::text::MulDiv(font_info.size, dpi, 72);
    const int width = font_width(platform::text::MulDiv(font_info.char_width, dpi, 72));
    // The corners play no part here: the place comes from the arguments and the turn from angle
    // alone.
    const int turn = units::trunc(angle * 1800.0 / units::kPiF);
    platform::CFont f;
    if (f.CreateFont(height, width, turn, 0, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut,
                     font.lfCharSet, platform::OUT_TT_PRECIS, platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY,
                     platform::DEFAULT_PITCH, font.lfFaceName)) {
        SavedTextState state(dc);
        SelectedFont selected_font(dc, &f);
        dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
        paint_text(dc, CPoint(units::trunc(units::mm_to_dots(x_mm, dpi)), units::trunc(units::mm_to_dots(y_mm, dpi))),
                   shown, true);
    }
}

// Renews the extent without drawing. The anchor stays as the last draw or draw_at left it.
void CText::measure_extent(CDC* dc, double zoom, const std::string& shown) {
    platform::LOGFONT lf = font;
    lf.lfHeight = zoom_height(zoom);
    lf.lfWidth = zoom_width(zoom);
    if (lf.lfWidth == 0) lf.lfWidth = 1;
    lf.lfWidth = font_width(lf.lfWidth);
    platform::CFont f;
    f.CreateFontIndirect(&lf);
    SelectedFont selected_font(dc, &f);
    extent() = dc->GetTextExtent(one_line(shown));
}

// Measures in the default face at normal weight, taking just the size and angle from this text. A
// deleted text or a font that cannot be made leaves out unwritten, so the caller should give it a
// value beforehand.
void CText::measure_text(CDC* dc, int dpi, CSize* out) const {
    if (deleted) return;
    const int height = -platform::text::MulDiv(font_info.size, dpi, 72);
    const int turn = units::trunc(angle * 1800.0 / units::kPiF);
    platform::CFont f;
    if (!f.CreateFont(height, 0, turn, 0, platform::FW_NORMAL, 0, 0, 0, platform::ANSI_CHARSET, platform::OUT_TT_PRECIS,
                      platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY, platform::DEFAULT_PITCH, kDefaultFace))
        return;
    SelectedFont selected_font(dc, &f);
    *out = dc->GetTextExtent(one_line(display_text()));
}

// z must be the zoom at which anchor and extent were set. With angle 0, an anchor of (200, 50) and
// an extent of 100 by 20 on an upright box, the corners in zoomed units become (150, 50), (250,
// 50), (250, 70) and (150, 70).
void CText::update_corners(double z) {
    const double a = -angle;
    const bool upright = corners[0].y < corners[3].y && corners[1].y < corners[2].y;
    if (!(upright && std::fabs(a - units::kHalfPiF) >= 0.01)) {
        // A box that is not upright runs the other way from its anchor, so both lengths change
        // sign. This alters the shared extent, and a second call without a new measurement would
        // flip it back.
        extent().cx = -extent().cx;
        extent().cy = -extent().cy;
    }
    const double W = extent().cx, H = extent().cy;
    const double c = std::cos(a), s = std::sin(a);
    // Corner 0 lies half the width back from the anchor along the top edge; the others follow from
    // it by whole widths and heights.
    CPoint n0(units::trunc(anchor().x - c * W / 2), units::trunc(anchor().y + s * W / 2));
    if (std::llabs(static_cast<long long>(n0.x) - corners[0].x) < 2) n0.x = corners[0].x;
    if (std::llabs(static_cast<long long>(n0.y) - corners[0].y) < 2) n0.y = corners[0].y;
    const CPoint n1(units::trunc(c * W + n0.x), units::trunc(n0.y - s * W));
    const CPoint n3(units::trunc(s * H + n0.x), units::trunc(c * H + n0.y));
    const CPoint n2(units::trunc(c * W + n3.x), units::trunc(n1.y + c * H));
    const CPoint n[4] = {n0, n1, n2, n3};
    for (int i = 0; i < 4; ++i)
        corners[i] = CPoint(units::trunc(n[i].x * reference_scale / z), units::trunc(n[i].y * reference_scale / z));
}

double CText::update_angle() {
    // A vertical edge would divide by zero. If both corners coincide, the result is minus a
    // quarter turn.
    if (corners[0].x == corners[1].x) {
        angle = corners[0].y > corners[1].y ? units::kHalfPiF : -units::kHalfPiF;
    } else {
        // Swapping the two corners gives the same quotient, so a text turned by 180 degrees gets
        // the same angle; corrected_escapement looks at the corners to tell them apart.
        angle = std::atan((static_cast<double>(corners[0].y) - corners[1].y) /
                          (static_cast<double>(corners[0].x) - corners[1].x));
    }
    return angle;
}

void CText::set_rotation_center(int mode, int x, int y) {
    rotation_center_mode = mode;
    // Mode 0 keeps the point given; other modes derive it from the corners and ignore x and y.
    if (mode == 0) rotation_center = CPoint(x, y);
    else units::clockwise_box_centre(corners, mode, &rotation_center);
}

void CText::draw_marks(const CDrawContext& ctx) const {
    CDC* dc = ctx.dc;
    CPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = ctx.to_device(scaled(corners[i], ctx.scale));
    CPoint centre = rotation_center;
    // The stored centre may date from before the corners moved, so it is worked out again unless
    // it was set by hand.
    if (rotation_center_mode != 0) units::clockwise_box_centre(corners, rotation_center_mode, &centre);
    const CPoint rc = ctx.to_device(scaled(centre, ctx.scale));
    const CPoint poly[5] = {c[0], c[1], c[2], c[3], c[0]};
    const CPoint mids[4] = {units::middle(c[0], c[3]), units::middle(c[0], c[1]), units::middle(c[1], c[2]),
                            units::middle(c[3], c[2])};
    // With a device font the middle marks get another style, in step with hit_test_handle, which
    // does not let them be dragged.
    const int mid_style = font_info.device_font ? 1 : 0;
    if (ctx.view_services().edit_mode() == 0) {
        CMark::draw_outline(dc, poly, 5, handle_color_flag);
        for (const CPoint& p : c) CMark::draw_square_mark(dc, p.x, p.y, 0, handle_color_flag);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, mid_style, handle_color_flag);
        CMark::draw_square_mark(dc, rc.x, rc.y, 2, handle_color_flag);
    } else {
        CMark::draw_outline(dc, poly, 5, 1);
        for (const CPoint& p : c) CMark::draw_round_mark(dc, p.x, p.y, 0, handle_color_flag);
        for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, mid_style, handle_color_flag);
        CMark::draw_round_mark(dc, rc.x, rc.y, 2, handle_color_flag);
    }
}

void CText::draw_marks_at(const CDrawContext& ctx) const {
    CDC* dc = ctx.dc;
    CPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = ctx.to_device(scaled(corners[i], ctx.scale));
    const CPoint poly[5] = {c[0], c[1], c[2], c[3], c[0]};
    const CPoint mids[4] = {units::middle(c[0], c[3]), units::middle(c[0], c[1]), units::middle(c[1], c[2]),
                            units::middle(c[3], c[2])};
    const bool select = ctx.view_services().edit_mode() == 0;
    CMark::draw_outline(dc, poly, 5, 1);
    for (int i = 0; i < 4; ++i) {
        // No rotation centre is drawn here; corner 0 stands out by its style instead.
        const int style = i == 0 ? 2 : 0;
        if (select) CMark::draw_square_mark(dc, c[i].x, c[i].y, style, 1);
        else CMark::draw_round_mark(dc, c[i].x, c[i].y, style, 1);
    }
    const int mid_style = font_info.device_font ? 1 : 0;
    for (const CPoint& p : mids) CMark::draw_square_mark(dc, p.x, p.y, mid_style, handle_color_flag);
}

int CText::hit_test_handle(CPoint p, double zoom, int* position, CViewServices& view) {
    CPoint c[4];
    corners_at(c, zoom, CPoint());
    // Even positions are corners and odd ones the middles of the sides, going round from corner 0.
    // The tests on i % 2 below rely on this.
    const CPoint pos[8] = {c[0], units::middle(c[0], c[1]), c[1], units::middle(c[1], c[2]),
                           c[2], units::middle(c[2], c[3]), c[3], units::middle(c[3], c[0])};
    middle_point() = units::middle(c[0], c[2]);
    // Where the middle of the top edge lies relative to the centre tells which quadrant the text
    // is turned to.
    const CPoint m = middle_point(), t = pos[1];
    int q = 0;
    double a = angle;
    const double turned = angle == 0.0 ? units::kThirdPiF : units::kHalfPiF + angle;
    if (t.x >= m.x && t.y < m.y) q = 0;
    if (t.x > m.x && t.y > m.y) q = 1, a = turned;
    if (t.x <= m.x && t.y > m.y) q = 2;
    if (t.x < m.x && t.y < m.y) q = 3, a = turned;
    if (t.x > m.x && t.y == m.y) q = 0, a = units::kThirdPiF;
    if (t.x < m.x && t.y == m.y) q = 0, a = units::kThirdPiF;
    // b shifts the cursor table by the turn of the box. A level text gives 0; one upside down with
    // angle 0 has q = 2 and gives 4, half of the 8 directions.
    const int b = units::trunc(2 * q + a / units::kSixthPiF);
    const bool select = view.edit_mode() == 0;
    for (int i = 0; i < 8; ++i) {
        if (font_info.device_font && i % 2 == 1) continue;
        if (!units::in_handle_box(p, pos[i])) continue;
        // Outside edit mode 0 a corner turns the text and position is not written; the middles of
        // the sides still resize.
        if (!select && i % 2 == 0) {
            set_handle_cursor(view, 10);
            return kRotateCorner;
        }
        // b can be negative, and so can the remainder in C++: -1 % 8 is -1, and adding 8 brings it
        // to 7.
        set_handle_cursor(view, CMark::ids[((i + b) % 8 + 8) % 8]);
        if (position) *position = i;
        return kResizeHandle;
    }
    return kNoHandle;
}

void CText::get_bounds(platform::CRect* out, double zoom, int) {
    CPoint c[4];
    corners_at(c, zoom, CPoint());
    // Taking the least and greatest of the four corners holds for any turn. The marks are not
    // allowed for.
    out->SetRect(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                 std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
}

std::unique_ptr<platform::CRgn> CText::create_region(double zoom) {
    std::unique_ptr<platform::CRgn> rgn;
    CGlobal::guard(0x151, [&] {
        auto r = platform::allocate<platform::CRgn>(0xE8000559u);
        CPoint c[4];
        corners_at(c, zoom, CPoint());
        r->CreatePolygonRgn(c, 4, platform::ALTERNATE);
        // Handed over as the last step, so an exception before it leaves the result null.
        rgn = std::move(r);
    });
    return rgn;
}

double CText::get_scaled_width(double zoom) const {
    // Measured along the edge itself, so a turned text gives its true length and not that of its
    // bounds.
    return units::distance32(scaled(corners[0], zoom), scaled(corners[1], zoom));
}

double CText::get_scaled_height(double zoom) const {
    return units::distance32(scaled(corners[0], zoom), scaled(corners[3], zoom));
}

void CText::copy_from(const CDrawBase* source) {
    CGlobal::guard(0x358, [&] {
        CDrawBase::copy_from(source);
        if (!source) platform::throw_code(0xE400030Du);
        // The cast has to come after the null test, as it needs an object to look at.
        const CText* s = &platform::kind_cast<CText>(*source, 0xE400030Du);
        font = s->font;
        // The source must be another object: the call drops this text's own data sources before it
        // reads the others.
        copy_data_sources(s);
        outline = s->outline;
        fill = s->fill;
        std::copy(std::begin(s->corners), std::end(s->corners), std::begin(corners));
        font_info = s->font_info;
        width_scale = s->width_scale;
        text = s->text;
    });
}

void CText::take_device_fonts(const FontList& fonts) {
    // Starts from the present flag, so a lookup that writes nothing leaves it unchanged.
    int device = font_info.device_font;
    get_font_flag(fonts, font_info.face_name, &device);
    font_info.device_font = device;
}

void CText::copy_data_sources(const CDrawBase* source) {
    // Happens before the null test, so a null source leaves the text without data sources.
    data_sources.remove_all();
    CGlobal::guard(0x152, [&] {
        if (!source) return;
        if (source->kind == kBarcode) {
            const auto* barcode = dynamic_cast<const CBarcodeAccess*>(source);
            if (!barcode) platform::throw_code(0xE400030Eu);
            std::unique_ptr<CDataSourceBase> s = platform::allocate<CDataSource_ScreenData>(0xE800055Au);
            // A barcode's own sources are not cloned; its readable line becomes one fixed text,
            // which does not follow later changes of the barcode.
            s->set_value(barcode->readable_line());
            data_sources.sources.push_back(std::move(s));
            return;
        }
        for (const auto& src : source->data_sources.sources) {
            std::unique_ptr<CDataSourceBase> copy;
            src->clone(&copy, *src);
            // A source that yields no clone is left out, so the copy can hold fewer sources than
            // the original.
            if (copy) data_sources.sources.push_back(std::move(copy));
        }
    });
}

} // namespace zelmark
