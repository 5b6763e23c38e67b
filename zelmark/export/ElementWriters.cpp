// The controller base's share of the printer-command export: digit characters and the printer
// font rules, answered from the export's font table.
#include "platform/errors/ErrorCode.h"
#include "zelmark/barcode_controllers/CLabelRender.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/export/formats/CPrinterFontTable.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

char CCtrlDrawBase::digit_char(int value) { return zelmark::digit_char(value); }

double CCtrlDrawBase::match_printer_font_size(int resolution, const std::string& face, double size) {
    return CPrinterFontTable::match_printer_font_size(resolution, face, size);
}

int CCtrlDrawBase::map_printer_font(const std::vector<std::string>& device_fonts, int resolution, int weight,
                                    const std::string& face, double size, CPrinterFontSelector* out) {
    return CPrinterFontTable::map_printer_font(device_fonts, resolution, weight, face, size, out);
}

int CCtrlDrawBase::nearest_printer_font_size(const std::vector<std::string>&, const std::string&, int, int, double size,
                                             CPrinterFontSelector* out) {
    return CPrinterFontTable::nearest_printer_font_size(size, out);
}

int CCtrlDrawBase::list_device_fonts(CZelmarkDoc* doc, std::vector<std::string>* out) {
    out->clear();
    if (!doc) return 1;
    if (!CGlobal::guard(0x12D, [&] { doc->paper_format.printer.EnumPrinterFonts(CPrinter_setting::kDevice, *out); })) {
        out->clear();
        return 1;
    }
    return 0;
}

int CCtrlDrawBase::paint_for_export(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, int dpi) {
    if (!object) return 1;
    // The label renderer draws it as the picture export does, leaving the object as it was.
    return CLabelRender().render_object(CDrawContext::device(dc, 1.0, origin, dpi), *object,
                                        CLabelRender::Use::picture);
}

} // namespace zelmark
