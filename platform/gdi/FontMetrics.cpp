#include "platform/gdi/FontMetrics.h"

#include "platform/gdi/QtFontMetrics.h"

namespace platform {

namespace {
FontMetrics* g_metrics = nullptr;
}

FontMetrics& font_metrics() {
    static QtFontMetrics qt_metrics;
    return g_metrics ? *g_metrics : qt_metrics;
}

FontMetrics* set_font_metrics(FontMetrics* metrics) {
    FontMetrics* prev = g_metrics;
    g_metrics = metrics;
    return prev;
}

} // namespace platform
