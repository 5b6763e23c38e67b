#include "zelmark/print/PageLayout.h"

#include <cmath>

#include <QPageSize>

#include "platform/printing/PrinterBackend.h"
#include "platform/printing/QtPapers.h"

namespace zelmark {

QPageLayout printer_page_layout(const std::string& printer, const platform::DevMode& dm, int* width, int* length,
                                QSizeF* points) {
    platform::PrinterBackend& backend = platform::printer_backend();
    const std::uint32_t fields = dm.fields();
    // The paper of the DEVMODE's code in the printer's list.
    std::optional<platform::PaperInfo> listed;
    if (dm.paper_size() != platform::DMPAPER_USER)
        for (const platform::PaperInfo& p : backend.papers(printer))
            if (p.code == dm.paper_size()) {
                listed = p;
                break;
            }
    int w = 0, l = 0;
    if ((fields & platform::DM_PAPERWIDTH) && (fields & platform::DM_PAPERLENGTH) && dm.paper_width() > 0 &&
        dm.paper_length() > 0) {
        w = dm.paper_width(), l = dm.paper_length();
    } else if (listed) {
        w = listed->width, l = listed->length;
    }
    // No size at all is A4.
    if (w <= 0 || l <= 0) w = 2100, l = 2970;
    *width = w;
    *length = l;
    if (points) {
        const double per_tenth = 72 / 254.0;
        if (const auto own = backend.paper_points(printer, w, l)) {
            *points = QSizeF(own->width, own->length);
        } else if (const auto standard = platform::qtpapers::standard_points(w * per_tenth, l * per_tenth)) {
            // A standard paper in the whole points PPDs and Qt give it (A6 is 297 x 420).
            *points = QSizeF(standard->width, standard->length);
        } else {
            // Else whole points, a paper of the user's own size as well (at most 0.18 mm off).
            *points = QSizeF(std::round(w * per_tenth), std::round(l * per_tenth));
        }
    }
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
