/*
 * Answers GDI questions about fonts and text with Qt's measurements. Both measuring methods
 * resolve the LOGFONT first and keep their results in the resolved font's mutable fields, so a
 * repeated question becomes a look-up. Callers reach a measurer through font_metrics(), which
 * prefers an installed one.
 */
#include "platform/gdi/QtFontMetrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <string>

#include "platform/gdi/QtFont.h"

namespace platform {

TEXTMETRIC QtFontMetrics::text_metrics(const LOGFONT& font) {
    const auto& rf = gdi_detail::resolve_font(font);
    if (rf.has_metrics) return rf.metrics;
    QFontMetrics fm(rf.font);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    if (font.lfHeight > 0 && tm.tmHeight != font.lfHeight) {
        // A cell height is kept exactly; the rounding goes into the descent.
        tm.tmHeight = font.lfHeight;
        // For height 20 with ascent 16 and descent 5, the descent becomes 4. An ascent of 25 would
        // give descent 0, and the next line cuts the ascent to 20.
        tm.tmDescent = std::max(0, tm.tmHeight - tm.tmAscent);
        tm.tmAscent = tm.tmHeight - tm.tmDescent;
    }
    tm.tmInternalLeading = std::max(0, tm.tmHeight - rf.font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    // Stretched before rounding: 6.4 * 1.5 gives 10, while a rounded 6 would give 9.
    tm.tmAveCharWidth = LONG(std::lround(QFontMetricsF(rf.font).averageCharWidth() * rf.xscale));
    tm.tmMaxCharWidth = LONG(std::lround(fm.maxWidth() * rf.xscale));
    tm.tmWeight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    tm.tmCharSet = font.lfCharSet;
    tm.tmPitchAndFamily = font.lfPitchAndFamily;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    rf.metrics = tm;
    rf.has_metrics = true;
    return tm;
}

CSize QtFontMetrics::text_extent(const LOGFONT& font, const std::string& text) {
    const auto& rf = gdi_detail::resolve_font(font);
    // Advances of short texts (digits, captions drawn again and again) are kept with the font.
    double w = 0;
    const bool keep = text.size() <= 256;
    if (auto it = keep ? rf.advances.find(text) : rf.advances.end(); it != rf.advances.end()) {
        w = it->second;
    } else {
        w = QFontMetricsF(rf.font).horizontalAdvance(QString::fromUtf8(text.data(), int(text.size())));
        if (keep) {
            if (rf.advances.size() >= 16384) rf.advances.clear();
            // Comes before the emplace because it may empty this very map.
            gdi_detail::reserve_text_cache(1);
            rf.advances.emplace(text, w);
        }
    }
    // The kept advance is unstretched, so the factor applies to found and fresh widths alike.
    int cx = int(std::lround(w * rf.xscale));
    const TEXTMETRIC& tm = rf.has_metrics ? rf.metrics : text_metrics(font);
    return CSize(cx, tm.tmHeight);
}

// The metrics in use (FontMetrics.h): the installed ones, else these.
namespace {
FontMetrics* g_metrics = nullptr;
}

FontMetrics& font_metrics() {
    static QtFontMetrics qt_metrics;
    return g_metrics ? *g_metrics : qt_metrics;
}

// Returns the previous pointer so a caller can put it back; null brings back the Qt metrics.
FontMetrics* set_font_metrics(FontMetrics* metrics) {
    FontMetrics* prev = g_metrics;
    g_metrics = metrics;
    return prev;
}

} // namespace platform
