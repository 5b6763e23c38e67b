#pragma once
// Internal: a LOGFONT (height and width in device pixels) as a Qt font.
#include <QFont>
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
    // relative to the pen, right edge exclusive.
    struct Span {
        int y, left, right;
    };
    mutable std::unordered_map<std::string, std::vector<Span>> stamps[4];
};

// Resolved fonts are cached; call from the GUI thread.
ZMPLATFORM_EXPORT const ResolvedFont& resolve_font(const LOGFONT& device_font);

} // namespace platform::gdi_detail
