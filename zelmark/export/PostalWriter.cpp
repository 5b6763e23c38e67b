// Field formats of POSTNET and the 4-state postal codes of Royal Mail, Japan Post, KIX and
// Australia Post: all five filled by the POSTNET fill, Australia Post adding its customer mode.
#include <memory>

#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/BarcodeFieldFill.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/formats/CBarcodeFieldFormatAP4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatJP4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatKIX4SCC.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPostNet.h"
#include "zelmark/export/formats/CBarcodeFieldFormatRM4SCC.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark::writers {

namespace {

// Creates and fills the field formats of five postal symbologies. Each create function appends one
// format of its own type through this template, which gives 1 when the guard fails. fill_postnet
// does the common work and accepts any format and object that cast to the POSTNET classes, so the
// other postal types depend on deriving from them. fill_ap4scc runs that fill first and then adds
// the customer mode.
template <class F> int create_postal(FieldFormats* out, std::uint32_t location, std::uint32_t code) {
    return CGlobal::guard(location, [&] { out->push_back(platform::allocate<F>(code)); }) ? 0 : 1;
}

} // namespace

int create_postnet(CDrawBase*, FieldFormats* out) {
    return create_postal<CBarcodeFieldFormatPostNet>(out, 0x74, 0xE80002A5u);
}
int create_rm4scc(CDrawBase*, FieldFormats* out) {
    return create_postal<CBarcodeFieldFormatRM4SCC>(out, 0x79, 0xE80002ABu);
}
int create_jp4scc(CDrawBase*, FieldFormats* out) {
    return create_postal<CBarcodeFieldFormatJP4SCC>(out, 0x6B, 0xE800029Bu);
}
int create_kix4scc(CDrawBase*, FieldFormats* out) {
    return create_postal<CBarcodeFieldFormatKIX4SCC>(out, 0x6C, 0xE800029Cu);
}
int create_ap4scc(CDrawBase*, FieldFormats* out) {
    return create_postal<CBarcodeFieldFormatAP4SCC>(out, 0x57, 0xE800027Fu);
}

// Checks both types under the guard, then copies attributes and places the symbol outside it, so a
// throw from those later steps reaches the caller; fill_ap4scc catches it in its own guard.
int fill_postnet(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                 int origin_y, int, int label_height, double zoom) {
    controller.above_label = 0;
    CBarcodeFieldFormatPostNet* f = nullptr;
    CBarcode_PostNet* o = nullptr;
    if (!CGlobal::guard(0x1D6, [&] {
            // A format that fails this cast is turned down before the object is looked at.
            f = dynamic_cast<CBarcodeFieldFormatPostNet*>(field_format);
            if (!f) platform::throw_code(0xE400012Cu);
            o = &barcode_cast<CBarcode_PostNet>(object, 0xE400012Du);
        }))
        return 1;
    fieldfill::copy_attributes(*o, *o, o->ratio, *f);
    f->option_flag_b = o->readable_option1;
    f->hold_to_specification = o->corner_lock;
    const auto p = fieldfill::placement(*o, origin_x, origin_y, label_height, zoom);
    return fieldfill::finish_linear(controller, *o, *f, p, fieldfill::ReadableRow::text_height,
                                    fieldfill::ReadableCentre::font_metrics);
}

// Returns 0 only if the common fill succeeds and the object is a CBarcode_AP4SCC; every other way
// out leaves the result at 1.
int fill_ap4scc(CCtrlBarcodeBase& controller, CDrawBase* object, CBarcodeFieldFormatBase* field_format, int origin_x,
                int origin_y, int extent, int label_height, double zoom) {
    int result = 1;
    CGlobal::guard(0x1AC, [&] {
        // This return leaves only the lambda. The guard then ends normally, and the failure is
        // reported through `result`, which is still 1.
        if (fill_postnet(controller, object, field_format, origin_x, origin_y, extent, label_height, zoom) != 0) return;
        auto& o = barcode_cast<CBarcode_AP4SCC>(object, 0xE40000EAu);
        // A format of another type just goes without the mode; the fill still counts as
        // successful.
        if (auto* f = dynamic_cast<CBarcodeFieldFormatAP4SCC*>(field_format)) f->customer_info_mode = o.format;
        result = 0;
    });
    return result;
}

} // namespace zelmark::writers
