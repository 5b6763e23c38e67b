#pragma once
// Internal: a LOGFONT (height and width in device pixels) as a Qt font.
#include <QFont>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform::gdi_detail {

struct ResolvedFont {
    QFont font;
    double xscale = 1.0; // horizontal stretch that gives the asked average character width
    // The font's metrics, kept with it once taken.
    mutable bool has_metrics = false;
    mutable TEXTMETRIC metrics{};
    // Advances of the texts measured in it, by text.
    mutable std::unordered_map<std::string, double> advances;
    // The pixels of texts drawn in it at each quarter turn (CDCText.cpp), by text: rows of spans
    // relative to the pen, right edge exclusive; kept from a text's second drawing on (`ready`).
    struct Span {
        int y, left, right;
    };
    struct Stamp {
        bool ready = false;
        bool colour = false;     // pixels of a colour glyph, which no one colour stamps: left to the painter
        std::vector<Span> spans; // top to bottom
        int top = 0, bottom = 0, left = 0, right = 0; // around the spans, bottom and right exclusive
    };
    mutable std::unordered_map<std::string, Stamp> stamps[4];
};

// Resolved fonts are cached; call from the GUI thread.
ZMPLATFORM_EXPORT const ResolvedFont& resolve_font(const LOGFONT& device_font);

// Before `units` more (an advance, a stamp and its spans) are kept with the fonts: when all the
// fonts keep more than a budget, every font's advances and stamps are let go first.
void reserve_text_cache(std::size_t units);

} // namespace platform::gdi_detail
