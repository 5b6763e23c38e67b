#pragma once
// The common frame of the barcode field-format fills: attributes copied from the barcode object,
// the symbol's position by rotation, the readable text's position and centre, and the data
// sources' settings texts. Positions are millimetres, rows up from the label's bottom edge and
// columns right from its left edge.
#include <cstdint>

namespace zelmark {

class CBarcodeBase;
class CBarcodeFieldFormatBase;
class CCtrlBarcodeBase;

namespace fieldfill {

// The export's units: the zoom z, the factor k = z / reference scale of the (main) object, the
// label's top-left corner and height in view units at z.
struct Placement {
    double zoom = 1.0;
    double k = 1.0;
    int origin_x = 0;
    int origin_y = 0;
    int label_height = 0;
    // View units at the zoom as millimetres.
    double mm(double v) const { return v / zoom / 10; }
    double label_mm() const { return mm(label_height); }
};

Placement placement(const CBarcodeBase& main, int origin_x, int origin_y, int label_height, double zoom);

// Name, rotation, type, data text, widths (the wide one by `ratio`), bar height, readable
// settings, font, dot size, data sources and the object kind 4. The underline, reverse and
// strike-out flags and the template switch are `main`'s.
void copy_attributes(const CBarcodeBase& source, const CBarcodeBase& main, double ratio, CBarcodeFieldFormatBase& f);

// The symbol's column and row for a bar height of `h` mm, by the rotation: 0 placed (or a rotation
// other than the four right angles), 1 when it begins above the label's top edge.
int place_symbol(const CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p, double h);

// The readable row rule: the text height t, or Code 39's font ascent and internal leading.
enum class ReadableRow { text_height, ascent_leading };
// The readable centre rule: from the readable origin with the ascent and leading, or with the text
// height alone (Code 39 full ASCII).
enum class ReadableCentre { font_metrics, text_height };
// The readable text's origin and centre from the controller's readable origin of `o` at the zoom.
void place_readable(CCtrlBarcodeBase& controller, CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p,
                    ReadableRow row, ReadableCentre centre);
// MSI: the readable centre from the symbol's position and bar height `h`.
void centre_from_symbol(const CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p, double h);

// One settings text and one counter settings text per data source, in list order.
void append_sources(const CBarcodeBase& o, CBarcodeFieldFormatBase& f);

// The usual linear frame after the class checks and the symbology fields: position, readable text
// when shown, data sources. 0, or 1 when the symbol lies above the label.
int finish_linear(CCtrlBarcodeBase& controller, CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p,
                  ReadableRow row, ReadableCentre centre);

} // namespace fieldfill
} // namespace zelmark
