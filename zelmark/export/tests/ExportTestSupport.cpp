#include "zelmark/export/tests/ExportTestSupport.h"

#include "platform/image/BmpWriter.h"
#include "tests/common/LabelOnView.h"
#include "tests/common/TestSupport.h"
#include "zelmark/export/CCtrlDrawScan.h"

namespace exporttest {

void add_label_printer(canvastest::Environment& env, const std::string& name, int dpi) {
    auto& p = env.printers.add(name, {{256, "Label", 1000, 600}});
    p.dpi_x = p.dpi_y = dpi;
    p.language = "DPL";
    p.fonts.faces = {"Zadorev CG Triumvirate", "Zadorev Chinese GB", "Zadorev Font 2"};
}

void use_printer(canvastest::Board& board, const std::string& printer, double width, double height) {
    zelmark::CPaperFormat& paper = board.doc.paper_format;
    paper.printer.printer_name = printer;
    paper.printer.resolution = 0;
    paper.label_setting.label_width = width;
    paper.label_setting.label_height = height;
}

Exported run_export(canvastest::Board& board, int direction) {
    Exported out;
    zelmark::CCtrlDrawScan& scan = board.canvas.get_scan();
    board.canvas.attach_export();
    const auto [margin, label] = testsupport::view_extent(board.view);
    int dpi = 0;
    board.doc.paper_format.printer.GetPrinterResolution(&dpi);
    const double width_mm = board.doc.paper_format.label_setting.label_width;
    const double height_mm = board.doc.paper_format.label_setting.label_height;
    out.bitmap = QImage(static_cast<int>(width_mm / 25.4 * dpi + 0.5), static_cast<int>(height_mm / 25.4 * dpi + 0.5),
                        QImage::Format_RGB32);
    out.bitmap.fill(0xFFFFFFFF);
    {
        platform::CDC dc;
        dc.AttachImage(&out.bitmap, dpi);
        out.built = scan.build_field_formats(board.view.GetDocument(), &dc, margin.cx, margin.cy, 2500, 2500, dpi,
                                             label.cx, label.cy, &out.painted);
        dc.DeleteDC();
    }
    if (out.painted) platform::BmpWriter::save(out.bitmap, scan.work_file(zelmark::CCtrlDrawScan::kBitmapFile), 1);
    out.written = scan.write_command_xml(board.view.GetDocument(), direction, out.painted > 0 ? 1 : 0);
    out.xml = testsupport::read_file(scan.work_file(zelmark::CCtrlDrawScan::kCommandXml));
    return out;
}

} // namespace exporttest

#include <ZXing/ReadBarcode.h>

namespace exporttest {

std::string decode(const QImage& image, int formats) {
    ZXing::DecodeHints hints;
    hints.setFormats(static_cast<ZXing::BarcodeFormat>(formats));
    hints.setTryHarder(true);
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

} // namespace exporttest
