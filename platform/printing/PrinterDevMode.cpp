#include "platform/printing/PrinterDevMode.h"

#include <cmath>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/printing/PrinterBackend.h"

namespace platform {

void PrinterDevMode::apply(QPrinter& printer, const std::string& name, const DevMode& dm) {
    if (!name.empty() && printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(QString::fromStdString(name));
    if (dm.size() < DevMode::kPublicSize) return;
    const std::uint32_t fields = dm.fields();

    QPageSize size;
    if ((fields & DM_PAPERWIDTH) && (fields & DM_PAPERLENGTH) && dm.paper_width() > 0 && dm.paper_length() > 0) {
        size = QPageSize(QSizeF(dm.paper_width() / 10.0, dm.paper_length() / 10.0), QPageSize::Millimeter,
                         QString::fromStdString(dm.form_name()), QPageSize::ExactMatch);
    } else if ((fields & DM_PAPERSIZE) && dm.paper_size() > 0) {
        for (const PaperInfo& p : printer_backend().papers(name))
            if (p.code == dm.paper_size()) {
                size = QPageSize(QSizeF(p.width / 10.0, p.length / 10.0), QPageSize::Millimeter,
                                 QString::fromStdString(p.name), QPageSize::ExactMatch);
                break;
            }
        if (!size.isValid()) size = QPageSize(QPageSize::id(dm.paper_size()));
    }
    if (size.isValid()) printer.setPageSize(size);
    if (fields & DM_ORIENTATION)
        printer.setPageOrientation(dm.orientation() == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    if ((fields & DM_COPIES) && dm.copies() > 0) printer.setCopyCount(dm.copies());
    if ((fields & DM_PRINTQUALITY) && dm.print_quality() > 0) printer.setResolution(dm.print_quality());
}

DevMode PrinterDevMode::read(const QPrinter& printer) {
    QPageSize ps = printer.pageLayout().pageSize();
    QSizeF mm = ps.size(QPageSize::Millimeter);
    int code = ps.windowsId();
    if (code <= 0 || ps.id() == QPageSize::Custom) code = DMPAPER_USER;
    DevMode dm = DevMode::make_default(printer.printerName().toStdString(), static_cast<short>(code),
                                       static_cast<short>(std::lround(mm.width() * 10)),
                                       static_cast<short>(std::lround(mm.height() * 10)),
                                       static_cast<short>(printer.resolution()), ps.name().toStdString());
    dm.set_orientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                                    : DMORIENT_PORTRAIT);
    dm.set_copies(static_cast<short>(printer.copyCount()));
    return dm;
}

} // namespace platform
