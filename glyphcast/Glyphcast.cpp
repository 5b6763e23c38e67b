#include "glyphcast/Glyphcast.h"

#include <array>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "glyphcast/CClassFactory.h"
#include "glyphcast/DisplayParams.h"
#include "platform/gdi/CDC.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/render/CBarcodePainter.h"

namespace glyphcast {

using zelmark::CBarcodeBase;
using zelmark::CCtrlBarcodeBase;
using zelmark::CGlobal;
namespace units = zelmark::units;

namespace {

// The library's application object: made when the library loads, with no behaviour of its own.
class CGlyphcastApp {
public:
    CGlyphcastApp() = default;
};
[[maybe_unused]] const CGlyphcastApp theApp;

// What one thread draws with, by symbology id: the controller, the object each record is applied
// to, and that object's defaults as made, which the options a record may leave unset start from.
// Made on the thread's first drawing of the symbology and kept for the next.
struct Slot {
    std::unique_ptr<CCtrlBarcodeBase> ctrl;
    std::unique_ptr<CBarcodeBase> object;
    std::unique_ptr<CBarcodeBase> defaults;
    // The storage of the bars the drawings gather.
    std::vector<platform::CRect> bars;
};
constexpr int kSlots = 32;
constexpr bool ids_fit() {
    for (const zelmark::symbology::Row& r : zelmark::symbology::kRows)
        if (r.glyphcast.id >= kSlots) return false;
    return true;
}
static_assert(ids_fit(), "a slot for every symbology id");

Slot* slot_of(int id) {
    thread_local std::array<Slot, kSlots> slots;
    return id >= 0 && id < kSlots ? &slots[static_cast<std::size_t>(id)] : nullptr;
}

// The options a record or its option string set only for some values, back at the defaults of
// symbology `id`.
void reset_options(CBarcodeBase& o, const CBarcodeBase& d, int id) {
    o.readable_align = d.readable_align;
    o.readable_template = d.readable_template;
    o.guard_extension_mm = d.guard_extension_mm;
    o.layout.measures.guard_extension = d.layout.measures.guard_extension;
    o.start_char = d.start_char;
    o.stop_char = d.stop_char;
    auto both = [&](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return std::pair<T&, const T&>(static_cast<T&>(o), static_cast<const T&>(d));
    };
    switch (id) {
    case kIdCode128: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_Code128*>(nullptr));
        c.code_set_mode = f.code_set_mode;
        break;
    }
    case kIdCodabar: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_Codabar*>(nullptr));
        c.codabar_start = f.codabar_start, c.codabar_stop = f.codabar_stop;
        break;
    }
    case kIdMSI: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_MSI*>(nullptr));
        c.msi_check_variant = f.msi_check_variant;
        break;
    }
    case kIdAP4SCC: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_AP4SCC*>(nullptr));
        c.format = f.format;
        break;
    }
    case kIdQrCode:
    case kIdMicroQr: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_QrCode*>(nullptr));
        c.error_level = f.error_level;
        break;
    }
    case kIdDataMatrix: {
        auto [c, f] = both(static_cast<zelmark::CBarcode_DataMatrix*>(nullptr));
        c.layout.fixed_columns = f.layout.fixed_columns, c.layout.fixed_rows = f.layout.fixed_rows;
        c.layout.columns = f.layout.columns, c.layout.rows = f.layout.rows;
        break;
    }
    default: break;
    }
}

// The thread's object and controller for the key with the record applied; `ready` is false when
// the record could not be applied (the failure was shown). No controller: the key names no
// symbology, or making it failed (shown).
struct Prepared {
    Slot* slot = nullptr;
    CBarcodeBase* object = nullptr;
    CCtrlBarcodeBase* ctrl = nullptr;
    int id = kIdNone;
    bool ready = false;
};

// The symbology id of a key: the thread's last key is known without looking through the table.
int symbology_id(const std::string& key) {
    thread_local std::string last;
    thread_local int id = kIdNone;
    if (id == kIdNone || key != last) {
        id = CClassFactory::SymbologyId(key);
        last = key;
    }
    return id;
}

Prepared prepare(const std::string& key, platform::CDC* dc, int dpi, int label_height_mm, const DisplayTexts& texts) {
    Prepared p;
    p.id = symbology_id(key);
    Slot* s = slot_of(p.id);
    if (!s) return p;
    p.slot = s;
    CClassFactory factory;
    if (!s->ctrl) s->ctrl = factory.CreateCtrlByKey(key);
    if (!s->ctrl) return p;
    p.ctrl = s->ctrl.get();
    if (!s->object || !s->defaults) {
        // The symbology's own defaults first, for what the record does not set.
        s->object = factory.CreateObjectByKey(key, 0);
        s->defaults = factory.CreateObjectByKey(key, 0);
        if (!s->object || !s->defaults) {
            s->object.reset(), s->defaults.reset();
            return p;
        }
        p.ctrl->init_new_barcode(s->object.get(), dc, 0, 0, kDotZoom);
        p.ctrl->init_new_barcode(s->defaults.get(), dc, 0, 0, kDotZoom);
    } else {
        reset_options(*s->object, *s->defaults, p.id);
    }
    p.object = s->object.get();
    p.ready = SetDisplayParams(*p.ctrl, p.object, dc, dpi, label_height_mm, texts, p.id) == 0;
    if (p.ready) SetDisplayOptions(p.object, texts.Special, p.id);
    return p;
}

// The drawing entry: the object at its anchor, unselected, at `scale` (MaxiCode, whose geometry
// is in tenths of a millimetre, at dpi / 254), drawn in place by its controller through a painter
// made for the drawing, in units that are the device's dots, its readable font at `dpi`; the
// object's place and sizes are put back afterwards.
int draw_object_print(platform::CDC* dc, CCtrlBarcodeBase& ctrl, CBarcodeBase& o, double scale, int dpi, int id,
                      std::vector<platform::CRect>* bars) {
    const bool ok = CGlobal::guard(0x3D2, [&] {
        const int keep_x = o.layout.origin.x, keep_y = o.layout.origin.y, keep_selected = o.selected;
        const double keep_zoom = o.reference_scale, keep_height = o.bar_height_mm, keep_width = o.narrow_width_mm;
        if (id == kIdMaxiCode) {
            scale = dpi / 254.0;
            // The anchor stays in dots at the new scale.
            o.set_reference_scale(scale);
        }
        o.selected = 0;
        struct Restore {
            CBarcodeBase& o;
            int x, y, selected;
            double zoom, height, width;
            ~Restore() {
                o.layout.origin.x = x, o.layout.origin.y = y, o.selected = selected;
                o.reference_scale = zoom, o.bar_height_mm = height, o.narrow_width_mm = width;
            }
        } restore{o, keep_x, keep_y, keep_selected, keep_zoom, keep_height, keep_width};
        CGlobal::guard(0xC02, [&] {
            zelmark::CBarcodePainter painter(dc, 0, dpi);
            painter.set_picture_only(true);
            painter.borrow_storage(bars);
            const CCtrlBarcodeBase::PainterScope scope(ctrl, &painter);
            ctrl.draw_barcode(dc, &o, scale);
        });
    });
    return ok ? 0 : 1;
}

DisplayTexts texts_of(const _s_displaybarcode_param& p) {
    return {p.RotationAngle,    p.WideBarWidth,     p.NarrowBarWidth,   p.BarcodeHeight,   p.RowAddress,
            p.ColumnAddress,    p.ReadableFontName, p.ReadableFontSize, p.ReadableHOffset, p.ReadableVOffset,
            p.ReadablePosition, p.ReadableTemplate, p.ReadableAlign,    p.Special,         p.print_data,
            p.IsUnderLine,      p.IsStrikeOut,      p.IsReverse};
}

// "%4d" with its blanks as "0": 52 gives "0052", -5 "00-5".
std::string four_digits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", value);
    std::string s(buf);
    for (char& c : s)
        if (c == ' ') c = '0';
    return s;
}

// Hundredths of an inch of a dot value, truncated toward zero.
int hundredths(float dots, int dpi) { return units::trunc(static_cast<double>(dots) * 100 / dpi); }

} // namespace

std::int32_t draw(platform::CDC* dc, const _s_displaybarcode_param* param, Refusal* refusal) {
    if (refusal) *refusal = {};
    if (!param) return -1;
    const _s_displaybarcode_param& p = *param;
    const Prepared prepared = prepare(p.symbology_key, dc, p.dpi, p.label_height_mm, texts_of(p));
    if (!prepared.ctrl) return -1;
    if (!prepared.ready) return 0;
    // An empty value draws nothing.
    if (prepared.object->compose_data_text(nullptr).empty()) return 0;
    draw_object_print(dc, *prepared.ctrl, *prepared.object, kDotZoom, p.dpi, prepared.id, &prepared.slot->bars);
    // Data the symbology refuses is drawn as the invalid mark alone; the caller is told why.
    const zelmark::CBarcodeLayout& l = prepared.object->layout;
    if (l.valid != 0) return 0;
    if (refusal)
        *refusal = {zelmark::symbology::name(prepared.object->type_index),
                    zelfeed::CLanguage::TranslateTab_s(l.error_text)};
    return kRefused;
}

std::int32_t get_font_start(platform::CDC* dc, int dpi, platform::CSize label_size, std::string symbology_key,
                            std::string RotationAngle, std::string, std::string WideBarWidth,
                            std::string NarrowBarWidth, std::string BarcodeHeight, std::string RowAddress,
                            std::string ColumnAddress, std::string Special, std::string print_data,
                            std::string ReadableFontName, std::string ReadableFontSize, std::string ReadableHOffset,
                            std::string ReadableVOffset, std::string ReadablePosition, std::string ReadableTemplate,
                            std::string ReadableAlign, std::string* start_row, std::string* start_column) {
    // The readable text is neither underlined, struck out nor reversed here.
    static const std::string kNone;
    const DisplayTexts texts{RotationAngle,
                             WideBarWidth,
                             NarrowBarWidth,
                             BarcodeHeight,
                             RowAddress,
                             ColumnAddress,
                             ReadableFontName,
                             ReadableFontSize,
                             ReadableHOffset,
                             ReadableVOffset,
                             ReadablePosition,
                             ReadableTemplate,
                             ReadableAlign,
                             Special,
                             print_data,
                             kNone,
                             kNone,
                             kNone};
    const Prepared prepared = prepare(symbology_key, dc, dpi, label_size.cy, texts);
    if (!prepared.ctrl) return -1;
    if (!prepared.ready) return 0;
    CBarcodeBase& o = *prepared.object;
    CCtrlBarcodeBase& ctrl = *prepared.ctrl;

    // Measures the readable text: a memory device context with no picture of its own.
    platform::CDC measure;
    measure.CreateCompatibleDC(nullptr);
    {
        zelmark::CBarcodePainter painter(&measure, 0, dpi);
        const CCtrlBarcodeBase::PainterScope scope(ctrl, &painter);
        ctrl.draw_barcode(&measure, &o, kDotZoom);
    }
    measure.DeleteDC();

    // The readable text's reference point at its layout handle, then moved to the text's start.
    static constexpr int kHandles[2][3] = {{7, 9, 8}, {1, 3, 2}};
    const int position = o.readable_position == CBarcodeBase::kAbove ? 1 : 0;
    const int align = o.readable_align >= 0 && o.readable_align <= 2 ? o.readable_align : 0;
    zelmark::CHandleLayout l{};
    o.layout_at_handle(kHandles[position][align], kDotZoom, &l, 0);
    const int x = l.text.x, y = l.text.y, w = o.layout.measures.text_width, h = o.layout.measures.text_height,
              d = o.layout.measures.font_descent;
    const int along = align == CBarcodeBase::kAlignLeft ? 0 : align == CBarcodeBase::kAlignCentre ? w / 2 : w;
    const int across = position == 1 ? h - d : 0;
    platform::CPoint start(x, y);
    switch (o.rotation_degrees) {
    case 90: start = platform::CPoint(x - across, y + along); break;
    case 180: start = platform::CPoint(x + along, y + across); break;
    case 270: start = platform::CPoint(x + across, y - along); break;
    default: start = platform::CPoint(x - along, y - across); break;
    }

    const float a = static_cast<float>(o.layout.measures.font_ascent);
    const float hd = static_cast<float>(units::mm_to_dots(label_size.cy, dpi));
    const float px = static_cast<float>(start.x), py = static_cast<float>(start.y);
    float column = px, row = hd - py;
    switch (o.rotation_degrees) {
    case 90: column = px + a; break;
    case 180: row = hd - py + a; break;
    case 270: column = px - a; break;
    default: row = hd - py - a; break;
    }
    *start_row = four_digits(hundredths(row, dpi));
    *start_column = four_digits(hundredths(column, dpi));
    return 0;
}

} // namespace glyphcast
