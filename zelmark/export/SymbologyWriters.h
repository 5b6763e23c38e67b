#pragma once
// The symbology writers: the field formats of each symbology, made empty and filled from its
// barcode object. One file per family (EanUpcWriter, LinearWriter, PostalWriter,
// TwoDimensionalWriter), one table by symbology index. A fill works through the object's symbology
// controller of the canvas: its zoom and readable-text origin, the printer resolution it is given
// before (`export_dpi`), and `above_label`, which the fill sets.
#include <memory>
#include <vector>

#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcodeFieldFormatBase;
class CCtrlBarcodeBase;
class CDrawBase;

namespace writers {

using FieldFormats = std::vector<std::unique_ptr<CBarcodeFieldFormatBase>>;
// Appends the empty field formats the object's symbol needs (the main symbol's, then an add-on's).
// 0, or 1 after a shown error.
using CreateFn = int (*)(CDrawBase* object, FieldFormats* out);
// Fills one of them from the object, positions in millimetres from the label's bottom-left corner;
// origin and label height in view units at `zoom`. 0, or 1 when it is not to be used (after a
// shown error, or the symbol lies above the label: the controller's `above_label` then 1).
using FillFn = int (*)(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format,
                       int origin_x, int origin_y, int extent, int label_height, double zoom);

struct SymbologyWriter {
    CreateFn create;
    FillFn fill;
};

// The writer of symbology 0-23; null for another index.
const SymbologyWriter* symbology_writer(int type_index);

// 1 when the check digit is shown in the readable text.
inline int shown(const CBarcodeBase& o) { return o.readable_option1 == 0 ? 1 : 0; }

#define ZM_SYMBOLOGY_WRITER(name)                                                                           \
    int create_##name(CDrawBase* object, FieldFormats* out);                                                \
    int fill_##name(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, \
                    int origin_x, int origin_y, int extent, int label_height, double zoom);
// EAN/UPC: each of EAN-13, EAN-8, UPC-A and UPC-E with its add-on; the add-ons alone (both filled
// by the 2-digit fill).
ZM_SYMBOLOGY_WRITER(ean13)
ZM_SYMBOLOGY_WRITER(ean8)
ZM_SYMBOLOGY_WRITER(upca)
ZM_SYMBOLOGY_WRITER(upce)
ZM_SYMBOLOGY_WRITER(addon2)
int create_addon5(CDrawBase* object, FieldFormats* out);
// The width-based linear symbologies.
ZM_SYMBOLOGY_WRITER(code39)
ZM_SYMBOLOGY_WRITER(code39_ascii)
ZM_SYMBOLOGY_WRITER(code93)
ZM_SYMBOLOGY_WRITER(code128)
ZM_SYMBOLOGY_WRITER(codabar)
ZM_SYMBOLOGY_WRITER(i2of5)
ZM_SYMBOLOGY_WRITER(msi)
ZM_SYMBOLOGY_WRITER(telepen)
// The postal codes: all five filled by the POSTNET fill, Australia Post adding its customer mode.
ZM_SYMBOLOGY_WRITER(postnet)
ZM_SYMBOLOGY_WRITER(ap4scc)
int create_rm4scc(CDrawBase* object, FieldFormats* out);
int create_jp4scc(CDrawBase* object, FieldFormats* out);
int create_kix4scc(CDrawBase* object, FieldFormats* out);
// The two-dimensional symbologies.
ZM_SYMBOLOGY_WRITER(pdf417)
ZM_SYMBOLOGY_WRITER(data_matrix)
ZM_SYMBOLOGY_WRITER(qr)
ZM_SYMBOLOGY_WRITER(micro_qr)
ZM_SYMBOLOGY_WRITER(maxi)
#undef ZM_SYMBOLOGY_WRITER

} // namespace writers
} // namespace zelmark
