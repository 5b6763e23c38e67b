#pragma once
// The element writers of the printer-command export, one file per object family: lines, shapes
// (rectangles and ellipses), texts, pictures and barcodes (the symbology controllers over the
// symbology writers of SymbologyWriters.h). The driver finds a kind's writer in one table by object
// kind; each writer works over the document and the export's drawing context (WriterContext).
//
// A builder puts the field formats of every printable object of its kind into the document's
// static (lines, rectangles, ellipses) or dynamic (texts, barcodes) list, or paints the object into
// the whole-label bitmap `dc` when the printer cannot print it. Its arguments: the label's left and
// top edge in view units at the context's zoom, the bitmap's drawing origin (view units at zoom
// 1), the printer resolution, the label's width and height in view units at the zoom; the number of
// pictures painted comes back in `picture_count`. A writer adds the command XML elements of one
// field format of its kind; `counter` numbers the element (a barcode with a separate readable text
// advances it by one).
#include <functional>
#include <string>
#include <vector>

#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CDrawContext.h"

namespace platform {
class CDC;
class CObject;
class CPoint;
} // namespace platform

namespace zelmark {

class CCtrlBarcodeBase;
class CEllipse;
class CEllipseFieldFormat;
class CLine;
class CLineFieldFormat;
class CRectangle;
class CRectangleFieldFormat;
class CTextFieldFormat;
class CXml;
class CZelmarkDoc;
struct CPrinterFontSelector;

namespace writers {

// The symbology controller of a type index that fills a barcode's field formats; null for none.
using SymbologyControllers = std::function<CCtrlBarcodeBase*(int type_index)>;

// What the writers work over: the document, the export's drawing context (the whole-label bitmap
// `draw.dc`, the zoom its objects' view units are at `draw.scale`, the printer resolution
// `draw.dpi`) and the symbology controllers.
struct WriterContext {
    CZelmarkDoc* doc = nullptr;
    CDrawContext draw;
    SymbologyControllers symbology;
};

using BuildFn = int (*)(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                        int label_height, int* picture_count);
using WriteFn = int (*)(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format,
                        CXml* xml);

struct ElementWriter {
    BuildFn build = nullptr; // null: the kind has no field formats
    WriteFn write = nullptr; // null: no element is written for the kind
};

// The writer of an object kind (CDrawBase::kLine .. kImage); null for another kind.
const ElementWriter* element_writer(int kind);

// ---- Shared by the writers --------------------------------------------------------------------------
// The printer font table's rules (the resident-font choice).
int map_printer_font(const std::vector<std::string>& device_fonts, int resolution, int weight, const std::string& face,
                     double size, CPrinterFontSelector* out);
int nearest_printer_font_size(double size, CPrinterFontSelector* out);
// The resident (device) fonts of the document's printer: 0, or 1 after the error box when the
// printer cannot be asked (the list is then empty).
int list_device_fonts(CZelmarkDoc* doc, std::vector<std::string>* out);
// Paints one object into the whole-label bitmap at the printer's resolution, as the picture
// export draws it (the label renderer), leaving the object as it was.
int paint_for_export(platform::CDC* dc, const CDrawBase* object, const platform::CPoint& origin, int dpi);
// Whether a live object of the document shows `object`'s text through a label-object source.
bool has_referrer(const CZelmarkDoc& doc, const CDrawBase* object);

// ---- Lines ------------------------------------------------------------------------------------------
int build_lines(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                int label_height, int* picture_count);
// The four corners of the stroke round the line, clamped to the label (left, top, width and height
// in view units at `zoom`), in millimetres from the label's bottom-left corner.
int fill_line_field_format(double zoom, CLine* line, CLineFieldFormat* field_format, int left, int top, int width,
                           int height);
// The two points at distance h from (c0, r0) on the line row = p x column + q.
void perpendicular_points(double p, double q, double c0, double r0, double h, double* c1, double* r1, double* c2,
                          double* r2);
// Direction 1 keeps the point (inches) and the angle; another turns the label a quarter.
int line_printer_origin(int label_direction, int label_width, double first, double second, double* out, int angle,
                        int* out_angle);
int write_line(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format, CXml* xml);

// ---- Shapes -----------------------------------------------------------------------------------------
// Every printable ellipse is painted into the label picture (the printer's test gives no radius);
// an upright, square-cornered rectangle becomes a rectangle field format, any other is painted.
int build_ellipses(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                   int label_height, int* picture_count);
int fill_ellipse_field_format(CEllipse* ellipse, CEllipseFieldFormat* field_format, int left, int top, int width,
                              int height, double zoom, int dpi);
int write_ellipse(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format,
                  CXml* xml);
int build_rectangles(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                     int label_height, int* picture_count);
// 0, or 1 when the rectangle lies wholly above the label.
int fill_rectangle_field_format(CRectangle* rectangle, CRectangleFieldFormat* field_format, int left, int top,
                                int width, int height, double zoom, int dpi);
// Direction 1 keeps the corner (hundredths of an inch); another turns the label a quarter, the
// rectangle's start moving to its other end.
int rectangle_printer_origin(int label_direction, int label_width, double first, double second, double* out, int angle,
                             int* out_angle, const CRectangleFieldFormat* field_format);
int write_rectangle(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format,
                    CXml* xml);

// ---- Texts ------------------------------------------------------------------------------------------
// A variable or referenced text, or a fixed one at a right angle in a resident face without
// underline, strike-out or reverse, becomes a text field format; any other is painted.
int build_texts(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                int label_height, int* picture_count);
// 0, or 1 when the object is not a text (shown) or lies above the label.
int fill_text_field_format(double zoom, CDrawBase* object, CTextFieldFormat* field_format, int left, int top,
                           int unused, int height);
// Direction 1 keeps the point (column, row; hundredths of an inch) and the angle; another turns
// the label a quarter turn. Texts and barcodes alike.
int text_printer_origin(int label_direction, int label_width, double first, double second, double* out, int angle,
                        int* out_angle);
int write_text(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format, CXml* xml);

// ---- Pictures ---------------------------------------------------------------------------------------
// Every printable picture is painted into the label picture.
int build_pictures(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                   int label_height, int* picture_count);

// ---- Barcodes ---------------------------------------------------------------------------------------
// Every printable barcode of the document: drawn whole into the label picture when the printer
// cannot print it and nothing about it varies, else one field format per symbol (main and add-on)
// in the document's dynamic list, with a readable text that no resident font can print drawn into
// the picture. 0, or 1 when a barcode was left out after a shown error. The context's symbology
// controllers fill the field formats.
int build_barcodes(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                   int label_height, int* picture_count);
// The "Barcode" element of a barcode field format, followed by its "BarcodeFont" element when the
// readable line goes as a separate printer text (the counter then advances by one). 0, or 1 with
// nothing written when the printer's fonts cannot be listed.
int write_barcode(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format,
                  CXml* xml);

} // namespace writers
} // namespace zelmark
