#pragma once
// The small picture of a page and its grid of labels beside the controls of the label setup pages
// and the new-label wizard's pages: the paper, the labels (numbered on request), the label and
// paper sizes under it, or, for a layout that does not fit its paper or the printer, the reason in
// the picture. A roll layout for printers without an "A4" paper, a sheet layout for the others.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/CRect.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CDrawPreviewPicture {
public:
    // Result codes.
    static constexpr std::uint32_t kDrawn = 0;
    static constexpr std::uint32_t kTooLarge = 0x30007;
    static constexpr std::uint32_t kTooHigh = 0x3001A;
    static constexpr std::uint32_t kTooWide = 0x3001B;
    static constexpr std::uint32_t kAbovePrinterExtent = 0x3001E;
    static constexpr std::uint32_t kBelowPrinterExtent = 0x3001F;
    // The side of the square drawing area, in pixels.
    static constexpr int kArea = 200;

    // What both layouts draw. Lengths in millimetres; ranges packed as largest << 16 | smallest in
    // tenths of a millimetre (0 when the printer does not report them).
    struct Layout {
        platform::CRect preview; // the page's "Preview" caption: the area lies 5 pixels below it
        double paper_width = 0, paper_height = 0;
        double label_width = 0, label_height = 0;
        double margin_top = 0, margin_bottom = 0, margin_left = 0, margin_right = 0;
        double gap_h = 0, gap_v = 0;
        int rows = 1, columns = 1;
        int size_by_hand = 0, gaps_by_hand = 0;
        // Roll: the shape code (0 rounded rectangle .. 3 round); sheet: 0 rounded, else square.
        int shape = 0;
        std::uint32_t width_range = 0, height_range = 0;
        int start_corner = 0, direction = 0;
        int numbering = 0;
        // Roll: whether the paper line is written (the default paper format has several labels).
        bool several_labels = false;
    };

    virtual ~CDrawPreviewPicture() = default;

    std::uint32_t draw_roll_preview(platform::CDC* dc, const Layout& layout);
    std::uint32_t draw_sheet_preview(platform::CDC* dc, const Layout& layout);

    // The drawing area for a preview caption.
    static platform::CRect area_of(const platform::CRect& preview);
    // Where the last drawing put the paper (empty when it was refused before).
    const platform::CRect& paper_rect() const { return m_paper; }
    // The label sizes the last drawing wrote under the picture (computed when not by hand).
    double drawn_label_width() const { return m_label_w; }
    double drawn_label_height() const { return m_label_h; }
    // The texts the last drawing wrote: the sizes under the picture and a refusal's message.
    const std::vector<std::string>& drawn_texts() const { return m_texts; }

private:
    std::uint32_t draw(platform::CDC* dc, const Layout& layout, bool roll);
    std::uint32_t draw_grid(platform::CDC* dc, const Layout& layout, bool roll, const platform::CRect& area);
    void draw_texts(platform::CDC* dc, const Layout& layout, bool roll, std::uint32_t result,
                    const platform::CRect& area);

    platform::CRect m_paper;
    double m_label_w = 0, m_label_h = 0;
    std::vector<std::string> m_texts;
};

} // namespace zelmark
