#pragma once
// Internal: a LOGFONT (height and width in device pixels) as a Qt font.
#include <QFont>

#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform::gdi_detail {

struct ResolvedFont {
    QFont font;
    double xscale = 1.0; // horizontal stretch that gives the asked average character width
    // The font's metrics, kept with it once taken.
    mutable bool has_metrics = false;
    mutable TEXTMETRIC metrics{};
};

// Resolved fonts are cached; call from the GUI thread.
ZMPLATFORM_EXPORT const ResolvedFont& resolve_font(const LOGFONT& device_font);

} // namespace platform::gdi_detail
