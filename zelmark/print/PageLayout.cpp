#include "zelmark/print/PageLayout.h"

#include <QPageSize>
#include <QSizeF>

#include "platform/printing/PrinterBackend.h"

namespace zelmark {

QPageLayout printer_page_layout(const std::string& printer, const platform::DevMode& dm, int* width, int* length) {
    platform::PrinterBackend& backend = platform::printer_backend();
    const std::uint32_t fields = dm.fields();
    int w = 0, l = 0;
    if ((fields & platform::DM_PAPERWIDTH) && (fields & platform::DM_PAPERLENGTH) && dm.paper_width() > 0 &&
        dm.paper_length() > 0) {
        w = dm.paper_width(), l = dm.paper_length();
    } else {
        for (const platform::PaperInfo& p : backend.papers(printer))
            if (p.code == dm.paper_size()) {
                w = p.width, l = p.length;
                break;
            }
    }
    if (w <= 0 || l <= 0) w = 2100, l = 2970;
    *width = w;
    *length = l;
    const platform::PrintableMargins m =
        backend.printable_margins(printer, w, l).value_or(platform::PrintableMargins{});
    const bool landscape = dm.orientation() == platform::DMORIENT_LANDSCAPE;
    // Turned to landscape, the paper's bottom edge is on the left.
    const QMarginsF margins = landscape ? QMarginsF(m.bottom, m.left, m.top, m.right) / 10.0
                                        : QMarginsF(m.left, m.top, m.right, m.bottom) / 10.0;
    const QPageSize size(QSizeF(w / 10.0, l / 10.0), QPageSize::Millimeter, QString::fromStdString(dm.form_name()),
                         QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

} // namespace zelmark
