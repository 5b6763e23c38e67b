/*
 * Draws a small picture of the paper and its labels into a square area under a caption, with the
 * sizes as text beneath it. The roll and sheet entries share one path: the stored paper and label
 * sizes are reset, the grid step scales the paper, checks that the layout fits and paints the
 * labels, and the text step turns the result code into sizes or a refusal message. The grid step
 * has to run first, because the text step writes the label sizes it leaves in the members. A
 * refusal leaves the stored paper rectangle empty.
 */
#include "zelmark/label_setup/CDrawPreviewPicture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

using platform::CDC;
using platform::CRect;
using platform::RGB;
using platform::text::fill_s;
using platform::text::format;

namespace {

// Fills the area and also backs the refusal messages, so their opaque text boxes do not stand out
// from it.
constexpr platform::COLORREF kAreaColour = RGB(238, 242, 239);
constexpr platform::COLORREF kTextBackground = RGB(215, 232, 252);
constexpr platform::COLORREF kPaperColour = RGB(128, 128, 128); // the grey of disabled text

// Cuts toward zero: 2.9 gives 2 and -0.9 gives 0, so a gap less than one pixel below zero still
// passes the checks in draw_grid.
int trunc_int(double v) { return static_cast<int>(std::trunc(v)); }

// The 12 x 5 pixel font of the texts under the picture.
void make_text_font(platform::CFont& font) { font.CreateFont(12, 5, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "宋体"); }

} // namespace

// A caption with left 10 and bottom 30 gives the square from (10, 35) to (210, 235); the caption's
// width plays no part.
CRect CDrawPreviewPicture::area_of(const CRect& preview) {
    return CRect(preview.left, preview.bottom + 5, preview.left + kArea, preview.bottom + 5 + kArea);
}

std::uint32_t CDrawPreviewPicture::draw_roll_preview(CDC* dc, const Layout& layout) { return draw(dc, layout, true); }

std::uint32_t CDrawPreviewPicture::draw_sheet_preview(CDC* dc, const Layout& layout) { return draw(dc, layout, false); }

std::uint32_t CDrawPreviewPicture::draw(CDC* dc, const Layout& layout, bool roll) {
    m_paper = CRect();
    // These start as the sizes given; draw_grid replaces them when the size is not set by hand.
    m_label_w = layout.label_width;
    m_label_h = layout.label_height;
    if (!dc) return kTooLarge;
    const CRect area = area_of(layout.preview);
    // draw_grid can return from several places after setting its clip, so the state is saved and
    // restored here, once for every outcome.
    const int saved = dc->SaveDC();
    const std::uint32_t result = draw_grid(dc, layout, roll, area);
    // The clip to the area ends before the texts and messages.
    dc->SelectClipRgn(nullptr);
    dc->RestoreDC(saved);
    draw_texts(dc, layout, roll, result, area);
    return result;
}

// The area is cleared before the first check that can refuse the layout, so a refusal's message
// lands on an empty background.
std::uint32_t CDrawPreviewPicture::draw_grid(CDC* dc, const Layout& in, bool roll, const CRect& area) {
    const double W = in.paper_width, H = in.paper_height;
    // Where the paper goes.
    CRect paper;
    // A roll is shown at one pixel per millimetre and is only ever shrunk, to 198 pixels on its
    // longer side. Paper of 396 x 100 mm gets scale 0.5, dx 1 and dy 75, which makes it 198 x 50
    // pixels; paper of 100 x 50 mm keeps scale 1.
    if (roll) {
        double scale = 1.0;
        if (W > H) scale = W <= area.Width() ? 1.0 : (area.Width() - 2) / W;
        else scale = H <= area.Height() ? 1.0 : (area.Height() - 2) / H;
        const int dx = trunc_int(area.Width() - W * scale) / 2;
        const int dy = trunc_int(area.Height() - H * scale) / 2;
        paper = CRect(area.left + dx, area.top + dy, area.right - dx, area.bottom - dy);
    } else {
        int w = 0, h = 0;
        // A sheet is always scaled, up or down, so that its longer side takes 180 of the 200
        // pixels. Paper of 210 x 297 mm becomes 127 x 180. The tests for zero keep an empty paper
        // size from dividing by zero.
        if (W < H) {
            h = area.Width() - area.Width() / 10;
            w = H > 0 ? trunc_int(h * W / H) : 0;
        } else {
            w = area.Width() - area.Height() / 10;
            h = W > 0 ? trunc_int(w * H / W) : 0;
        }
        const platform::CPoint c = area.CenterPoint();
        // The right and bottom edges are counted from the left and top ones, so an odd width such
        // as 127 is not lost to the halving.
        paper = CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
    }

    dc->FillSolidRect(area, kAreaColour);
    dc->IntersectClipRect(area.left, area.top, area.right, area.bottom);

    // The printer's extents, in whole millimetres.
    if (in.width_range != 0 && in.height_range != 0) {
        // The upper half of a range is the largest extent and the lower half the smallest, in
        // tenths: 1085 << 16 | 254 gives 108 and 25 here. A range of 0 skips the checks.
        const int max_w = int(in.width_range >> 16) / 10, min_w = int(in.width_range & 0xFFFF) / 10;
        const int max_h = int(in.height_range >> 16) / 10, min_h = int(in.height_range & 0xFFFF) / 10;
        if (W > max_w || H > max_h) return kAbovePrinterExtent;
        if (W < min_w || H < min_h) return kBelowPrinterExtent;
    }

    // Pixels per millimetre, taken from the height and used for both directions; 180 pixels for
    // 297 mm give about 0.606.
    const double s = H > 0 ? paper.Height() / H : 0.0;
    CGlobal::LayoutIn li;
    li.zoom = s;
    li.mode = in.size_by_hand;
    li.flag = in.gaps_by_hand;
    li.paper_width = W;
    li.paper_height = H;
    li.margin_left = in.margin_left;
    li.margin_right = in.margin_right;
    li.margin_top = in.margin_top;
    li.margin_bottom = in.margin_bottom;
    // The arithmetic works in millimetres; only the gaps handed back are in pixels.
    li.gap_h = in.gap_h;
    li.gap_v = in.gap_v;
    li.columns = in.columns;
    li.rows = in.rows;
    CGlobal::LayoutOut lo;
    // Preset with the layout's own values, so that whatever the call leaves alone still holds a
    // usable size or gap.
    lo.label_width = in.label_width;
    lo.label_height = in.label_height;
    lo.gap_h = in.gap_h * s;
    lo.gap_v = in.gap_v * s;
    const std::uint32_t status = CGlobal::compute_label_layout(li, lo);
    // Copied before the status is looked at, so a sheet that is refused still shows the computed
    // label size under the picture.
    if (!in.size_by_hand) {
        m_label_w = lo.label_width;
        m_label_h = lo.label_height;
    }
    if (status != 0) return status;

    const double sw = lo.zoomed_width, sh = lo.zoomed_height;
    if (sw < 0 || sh < 0) return kTooLarge;
    if (trunc_int(lo.gap_v) < 0) return kTooHigh;
    if (trunc_int(lo.gap_h) < 0) return kTooWide;
    if (paper.Width() > area.Width() || paper.Height() > area.Height()) return kTooLarge;

    m_paper = paper;
    dc->FillSolidRect(paper, kPaperColour);
    platform::CBrush white;
    white.CreateStockObject(platform::WHITE_BRUSH);
    platform::CPen black;
    black.CreateStockObject(platform::BLACK_PEN);
    // The former brush and pen are selected again after the loops, before these local ones are
    // destroyed.
    platform::CBrush* old_brush = dc->SelectObject(&white);
    platform::CPen* old_pen = dc->SelectObject(&black);
    const bool rounded = in.shape == 0;
    int x0 = paper.left + trunc_int(in.margin_left * s);
    int x1 = x0 + trunc_int(sw);
    for (int c = 0; c < in.columns; ++c) {
        if (c > 0) {
            // Each further column starts from the truncated right edge of the one before. With x0
            // 52, a width of 46.5 and a gap of 3, the first label spans 52 to 98 and the next 101
            // to 147.
            x0 = trunc_int(x1 + lo.gap_h);
            x1 = x0 + trunc_int(sw);
        }
        int y0 = paper.top + trunc_int(in.margin_top * s);
        // The first row's bottom is truncated once, from the whole sum, while later rows add a
        // truncated height to their top.
        int y1 = trunc_int(paper.top + in.margin_top * s + sh);
        for (int r = 0; r < in.rows; ++r) {
            if (r > 0) {
                y0 = trunc_int(y1 + lo.gap_v);
                y1 = y0 + trunc_int(sh);
            }
            if (rounded) dc->RoundRect(x0, y0, x1, y1, 10, 10);
            else dc->Rectangle(x0, y0, x1, y1);
            if (in.numbering) {
                int index = 0;
                CGlobal::get_label_order_index(r, c, in.rows, in.columns, in.start_corner, in.direction, index);
                // The number is centred across the label and hangs from two pixels above its
                // middle. The three settings are put back after each number, so the caller's text
                // state survives the loops.
                const unsigned align = dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
                const platform::COLORREF bk = dc->SetBkColor(RGB(255, 255, 255));
                const int mode = dc->SetBkMode(platform::OPAQUE);
                dc->TextOut((x0 + x1) / 2, (y0 + y1) / 2 - 2, format("%d", index));
                dc->SetBkMode(mode);
                dc->SetBkColor(bk);
                dc->SetTextAlign(align);
            }
        }
    }
    dc->SelectObject(old_brush);
    dc->SelectObject(old_pen);
    return kDrawn;
}

void CDrawPreviewPicture::draw_texts(CDC* dc, const Layout& in, bool roll, std::uint32_t result, const CRect& area) {
    platform::CFont font;
    make_text_font(font);
    platform::CFont* old_font = dc->SelectObject(&font);
    // Opaque text paints its own background, which lets a new text cover what an earlier drawing
    // left in the same place.
    const int old_mode = dc->SetBkMode(platform::OPAQUE);
    const platform::COLORREF old_bk = dc->SetBkColor(kTextBackground);
    const platform::COLORREF old_text = dc->SetTextColor(RGB(0, 0, 0));
    const int line = std::max(dc->GetTextExtent("0").cy, 12);
    const int x = area.left + 40, y = area.bottom + 10;
    m_texts.clear();
    // The texts are translated; a "%s" in one takes the numbers.
    auto tr = [](const char* text, const std::string& value = {}) {
        return fill_s(zelfeed::CLanguage::TranslateTab_s(text), value);
    };
    // A text of blanks only is drawn but not recorded, so drawn_texts lists just the readable
    // ones.
    auto write = [&](int at_x, int at_y, const std::string& text) {
        dc->TextOut(at_x, at_y, text);
        if (text.find_first_not_of(' ') != std::string::npos) m_texts.push_back(text);
    };

    const std::string paper_line = tr("纸张大小：%s 毫米", format("%.1f × %.1f", in.paper_width, in.paper_height));
    const std::string label_line = tr("标签大小：%s 毫米", format("%.1f × %.1f", m_label_w, m_label_h));
    if (roll) {
        if (result == kDrawn) {
            // A round label has one size, the smaller of the two: 40 x 38 is written as 38.0.
            if (in.shape == 3)
                write(x, y, tr("标签直径的大小：%s  毫米", format("%.1f", std::min(m_label_w, m_label_h))));
            else write(x, y, label_line);
            if (in.several_labels) write(x, y + line, paper_line);
        }
    } else {
        // The blanks wipe both lines first, as a shorter size text would leave the end of a longer
        // one standing. A sheet writes its sizes even when the layout was refused.
        const std::string blank(40, ' ');
        write(x, y, blank);
        write(x, y + line, blank);
        write(x, y, paper_line);
        write(x, y + line, label_line);
    }

    std::vector<std::string> lines;
    switch (result) {
    case kTooLarge: lines = {tr("您设置的标签尺寸太大"), tr("无法显示")}; break;
    case kTooHigh: lines = {tr("标签高度乘以标签行数再加"), tr("上页面上下边距后大于纸张"), tr("高度。")}; break;
    case kTooWide: lines = {tr("标签宽度乘以标签列数再加"), tr("上页面左右边距后大于纸张"), tr("宽度。")}; break;
    case kAbovePrinterExtent:
    case kBelowPrinterExtent:
        // Only a roll names the printer's limits, here with their tenths: 1085 << 16 | 254 is
        // written as 25.4mm-108.5mm.
        if (roll)
            lines = {tr("您设置的标签尺寸太大"), tr("无法显示"),
                     tr("宽度范围为%s",
                        format("%.1fmm-%.1fmm", (in.width_range & 0xFFFF) / 10.0, (in.width_range >> 16) / 10.0)),
                     tr("高度范围为%s",
                        format("%.1fmm-%.1fmm", (in.height_range & 0xFFFF) / 10.0, (in.height_range >> 16) / 10.0))};
        break;
    default: break;
    }
    // Message lines start 10 pixels inside the area and 30 apart, so the longest message, of four
    // lines, begins its last one at 100.
    dc->SetBkColor(kAreaColour);
    for (std::size_t i = 0; i < lines.size(); ++i) write(area.left + 10, area.top + 10 + 30 * int(i), lines[i]);

    dc->SetTextColor(old_text);
    dc->SetBkColor(old_bk);
    dc->SetBkMode(old_mode);
    // The former font has to be back in the DC before the local one is destroyed.
    dc->SelectObject(old_font);
}

} // namespace zelmark
