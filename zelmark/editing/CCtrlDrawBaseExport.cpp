// The controller base's share of the printer-command export: digit characters and the printer
// font rules, answered from the export's font table.
#include "platform/errors/ErrorCode.h"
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
    // Drawing keeps working values in the object (pen width, handles, measures) that the label file
    // holds: a copy is drawn, so the user's object stays as it was.
    std::unique_ptr<CDrawBase> copy = deep_copy(*object, 0);
    if (!copy) return 1;
    copy->data_sources.copy_from(object->data_sources);
    return draw_object_preview(dc, copy.get(), origin, 1.0, dpi);
}

} // namespace zelmark
