#pragma once
// Internal: a LOGFONT (height and width in device pixels) as a Qt font.
#include <QFont>
#include <string>
#include <unordered_map>

#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform::gdi_detail {

struct ResolvedFont {
    QFont font;
    double xscale = 1.0;  // horizontal stretch that gives the asked average character width
    // Measurements of the font, kept with it: its metrics once taken, and the advances of texts
    // measured (UTF-8 text -> unstretched advance in pixels).
    mutable bool has_metrics = false;
    mutable TEXTMETRIC metrics{};
    mutable std::unordered_map<std::string, double> advances;
};

// Resolved fonts are cached; call from the GUI thread.
ZMPLATFORM_EXPORT const ResolvedFont& resolve_font(const LOGFONT& device_font);

} // namespace platform::gdi_detail
