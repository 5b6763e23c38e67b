#include "zelmark/print/PrinterProperties.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/printing/PrinterBackend.h"
#include "platform/printing/PrinterDevMode.h"
#include "platform/ui/MessageSink.h"

namespace zelmark {

int run_printer_properties(const std::string& printer, platform::DevMode& devmode, QWidget* parent) {
    return platform::message_sink().modal_dialog("QPageSetupDialog", [&] {
        // A printer that prints into files has no device of its own: Qt's PDF output stands for it.
        const bool file = platform::printer_backend().prints_to_file(printer);
        QPrinter qprinter(QPrinter::HighResolution);
        if (file) qprinter.setOutputFormat(QPrinter::PdfFormat);
        platform::PrinterDevMode::apply(qprinter, file ? std::string() : printer, devmode);
        QPageSetupDialog dialog(&qprinter, parent);
        if (dialog.exec() != QDialog::Accepted) return int(platform::IDCANCEL);
        platform::DevMode chosen = platform::PrinterDevMode::read(qprinter);
        // Only paper and orientation change: the rest of the block (the driver's part included)
        // stays as it was.
        devmode.set_paper_size(chosen.paper_size());
        devmode.set_paper_width(chosen.paper_width());
        devmode.set_paper_length(chosen.paper_length());
        devmode.set_form_name(chosen.form_name());
        devmode.set_orientation(chosen.orientation());
        devmode.set_fields(devmode.fields() | platform::DM_ORIENTATION | platform::DM_PAPERSIZE |
                           platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH | platform::DM_FORMNAME);
        return int(platform::IDOK);
    });
}

} // namespace zelmark
