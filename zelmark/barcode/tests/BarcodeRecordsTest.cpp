// Barcode records in the label file: hand-built bytes of every class, byte-identical round trips,
// version words, schemas and refused values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/archive/Archive.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode/CBarcode_KIX4SCC.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/model/CDataSource_ScreenData.h"

using namespace zelmark;
using platform::CArchive;
using platform::CArchiveException;

namespace {

// Collects the expected bytes of a record, low byte first. Each appender returns the same object
// by reference, so calls chain in file order and a chain can start on a temporary.
struct Bytes {
    std::string b;
    Bytes& u8(unsigned v) {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    // Low byte first: 0x8001 goes out as 01 80.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // The low half goes first, so 0x123456 becomes 56 34 12 00. Negative numbers arrive through
    // i32 as two's complement: -20 becomes EC FF FF FF.
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& i32(int v) { return u32(static_cast<std::uint32_t>(v)); }
    // The bit pattern is copied unchanged, so a stored double must match to the last bit and not
    // merely within a tolerance. 4.5 has the pattern 0x4012000000000000 and goes out as six zero
    // bytes, then 12 40.
    Bytes& f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        return u32(static_cast<std::uint32_t>(u)).u32(static_cast<std::uint32_t>(u >> 32));
    }
    // The length takes one byte and no terminator follows. The size is cut to eight bits, so this
    // suits only short texts such as the ones used here; "DATA1" becomes 05 and five characters.
    Bytes& str(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        b += s;
        return *this;
    }
    // A class record: new (0xFFFF, schema, name) or a back-reference to map entry `index`.
    Bytes& cls(const std::string& name) {
        // The name length is a 16-bit word and the name has no terminator, so a record is 6 bytes
        // plus the name: 18 for "CBarcodeBase". The offset sums in the tests below depend on this
        // size.
        u16(0xFFFF).u16(1).u16(static_cast<unsigned>(name.size()));
        b += name;
        return *this;
    }
    // The high bit tells a back-reference from a length or a new record: index 2 gives 0x8002,
    // bytes 02 80.
    Bytes& ref(unsigned index) { return u16(0x8000 | index); }
    Bytes& raw(const std::string& s) {
        b += s;
        return *this;
    }
};

// Distinct values in every stored field, so that a field out of order shows.
void fill_base(CBarcodeBase& o, int seed) {
    // type_index is left alone on purpose: it keeps the value the constructor gave it, and
    // base_part takes it from the object, so the record must carry the index of the real class.
    o.readable_font.readable_paint = 1;
    o.readable_font.readable_setting = 2;
    o.readable_font.string_setting = "s";
    o.readable_font.back_color = 0xFFFFFF;
    o.readable_font.fore_color = 0x123456;
    o.readable_font.white_on_black = 1;
    o.readable_font.underline = 1;
    o.readable_font.strike_out = 0;
    o.readable_font.size = 14;
    o.readable_font.italic = 1;
    o.readable_font.bold = 0;
    o.readable_font.face_name = "Arial";
    // The seed goes into the text here and into symbol_width below, so seed 3 gives "DATA3" and
    // 303 and neighbouring cases do not share a record.
    o.layout.data_text = "DATA" + std::to_string(seed);
    // A 2-D symbol is encoded again from its data source when it is read: the source holds the
    // data text.
    if (o.data_sources.get_count() == 1) o.data_sources.set_value_at(0, o.layout.data_text);
    o.layout.encodable_text = "ENC";
    o.bar_height_mm = 4.5;
    o.layout.measures.bar_height = 45;
    o.narrow_width_mm = 0.25;
    o.layout.measures.narrow_width = 2.5;
    o.layout.measures.symbol_width = 300 + seed;
    o.layout.origin.x = 1000;
    o.layout.origin.y = -20;
    o.layout.measures.wide_width = 5.0;
    o.ratio = 2.0;
    o.readable_hidden = 0;
    o.readable_position = 1;
    o.readable_align = 2;
    o.readable_template = "(?)?";
    o.readable_h_offset_mm = 0.5;
    o.layout.measures.readable_h_offset = 5;
    // Both characters take a single byte in the record: '*' is 2A, and the stop character is the
    // unprintable byte 01, which must survive as it is.
    o.start_char = '*';
    o.stop_char = 1;
    o.readable_v_offset_mm = 0.75;
    o.layout.measures.readable_v_offset = 7;
    o.mark_offsets = platform::CRect(1, 2, 3, 4);
    o.layout.measures.text_height = 40;
    o.layout.measures.text_width = 160;
    o.template_on = 1;
    o.layout.measures.font_descent = 9;
    o.layout.measures.font_ascent = 33;
    o.layout.measures.font_internal_leading = 6;
    o.layout.measures.font_external_leading = 1;
    o.layout.measures.font_height = 42;
    o.saved_origin = {11, 12};
    o.saved_rotation = 90;
    o.layout.measures.guard_extension = 17.0;
    o.guard_extension_mm = 1.7;
    // EveryClassByteForByteAndBack puts the case's own flag back after this call, because the flag
    // decides what a MaxiCode record contains.
    o.layout.valid = 1;
    o.readable_option2 = 1;
    o.readable_option1 = 0;
    o.min_module_width_mm = 0.125;
    o.max_module_multiple = 50;
}

// The barcode part as the file lays it out: class record, version, the font's own part, the
// device-context slot and the fields in their order.
Bytes base_part(const CBarcodeBase& o, bool first = true) {
    // With first true the two classes are written as new records. With first false, for a barcode
    // nested inside another one, they are back-references to map entries 2 and 3, which the outer
    // barcode has already filled.
    Bytes e;
    if (first) e.cls("CBarcodeBase");
    else e.ref(2);
    // A four-byte version follows the class record or the reference alike, separate from the
    // 16-bit schema inside a new record.
    e.u32(1);
    const CFontInfo& f = o.readable_font;
    if (first) e.cls("CFontInfo");
    else e.ref(3);
    e.u32(1)
        .i32(f.readable_paint)
        .i32(f.readable_setting)
        .str(f.string_setting)
        .u32(f.back_color)
        .u32(f.fore_color)
        .i32(f.white_on_black)
        .i32(f.underline)
        .i32(f.strike_out)
        .i32(f.size)
        .i32(f.italic)
        .i32(f.bold)
        .str(f.face_name);
    // The device-context slot is expected as four zero bytes; after it the fields follow without
    // gaps. Moving a line in this chain changes the expected file format, not just the test.
    e.u32(0)
        .str(o.layout.data_text)
        .str(o.layout.encodable_text)
        .f64(o.bar_height_mm)
        .i32(o.layout.measures.bar_height)
        .f64(o.narrow_width_mm)
        .f64(o.layout.measures.narrow_width)
        .i32(o.layout.measures.symbol_width)
        .i32(o.layout.origin.x)
        .i32(o.layout.origin.y)
        .i32(o.type_index)
        .f64(o.layout.measures.wide_width)
        .f64(o.ratio)
        .i32(o.readable_hidden)
        .i32(o.readable_position)
        .i32(o.readable_align)
        .str(o.readable_template)
        .f64(o.readable_h_offset_mm)
        .i32(o.layout.measures.readable_h_offset)
        .u8(static_cast<unsigned char>(o.start_char))
        .u8(static_cast<unsigned char>(o.stop_char))
        .f64(o.readable_v_offset_mm)
        .i32(o.layout.measures.readable_v_offset)
        .i32(o.mark_offsets.left)
        .i32(o.mark_offsets.top)
        .i32(o.mark_offsets.right)
        .i32(o.mark_offsets.bottom)
        .i32(o.layout.measures.text_height)
        .i32(o.layout.measures.text_width)
        .i32(o.template_on)
        .i32(o.layout.measures.font_descent)
        .i32(o.layout.measures.font_ascent)
        .i32(o.layout.measures.font_internal_leading)
        .i32(o.layout.measures.font_external_leading)
        .i32(o.layout.measures.font_height)
        .i32(o.saved_origin.x)
        .i32(o.saved_origin.y)
        .i32(o.saved_rotation)
        .f64(o.layout.measures.guard_extension)
        .f64(o.guard_extension_mm)
        .i32(o.layout.valid)
        .i32(o.readable_option2)
        .i32(o.readable_option1)
        .f64(o.min_module_width_mm)
        .i32(o.max_module_multiple);
    return e;
}

// The CDrawBase part as the model writes it (its own record, covered by the model's tests).
std::string drawbase_part(CDrawBase& o) {
    // The qualified call bypasses virtual dispatch, so only the base part is written. A new
    // archive has an empty class map, so the result begins with a full "CDrawBase" record even
    // when the object is nested in another one.
    CArchive ar(CArchive::store);
    o.CDrawBase::Serialize(ar);
    return ar.GetBuffer();
}

// Serialize is called directly and not through WriteObject, so no tag for the object itself comes
// first. That is why CDrawBase is map entry 1 and the references 1 to 3 used in this file are
// right.
std::string store(CDrawBase& o) {
    CArchive ar(CArchive::store);
    o.Serialize(ar);
    return ar.GetBuffer();
}

// Reads into an object the caller has already made. A reader that stops early fails the check on
// the remaining bytes; when Serialize throws, the exception passes to the caller and that check is
// not reached.
void load(CDrawBase& o, const std::string& bytes) {
    CArchive ar(bytes, "t.sav");
    o.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

// One row of the byte test: make sets the fields particular to the class, and own builds the bytes
// that follow the barcode part. own receives the stored object since some parts repeat values that
// fill_base sets later, such as the narrow width.
struct Case {
    const char* name;
    std::function<std::unique_ptr<CBarcodeBase>()> make;
    // The parts after the barcode part; map entries 1-3 are CDrawBase, CBarcodeBase, CFontInfo.
    std::function<Bytes(const CBarcodeBase&)> own;
};

// T has to be named by the caller, as it cannot be deduced from a lambda. An empty std::function
// tests false, so classes with nothing to set can leave out the argument.
template <class T> std::unique_ptr<CBarcodeBase> made(std::function<void(T&)> set = {}) {
    auto p = std::make_unique<T>();
    if (set) set(*p);
    return p;
}

// An object with one screen-data source (which fill_base gives the data text).
template <class T> std::unique_ptr<CBarcodeBase> made_with_source(std::function<void(T&)> set = {}) {
    // The source is appended after the setter has run. fill_base copies the data text into it only
    // when the list holds exactly one source.
    auto p = made<T>(set);
    p->data_sources.sources.append(std::make_unique<CDataSource_ScreenData>());
    return p;
}

// The position in this list fixes the seed, counted from 1. Each own part starts with a new class
// record, because the parts before it name only CDrawBase, CBarcodeBase and CFontInfo.
std::vector<Case> cases() {
    std::vector<Case> c;
    // A chain of appenders yields a reference to the temporary, and returning that by value would
    // copy the string. std::move hands the string over before the temporary ends; the same pattern
    // recurs in the rows below.
    c.push_back(
        {"Codabar",
         [] {
             return made<CBarcode_Codabar>([](auto& o) {
                 o.codabar_start = 'b';
                 o.codabar_stop = 'd';
             });
         },
         [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_Codabar").u32(1).u8('b').u8('d')); }});
    c.push_back({"Code128",
                 [] {
                     return made<CBarcode_Code128>([](auto& o) {
                         o.code_set_mode = 4;
                         // The count 9 deliberately differs from the seven characters of the code
                         // set text, so the record must hold the count as its own number and not
                         // one worked out from the text.
                         o.layout.code128.symbol_chars = 9;
                         o.layout.code128.code_sets = "Bab&D12";
                     });
                 },
                 [](const CBarcodeBase&) {
                     return std::move(Bytes().cls("CBarcode_Code128").u32(1).i32(4).i32(9).str("Bab&D12"));
                 }});
    c.push_back({"Code39",
                 [] {
                     return made<CBarcode_Code39>([](auto& o) {
                         o.check_mode = 1;
                         o.code39_switching = 0;
                     });
                 },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_Code39").u32(1).i32(1).i32(0)); }});
    // Only check_mode is set, yet the second number is expected to be 1 and the record name is
    // CBarcode_Code39: the switching flag comes from the constructor, and the subclass adds no
    // part.
    c.push_back({"Code39_allASCII", [] { return made<CBarcode_Code39_allASCII>([](auto& o) { o.check_mode = 1; }); },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_Code39").u32(1).i32(1).i32(1)); }});
    // The class has no fields of its own to store, but its class record and version word are still
    // there.
    c.push_back({"Code93", [] { return made<CBarcode_Code93>(); },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_Code93").u32(1)); }});
    c.push_back({"I2of5",
                 [] {
                     return made<CBarcode_I2of5>([](auto& o) {
                         // Six different values, so two swapped fields show. In the file the
                         // margin in modules comes before the width in modules: 2, 6, 3, 4, 5, 1.
                         o.bearer_style = 2;
                         o.bearer_width = 6;
                         o.bearer_margin = 3;
                         o.bearer_margin_modules = 4;
                         o.bearer_width_modules = 5;
                         o.check_digit_on = 1;
                     });
                 },
                 [](const CBarcodeBase&) {
                     return std::move(Bytes().cls("CBarcode_I2of5").u32(1).i32(2).i32(6).i32(3).i32(4).i32(5).i32(1));
                 }});
    c.push_back({"MSI",
                 [] {
                     return made<CBarcode_MSI>([](auto& o) {
                         // The variant is expected in the record even though the check is off.
                         o.msi_check_on = 0;
                         o.msi_check_variant = 3;
                     });
                 },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_MSI").u32(1).i32(0).i32(3)); }});
    c.push_back({"Telepen", [] { return made<CBarcode_Telepen>([](auto& o) { o.numeric_mode = 0; }); },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_Telepen").u32(1).u32(0)); }});
    // Builds the expected UPCA part for one add-on kind; UPCA, EAN13, EAN8 and UPCE share it, and
    // each writes it under the name CBarcode_UPCA. Kinds 1 and 2 are followed by a nested barcode,
    // kind 0 ends after its four numbers.
    auto upca = [](int kind) {
        return [kind](const CBarcodeBase& o) {
            Bytes e;
            // The constants 3, 0 and 1 are the values upca_fill sets, so the two must be changed
            // together.
            e.cls("CBarcode_UPCA").u32(1).i32(kind).i32(3).i32(0).i32(1);
            const auto& u = static_cast<const CBarcode_UPCA&>(o);
            if (kind == 1 || kind == 2) {
                // The member the object owns (storing it writes it).
                CBarcodeBase& m =
                    kind == 1 ? static_cast<CBarcodeBase&>(*u.addon2) : static_cast<CBarcodeBase&>(*u.addon5);
                // The member's parts, without an object tag: CDrawBase, CBarcodeBase (classes
                // already written), then its own part.
                std::string d = drawbase_part(m);
                // drawbase_part wrote a full class record of 2 + 2 + 2 + 9 = 15 bytes. Inside the
                // outer object that class is already known, so those bytes are cut off and a
                // reference to entry 1 takes their place; the version and fields stay.
                e.ref(1).raw(d.substr(2 + 2 + 2 + std::strlen("CDrawBase")));
                // fill_base is not applied to the member, so its fields come from the member
                // itself. Both kinds end with a CBarcode_EANUPC_2digit part, the 5-digit one
                // included.
                e.raw(base_part(m, false).b)
                    .cls("CBarcode_EANUPC_2digit")
                    .u32(1)
                    .i32(static_cast<const CBarcode_EANUPC_2digit&>(m).stand_alone);
            }
            return e;
        };
    };
    // Only kind 1 gets a ready-made member. With kind 2 the addon5 pointer is left as the
    // constructor made it, which is the case the EAN8 row needs.
    auto upca_fill = [](CBarcode_UPCA& o, int kind) {
        o.addon_kind = kind;
        o.addon_layout = 3;
        o.outer_digits_in_quiet_zone = 0;
        o.outer_digits_small = 1;
        if (kind == 1) {
            o.addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
            // A separate 2-digit symbol starts with 1 here, as its own row below expects without
            // setting it, so 0 proves that the stored value is used.
            o.addon2->stand_alone = 0;
            o.addon2->layout.data_text = "12";
        }
    };
    c.push_back({"UPCA", [=] { return made<CBarcode_UPCA>([=](auto& o) { upca_fill(o, 1); }); }, upca(1)});
    c.push_back({"EAN13", [=] { return made<CBarcode_EAN13>([=](auto& o) { upca_fill(o, 0); }); }, upca(0)});
    // A 5-digit add-on kind without a member writes a freshly made one.
    c.push_back({"EAN8", [=] { return made<CBarcode_EAN8>([=](auto& o) { upca_fill(o, 2); }); },
                 [=](const CBarcodeBase& o) {
                     Bytes e = upca(2)(o);
                     return e;
                 }});
    c.push_back({"UPCE",
                 [=] {
                     return made<CBarcode_UPCE>([=](auto& o) {
                         upca_fill(o, 0);
                         o.number_system = 1;
                         o.long_data_form = 1;
                     });
                 },
                 [=](const CBarcodeBase& o) {
                     // The parts follow the class hierarchy from base to derived: the UPCA part
                     // with no add-on, then the part for number_system and long_data_form.
                     Bytes e = upca(0)(o);
                     e.cls("CBarcode_UPCE").u32(1).i32(1).i32(1);
                     return e;
                 }});
    c.push_back({"EANUPC_2digit", [] { return made<CBarcode_EANUPC_2digit>(); },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_EANUPC_2digit").u32(1).i32(1)); }});
    // The 5-digit class has no part under its own name; its flag is written by the 2-digit class.
    c.push_back({"EANUPC_5digit", [] { return made<CBarcode_EANUPC_5digit>([](auto& o) { o.stand_alone = 0; }); },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_EANUPC_2digit").u32(1).i32(0)); }});
    // PostNet comes first for the whole family, and rm adds the RM4SCC part: two doubles in
    // millimetres, then the two heights as integers. The literals repeat the values from rm_fill.
    auto postal = [](const CBarcodeBase& o, bool rm) {
        Bytes e;
        e.cls("CBarcode_PostNet").u32(1).i32(static_cast<const CBarcode_PostNet&>(o).corner_lock);
        if (rm) e.cls("CBarcode_RM4SCC").u32(1).f64(3.135).f64(1.275).i32(31).i32(12);
        return e;
    };
    auto rm_fill = [](CBarcode_RM4SCC& o) {
        o.corner_lock = 1;
        o.ascender_height_mm = 3.135;
        o.tracker_height_mm = 1.275;
        // The accessors return references, so these lines write into the object.
        o.ascender_height() = 31;
        o.tracker_height() = 12;
    };
    c.push_back({"PostNet", [] { return made<CBarcode_PostNet>([](auto& o) { o.corner_lock = 1; }); },
                 [=](const CBarcodeBase& o) { return postal(o, false); }});
    c.push_back({"RM4SCC", [=] { return made<CBarcode_RM4SCC>(rm_fill); },
                 [=](const CBarcodeBase& o) { return postal(o, true); }});
    // JP4SCC and KIX4SCC expect the same names and bytes after the barcode part as RM4SCC; only
    // type_index in the barcode part can tell such records apart.
    c.push_back({"JP4SCC", [=] { return made<CBarcode_JP4SCC>([=](auto& o) { rm_fill(o); }); },
                 [=](const CBarcodeBase& o) { return postal(o, true); }});
    c.push_back({"KIX4SCC", [=] { return made<CBarcode_KIX4SCC>([=](auto& o) { rm_fill(o); }); },
                 [=](const CBarcodeBase& o) { return postal(o, true); }});
    c.push_back({"AP4SCC",
                 [=] {
                     return made<CBarcode_AP4SCC>([=](auto& o) {
                         rm_fill(o);
                         o.format = 2;
                     });
                 },
                 [=](const CBarcodeBase& o) {
                     Bytes e = postal(o, true);
                     // The format comes last, behind the PostNet and RM4SCC parts.
                     e.cls("CBarcode_AP4SCC").u32(1).i32(2);
                     return e;
                 }});
    // Serves QrCode and MicroQrCode, which both write under the name CBarcode_QrCode. The narrow
    // width appears a second time here, and it is read from the object because fill_base changes
    // it to 0.25 after make has run.
    auto qr = [](const CBarcodeBase& o) {
        const auto& q = static_cast<const CBarcode_QrCode&>(o);
        return std::move(
            Bytes().cls("CBarcode_QrCode").u32(1).f64(o.narrow_width_mm).i32(q.pixel_size()).i32(q.error_level));
    };
    c.push_back({"QrCode",
                 [] {
                     return made_with_source<CBarcode_QrCode>([](auto& o) {
                         o.pixel_size() = 87;
                         o.error_level = 3;
                     });
                 },
                 qr});
    c.push_back({"MicroQrCode",
                 [] {
                     return made_with_source<CBarcode_MicroQrCode>([](auto& o) {
                         o.pixel_size() = 40;
                         o.error_level = 1;
                     });
                 },
                 qr});
    c.push_back({"DataMatrix",
                 [] {
                     return made_with_source<CBarcode_DataMatrix>([](auto& o) {
                         // Width and height, columns and rows, and the fixed pair all differ, so a
                         // swap within a pair would change the bytes.
                         o.pixel_width() = 100;
                         o.pixel_height() = 50;
                         o.layout.columns = 18;
                         o.layout.rows = 8;
                         o.layout.fixed_columns = 36;
                         o.layout.fixed_rows = 12;
                         o.shape = 0;
                     });
                 },
                 [](const CBarcodeBase& o) {
                     return std::move(Bytes()
                                          .cls("CBarcode_DataMatrix")
                                          .u32(1)
                                          .f64(o.narrow_width_mm)
                                          .i32(100)
                                          .i32(50)
                                          .i32(18)
                                          .i32(8)
                                          .i32(36)
                                          .i32(12)
                                          .i32(0));
                 }});
    c.push_back({"Pdf417",
                 [] {
                     return made_with_source<CBarcode_Pdf417>([](auto& o) {
                         // The three flags are stored as 1, 0, 1 in the order truncated,
                         // auto_columns, auto_level. The row height and the narrow width follow as
                         // doubles, before the pixel sizes.
                         o.row_minimum = 4;
                         o.columns() = 3;
                         o.security_level() = 2;
                         o.truncated = 1;
                         o.auto_columns = 0;
                         o.auto_level = 1;
                         o.row_height = 3.0;
                         o.pixel_width() = 210;
                         o.pixel_height() = 90;
                     });
                 },
                 [](const CBarcodeBase& o) {
                     return std::move(Bytes()
                                          .cls("CBarcode_Pdf417")
                                          .u32(1)
                                          .i32(4)
                                          .i32(3)
                                          .i32(2)
                                          .i32(1)
                                          .i32(0)
                                          .i32(1)
                                          .f64(3.0)
                                          .f64(o.narrow_width_mm)
                                          .i32(210)
                                          .i32(90));
                 }});
    // A MaxiCode symbol that could not be encoded keeps its points in the record.
    c.push_back(
        {"MaxiCode",
         [] {
             return made<CBarcode_MaxiCode>([](auto& o) {
                 o.mode = "3";
                 // With the flag at 0 the record holds the count, then the x values together, then
                 // the y values: 3, 5, 6, 7, 8, 9, 10. They are not stored as x, y pairs.
                 o.layout.valid = 0;
                 o.layout.maxi.xs = {5, 6, 7};
                 o.layout.maxi.ys = {8, 9, 10};
                 o.layout.maxi.point_count = 3;
             });
         },
         [](const CBarcodeBase&) {
             return std::move(
                 Bytes().cls("CBarcode_MaxiCode").u32(1).str("3").i32(3).i32(5).i32(6).i32(7).i32(8).i32(9).i32(10));
         }});
    // Same class with a usable symbol: one point is set, yet the expected part ends after the mode
    // text. A point written by mistake would lengthen the record and fail the comparison.
    c.push_back({"MaxiCodeValid",
                 [] {
                     return made_with_source<CBarcode_MaxiCode>([](auto& o) {
                         o.mode = "4";
                         o.layout.maxi.xs = {5};
                         o.layout.maxi.ys = {6};
                         o.layout.maxi.point_count = 1;
                     });
                 },
                 [](const CBarcodeBase&) { return std::move(Bytes().cls("CBarcode_MaxiCode").u32(1).str("4")); }});
    return c;
}

} // namespace

TEST(BarcodeRecords, EveryClassByteForByteAndBack) {
    CBarcodeList::register_classes();
    int seed = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBarcodeBase> o = c.make();
        // fill_base sets the flag to 1. Without saving it here, the MaxiCode row would lose its 0
        // and its points would no longer be expected in the record.
        const int valid = o->layout.valid;
        fill_base(*o, ++seed);
        o->layout.valid = valid;
        // Storing must come before the expected bytes are built: the EAN8 row asks for a 5-digit
        // add-on without providing one, and its builder dereferences addon5, so it relies on the
        // member that storing supplies.
        const std::string bytes = store(*o);
        // The first part is produced by the model's own code, so this comparison checks only that
        // it stands first; the barcode part and what follows are checked against hand-built bytes.
        const std::string expected = drawbase_part(*o) + base_part(*o).b + c.own(*o).b;
        EXPECT_EQ(bytes, expected);

        // Read into a new object of the same class and written again: the same bytes.
        std::unique_ptr<platform::CObject> fresh(o->GetRuntimeClass()->CreateObject());
        // The cast holds because the new object comes from the runtime class of a barcode. fresh
        // remains the owner.
        auto* copy = static_cast<CBarcodeBase*>(fresh.get());
        load(*copy, bytes);
        // Comparing a second store covers each stored field at once: one that was read wrongly or
        // skipped would come out different.
        EXPECT_EQ(store(*copy), bytes);
        EXPECT_EQ(copy->layout.data_text, o->layout.data_text);
        EXPECT_EQ(copy->type_index, o->type_index);
    }
}

TEST(BarcodeRecords, ObjectsComeBackByClassThroughTheRegistry) {
    // The result must be 24 whether or not an earlier test in the same process has already
    // registered the classes.
    ASSERT_EQ(CBarcodeList::register_classes(), 24);
    for (int type = 0; type < 24; ++type) {
        const CSymbology* s = CBarcodeList::get(type);
        ASSERT_NE(s, nullptr);
        // Looking up the stored name must give the same descriptor object, not just an equal name,
        // since the comparison below is between pointers.
        const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(s->cls->m_lpszClassName);
        ASSERT_EQ(cls, s->cls);
        std::unique_ptr<CBarcodeBase> o(static_cast<CBarcodeBase*>(cls->CreateObject()));
        EXPECT_EQ(o->type_index, type) << s->cls->m_lpszClassName;
        EXPECT_EQ(o->kind, CDrawBase::kBarcode);
        o->data_sources.sources.append(std::make_unique<CDataSource_ScreenData>());

        CArchive out(CArchive::store);
        // Unlike store, WriteObject puts the object's own class in front, and the reader has to
        // create the right class from that alone.
        out.WriteObject(o.get());
        CArchive in(out.GetBuffer(), "t.sav");
        std::unique_ptr<CBarcodeBase> back = platform::ReadOwnedObject<CBarcodeBase>(in);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetRuntimeClass(), cls);
        EXPECT_EQ(back->type_index, type);
        EXPECT_EQ(back->data_sources.get_count(), 1);
    }
    // Valid types run from 0 to 23; one step past either end gives null.
    EXPECT_EQ(CBarcodeList::get(24), nullptr);
    EXPECT_EQ(CBarcodeList::get(-1), nullptr);
}

TEST(BarcodeRecords, VersionWords) {
    CBarcode_Code39 o;
    fill_base(o, 1);
    const std::string good = store(o);
    // Skips the CDrawBase part and then the class record of 2 + 2 + 2 + 12 = 18 bytes, which leads
    // to the barcode part's version word.
    const std::size_t base_version = drawbase_part(o).size() + 2 + 2 + 2 + std::strlen("CBarcodeBase");
    // Counted from the end: the Code39 part finishes with two 32-bit numbers, 8 bytes, and its
    // version takes the 4 bytes before them. A new stored field in Code39 would shift this offset.
    const std::size_t own_version = good.size() - 8 - 4;
    // The accepted words differ from 1 only in their top four bits, which the reader must ignore;
    // 0 and 2 differ below them and must be refused.
    struct V {
        std::size_t at;
        std::uint32_t word;
        bool accepted;
    } words[] = {
        {base_version, 0x10000001u, true}, {base_version, 0xF0000001u, true}, {base_version, 2, false},
        {base_version, 0, false},          {own_version, 0x80000001u, true},  {own_version, 2, false},
    };
    for (const V& v : words) {
        std::string bytes = good;
        // Overwrites the version in place, low byte first: 0x10000001 becomes 01 00 00 10. Nothing
        // else moves, so only the version can cause a refusal.
        for (int i = 0; i < 4; ++i) bytes[v.at + i] = static_cast<char>(v.word >> (8 * i));
        CBarcode_Code39 back;
        if (v.accepted) {
            load(back, bytes);
            EXPECT_EQ(back.check_mode, o.check_mode);
        } else {
            try {
                load(back, bytes);
                // This records the failure without throwing, so the remaining words are still
                // tried.
                ADD_FAILURE() << "version " << v.word << " accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
            }
        }
    }
}

TEST(BarcodeRecords, ClassesWithoutAnOwnPartTakeOnlySchemaOne) {
    CBarcodeList::register_classes();
    // The schema word of the object's class record: 1 is read, 2 is refused for the classes
    // without a part of their own, and any schema is read for the others.
    struct S {
        std::unique_ptr<CBarcodeBase> o;
        bool versionable;
    };
    std::vector<S> objects;
    objects.push_back({std::make_unique<CBarcode_EAN13>(), false});
    objects.push_back({std::make_unique<CBarcode_EAN8>(), false});
    objects.push_back({std::make_unique<CBarcode_EANUPC_5digit>(), false});
    objects.push_back({std::make_unique<CBarcode_JP4SCC>(), false});
    objects.push_back({std::make_unique<CBarcode_KIX4SCC>(), false});
    objects.push_back({std::make_unique<CBarcode_MicroQrCode>(), false});
    // This class is expected to accept schema 2, although the part it writes bears the name
    // CBarcode_Code39.
    objects.push_back({std::make_unique<CBarcode_Code39_allASCII>(), true});
    objects.push_back({std::make_unique<CBarcode_MSI>(), true});
    for (S& s : objects) {
        SCOPED_TRACE(s.o->GetRuntimeClass()->m_lpszClassName);
        CArchive out(CArchive::store);
        out.WriteObject(s.o.get());
        std::string bytes = out.GetBuffer();
        // The file starts FF FF 01 00, so index 2 is the low byte of the schema. Only the object's
        // own class record changes; those of the base classes further on keep schema 1.
        bytes[2] = 2; // the class record: 0xFFFF, then its schema
        CArchive in(bytes, "t.sav");
        if (s.versionable) {
            EXPECT_TRUE(platform::ReadOwnedObject<CBarcodeBase>(in));
        } else {
            try {
                // The result is dropped on purpose: only the exception matters here.
                platform::ReadOwnedObject<CBarcodeBase>(in);
                ADD_FAILURE() << "schema 2 accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
            }
        }
    }
}

TEST(BarcodeRecords, DamagedCountsAndSizesAreRefused) {
    // Spoils one field, stores the object and reports whether reading it fails for an expected
    // reason. Either cause counts, because a bad size may be caught by a range check or by running
    // out of bytes. A refusal for another cause gives false, and so does a successful read.
    auto refused = [](CBarcodeBase& o, CBarcodeBase& into, std::function<void(CBarcodeBase&)> damage) {
        damage(o);
        const std::string bytes = store(o);
        try {
            load(into, bytes);
            return false;
        } catch (const CArchiveException& e) {
            return e.m_cause == CArchiveException::badIndex || e.m_cause == CArchiveException::endOfFile;
        }
    };
    {
        CBarcode_Code39 a, b;
        // The first index past the last type, 23. The next check uses a new pair because the
        // damage stays in the source object and a failed read may leave the target half filled.
        EXPECT_TRUE(refused(a, b, [](CBarcodeBase& o) { o.type_index = 24; }));
        CBarcode_Code39 c, d;
        EXPECT_TRUE(refused(c, d, [](CBarcodeBase& o) { o.type_index = -1; }));
    }
    {
        CBarcode_Code128 a, b;
        EXPECT_TRUE(
            refused(a, b, [](CBarcodeBase& o) { static_cast<CBarcode_Code128&>(o).layout.code128.symbol_chars = -1; }));
        CBarcode_Code128 c, d;
        // Close to the largest int, so a reader that adds to the count or multiplies it without
        // care would overflow.
        EXPECT_TRUE(refused(
            c, d, [](CBarcodeBase& o) { static_cast<CBarcode_Code128&>(o).layout.code128.symbol_chars = 0x7FFFFFF0; }));
    }
    {
        CBarcode_I2of5 a, b;
        EXPECT_TRUE(refused(a, b, [](CBarcodeBase& o) { static_cast<CBarcode_I2of5&>(o).bearer_margin = 2000000000; }));
        CBarcode_I2of5 c, d;
        EXPECT_TRUE(refused(c, d, [](CBarcodeBase& o) { static_cast<CBarcode_I2of5&>(o).bearer_width = -3; }));
    }
    {
        CBarcode_QrCode a, b;
        // QR codes have four error correction levels, numbered here from 0, so 4 is the first
        // value out of range.
        EXPECT_TRUE(refused(a, b, [](CBarcodeBase& o) { static_cast<CBarcode_QrCode&>(o).error_level = 4; }));
        CBarcode_DataMatrix c, d;
        // The largest Data Matrix symbol has 144 rows; 145 is one too many.
        EXPECT_TRUE(
            refused(c, d, [](CBarcodeBase& o) { static_cast<CBarcode_DataMatrix&>(o).layout.fixed_rows = 145; }));
        CBarcode_Pdf417 e, f;
        // PDF417 allows at most 30 data columns.
        EXPECT_TRUE(refused(e, f, [](CBarcodeBase& o) { static_cast<CBarcode_Pdf417&>(o).columns() = 31; }));
    }
    // A MaxiCode point count that is negative or larger than the bytes that follow.
    CBarcode_MaxiCode m;
    // The points are in the record only when the flag is 0, so the count can be damaged only in
    // that form.
    m.layout.valid = 0;
    m.layout.maxi.xs = {1, 2};
    m.layout.maxi.ys = {3, 4};
    m.layout.maxi.point_count = 2;
    const std::string good = store(m);
    // Two x and two y values of 4 bytes each fill the last 16 bytes, and the count stands in the 4
    // bytes before them.
    const std::size_t count_at = good.size() - 16 - 4;
    // The first is -1 as an int. A count of 3 needs 24 bytes where 16 are left. 0x40000000 times 4
    // is 2^32, which wraps to 0 in 32 bits, so a size check done in that width would let it pass.
    for (std::uint32_t n : {0xFFFFFFFFu, 3u, 0x40000000u}) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[count_at + i] = static_cast<char>(n >> (8 * i));
        CBarcode_MaxiCode back;
        EXPECT_THROW(load(back, bytes), CArchiveException) << n;
    }
}

TEST(BarcodeRecords, TwoDimensionalSymbolsSavedInvalidComeBackWithTheSampleSource) {
    std::vector<std::unique_ptr<CBarcodeBase>> objects;
    objects.push_back(std::make_unique<CBarcode_QrCode>());
    objects.push_back(std::make_unique<CBarcode_MicroQrCode>());
    objects.push_back(std::make_unique<CBarcode_DataMatrix>());
    objects.push_back(std::make_unique<CBarcode_Pdf417>());
    for (auto& o : objects) {
        // The flag is set by hand further down, so both outcomes are tried with the same text and
        // without having to make an encoding fail.
        for (int valid : {0, 1}) {
            // The object is used for both passes, so the source from the first pass has to go
            // before a new one is added.
            o->data_sources.remove_all();
            auto s = std::make_unique<CDataSource_ScreenData>();
            s->set_value("mine");
            o->data_sources.sources.append(std::move(s));
            o->layout.valid = valid;
            std::unique_ptr<platform::CObject> fresh(o->GetRuntimeClass()->CreateObject());
            auto* back = static_cast<CBarcodeBase*>(fresh.get());
            load(*back, store(*o));
            // Exactly one source is expected for either flag, so with 0 the sample takes the place
            // of the stored source and is not added beside it.
            ASSERT_EQ(back->data_sources.get_count(), 1);
            EXPECT_EQ(back->data_sources.get_text(), valid ? "mine" : "12345678");
        }
    }
}
