// The writers' table by object kind and what the writers share: the printer font rules, answered
// from the export's font table, the printer's resident fonts and painting into the label picture.
#include "zelmark/export/ElementWriters.h"

#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/export/formats/CPrinterFontTable.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark::writers {

namespace {

// By object kind: line, rectangle, ellipse, text, barcode, picture.
constexpr ElementWriter kWriters[] = {
    {build_lines, write_line}, {build_rectangles, write_rectangle}, {build_ellipses, write_ellipse},
    {build_texts, write_text}, {build_barcodes, write_barcode},     {build_pictures, nullptr},
};
static_assert(sizeof kWriters / sizeof kWriters[0] == CDrawBase::kImage + 1, "one writer per object kind");

} // namespace

const ElementWriter* element_writer(int kind) {
    return kind >= 0 && kind <= CDrawBase::kImage ? &kWriters[kind] : nullptr;
}

int map_printer_font(const std::vector<std::string>& device_fonts, int resolution, int weight, const std::string& face,
                     double size, CPrinterFontSelector* out) {
    return CPrinterFontTable::map_printer_font(device_fonts, resolution, weight, face, size, out);
}

int nearest_printer_font_size(double size, CPrinterFontSelector* out) {
    return CPrinterFontTable::nearest_printer_font_size(size, out);
}

int list_device_fonts(CZelmarkDoc* doc, std::vector<std::string>* out) {
    out->clear();
    if (!doc) return 1;
    if (!CGlobal::guard(0x12D, [&] { doc->paper_format.printer.EnumPrinterFonts(CPrinter_setting::kDevice, *out); })) {
        out->clear();
        return 1;
    }
    return 0;
}

int paint_for_export(platform::CDC* dc, const CDrawBase* object, const platform::CPoint& origin, int dpi) {
    if (!object) return 1;
    // The label renderer draws it as the picture export does, leaving the object as it was.
    return CLabelRender(&CSymbologyControllers::drawer)
        .render_object(CDrawContext::device(dc, 1.0, origin, dpi), *object, CLabelRender::Use::picture);
}

bool has_referrer(const CZelmarkDoc& doc, const CDrawBase* object) {
    for (const CDrawBase* o : doc.all_objects) {
        if (!o || o->deleted || o == object || o->data_sources.get_count() == 0) continue;
        for (const auto& s : o->data_sources.sources) {
            if (!s || s->get_kind() != CDataSourceBase::kLabel) continue;
            const auto* label = dynamic_cast<const CDataSource_Label*>(s.get());
            if (label && label->get_source_object() == static_cast<const CFollowedObject*>(object)) return true;
        }
    }
    return false;
}

} // namespace zelmark::writers
