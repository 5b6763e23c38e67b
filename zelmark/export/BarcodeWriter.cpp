// The barcode writer: the field-format builder over the symbology writers, and the "Barcode" and
// "BarcodeFont" elements.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/archive/Archive.h"
#include "platform/gdi/CSize.h"
#include "platform/text/CBase64.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/SymbologyWriters.h"
#include "zelmark/export/dpl/DplRecords.h"
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"
#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"
#include "zelmark/export/formats/CPrinterFontTable.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::writers {

using platform::CPoint;

namespace {

bool is_two_dimensional(int type) { return type == 6 || type == 14 || type == 16 || type == 17 || type == 23; }

// The code of a barcode whose class is not that of its symbology index.
std::uint32_t wrong_class_code(int type) {
    if (type <= 13) return 0xE4000093u + static_cast<std::uint32_t>(type);
    if (type == 23) return 0xE40000A1u;
    return 0xE40000A2u + static_cast<std::uint32_t>(type - 14);
}

void warn(const std::string& message, const std::string& name) {
    platform::message_box(zelfeed::CLanguage::TranslateTab_s(message) + name, {},
                          platform::MB_OK | platform::MB_ICONWARNING);
}

// The printer's barcode identifier of a symbology index; the EAN/UPC letters are upper case while
// the printer prints the readable line itself.
std::string barcode_identifier(const CBarcodeFieldFormatBase& f) {
    const bool hidden = f.readable_hidden == 1;
    switch (f.barcode_type) {
    case 1: return "i";
    case 2:
    case 3: return "a";
    case 4: return "o";
    case 5: return "e";
    case 6: return "W1c";
    case 7: return hidden ? "g" : "G";
    case 8: return hidden ? "f" : "F";
    case 9: return "m";
    case 10: return "n";
    case 11: {
        const auto* i25 = dynamic_cast<const CBarcodeFieldFormatI2of5*>(&f);
        return i25 && i25->check_mode == "UnChecked" ? "d" : "j";
    }
    case 14: return "MicroQrcode";
    case 15: return "k";
    case 16: return "z";
    case 17: return "W1D";
    case 19: return "t";
    case 20: return hidden ? "b" : "B";
    case 21: return hidden ? "c" : "C";
    case 23: return "u";
    default: return ""; // the postal codes
    }
}

// A printer number in 0..limit; `clamped` set when it had to be limited.
int limited(int v, int limit, bool* clamped) {
    if (v < 0 || v > limit) *clamped = true;
    return std::clamp(v, 0, limit);
}

// Where a readable text drawn into the label picture stands (view units at `zoom`): `text`
// measured at the resolution, placed by the object's readable position and alignment.
int layout_readable_text(platform::CDC* dc, int dpi, CBarcodeBase* o, CPoint* out, double zoom, CText* text) {
    platform::CSize measured;
    text->measure_text(dc, dpi, &measured);
    const int W = o->layout.measures.text_width, H = o->layout.measures.text_height;
    const int dx = (W - measured.cx) / 4, dy = (H - measured.cy) / 4, half = W / 2;
    const bool over = o->readable_position != 0;
    const int align = o->readable_align;
    if (align < 0 || align > 2) return 0;
    // Handles 7, 9, 8 under the bars (left, right, centre), 1, 3, 2 over them.
    static const int kHandles[2][3] = {{7, 9, 8}, {1, 3, 2}};
    CHandleLayout l{};
    if (o->layout_at_handle(kHandles[over][align], zoom, &l, 0) != 0) return 0;
    const int tx = l.text.x, ty = l.text.y;
    const int r = o->rotation_degrees;
    const int col = r == 0 ? 0 : r == 90 ? 1 : r == 180 ? 2 : r == 270 ? 3 : -1;
    if (col < 0) return 0;
    // Rows: under left, under centre, under right, over left, over centre, over right.
    const CPoint table[6][4] = {
        {{tx + half, ty + dy}, {tx + 2 * dy, ty - half}, {tx - half, ty}, {tx, ty + half}},
        {{tx + dx, ty}, {tx + 2 * dy, ty}, {tx, ty}, {tx, ty}},
        {{tx - half + dx, ty}, {tx, ty + half}, {tx + half, ty + 2 * dy}, {tx + dy, ty - half}},
        {{tx + half, ty - H}, {tx - H, ty - half}, {tx - half, ty + H}, {tx + H, ty + half}},
        {{tx, ty - H}, {tx - H, ty + dx}, {tx, ty + H}, {tx + H + dy, ty}},
        {{tx - half, ty - H}, {tx - H, ty + half}, {tx + half, ty + H}, {tx + H, ty - half}},
    };
    const int row = (over ? 3 : 0) + (align == 0 ? 0 : align == 2 ? 1 : 2);
    *out = table[row][col];
    return 0;
}

// The readable text's place in millimetres from the label's top-left corner, for drawing it into
// the label picture.
int place_readable_text(const WriterContext& w, CBarcodeBase* object, int origin_x, int origin_y, double* x_mm,
                        double* y_mm, CText* text) {
    const double zoom = w.draw.scale;
    CCtrlBarcodeBase* controller = w.symbology ? w.symbology(object->type_index) : nullptr;
    if (!controller) return 1;
    CPoint p;
    layout_readable_text(w.draw.dc, w.draw.dpi, object, &p, zoom, text);
    *x_mm = (p.x - origin_x) / 10.0 / zoom;
    *y_mm = (p.y - origin_y) / 10.0 / zoom;
    return 0;
}

// What a fill is handed besides the object and the field format.
struct BarcodePlacement {
    int origin_x = 0, origin_y = 0, extent = 0, label_height = 0, dpi = 0;
};

// Fills through the object's symbology writer and controller, which gets the printer resolution
// first.
int fill_one_barcode_field_format(const WriterContext& w, CBarcodeBase* object, CBarcodeFieldFormatBase* f,
                                  const BarcodePlacement& p) {
    CCtrlBarcodeBase* controller = w.symbology ? w.symbology(object->type_index) : nullptr;
    const SymbologyWriter* writer = symbology_writer(object->type_index);
    if (!controller || !writer) return 1;
    controller->export_dpi = p.dpi;
    return writer->fill(*controller, object, f, p.origin_x, p.origin_y, p.extent, p.label_height, w.draw.scale);
}

} // namespace

// ---- Builder -------------------------------------------------------------------------------------

int build_barcodes(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int extent,
                   int label_height, int* picture_count) {
    const double zoom = w.draw.scale;
    platform::CDC* dc = w.draw.dc;
    const int dpi = w.draw.dpi;
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    std::vector<std::string> device_fonts;
    list_device_fonts(doc, &device_fonts); // a failure was shown; no readable text finds a resident font
    int printer_dpi = 0;
    doc->paper_format.printer.GetPrinterResolution(&printer_dpi);
    int result = 0;
    for (const auto& item : doc->barcode_array.list) {
        auto* o = dynamic_cast<CBarcodeBase*>(item.get());
        if (!o || o->deleted || !o->printable) continue;
        CCtrlBarcodeBase* controller = nullptr;
        int printable_as_command = 0;
        // One barcode of another class than its symbology's is reported and left out; the others
        // are exported all the same, and the result tells of it.
        if (!CGlobal::guard(0x18A, [&] {
                const char* name = CBarcodeArray::class_name(o->type_index);
                const platform::CRuntimeClass* cls = name ? platform::CRuntimeClass::FromName(name) : nullptr;
                controller = w.symbology ? w.symbology(o->type_index) : nullptr;
                if (!cls || !o->IsKindOf(cls) || !controller) platform::throw_code(wrong_class_code(o->type_index));
                controller->query_option(&printable_as_command, o);
            })) {
            result = 1;
            continue;
        }
        if (!CGlobal::guard(0x42, [&] {
                // The variable mark is worked out anew by every export, for the export alone.
                int variable = 0;
                o->is_variable(&variable);
                const bool referenced = has_referrer(*doc, o);
                const int variable_flag = variable || referenced ? 1 : 0;
                if (!variable_flag && !printable_as_command) {
                    paint_for_export(dc, o, CPoint(offset_x, offset_y), dpi);
                    if (picture_count) *picture_count = 1;
                    return;
                }
                CPrinterFontSelector unused;
                const bool resident = map_printer_font(device_fonts, dpi, o->readable_font.bold,
                                                       o->readable_font.face_name, o->readable_font.size, &unused) == 0;
                bool readable_drawn = false;
                if (variable_flag != 1 && !o->readable_hidden && !resident) {
                    auto text = platform::allocate<CText>(0xE8000246u);
                    text->copy_data_sources(o);
                    text->angle = o->rotation_degrees / 180.0 * units::kPiF;
                    platform::LOGFONT lf = text->get_logfont();
                    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s",
                                  copy_bytes(o->readable_font.face_name, 31).c_str());
                    lf.lfHeight = o->layout.measures.text_height;
                    lf.lfUnderline = static_cast<std::uint8_t>(o->readable_font.underline == 1);
                    lf.lfStrikeOut = static_cast<std::uint8_t>(o->readable_font.strike_out == 1);
                    text->set_logfont(lf);
                    text->font_info.size = o->readable_font.size;
                    text->font_info.char_width = o->readable_font.char_width;
                    text->font_info.white_on_black = o->readable_font.white_on_black;
                    double x = 0, y = 0;
                    place_readable_text(w, o, origin_x, origin_y, &x, &y, text.get());
                    text->draw_print_at_point(CDrawContext::device(dc, zoom, {}, dpi), x, y);
                    readable_drawn = true;
                    if (picture_count) *picture_count += 1;
                }
                FieldFormats formats;
                symbology_writer(o->type_index)->create(o, &formats);
                const BarcodePlacement placement{origin_x, origin_y, extent, label_height, printer_dpi};
                for (auto& f : formats) {
                    if (!f) break;
                    if (fill_one_barcode_field_format(w, o, f.get(), placement) != 0) {
                        if (controller->above_label)
                            warn("This barcode lies above the label's top edge and is not printed: ", o->name);
                        break; // this one and the rest are deleted with `formats`
                    }
                    CBarcodeFieldFormatBase* kept = f.get();
                    doc->paper_format.label_setting.get_width(&kept->label_size.cx);
                    doc->paper_format.label_setting.get_height(&kept->label_size.cy);
                    kept->native_readable = !printable_as_command && variable_flag ? 1 : kept->native_readable;
                    kept->is_variable = variable_flag;
                    // A 2-D symbol never has a readable line, whatever its object's switch says.
                    if (!is_two_dimensional(o->type_index)) kept->readable_hidden = o->readable_hidden;
                    if (readable_drawn) kept->readable_as_text = 0;
                    doc->paper_format.dynamic_field_formats.add(std::move(f));
                }
            }))
            result = 1;
    }
    return result;
}

// ---- Command XML ---------------------------------------------------------------------------------

int write_barcode(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format,
                  CXml* xml) {
    auto* f = dynamic_cast<CBarcodeFieldFormatBase*>(field_format);
    if (!f || !xml || !counter) return 0;
    CZelmarkDoc* doc = w.doc;
    std::vector<std::string> device_fonts;
    if (!doc || list_device_fonts(doc, &device_fonts) != 0) return 1;
    int dpi = 0;
    doc->paper_format.printer.GetPrinterResolution(&dpi);

    const std::string name = platform::text::CBase64::encode(f->object_name);
    const std::string n = std::to_string(*counter);
    xml->addnode("DynamicArray", "Dynamic", "", "ID", n);
    const std::string p = dynamic_path(*counter), d = p + "/Detail";
    for (const auto& [element, text] : {std::pair<const char*, std::string>{"Number", n},
                                        {"Name", name},
                                        {"StartX", ""},
                                        {"StartY", ""},
                                        {"Width", ""},
                                        {"Hight", ""},
                                        {"Type", "Barcode"},
                                        {"SubType", f->type_keyword},
                                        {"Detail", ""}})
        xml->addnode(p, element, text, "", "");

    // Printer numbers below zero or beyond their places are limited, and the user is told.
    bool clamped = false;
    const int row = limited(mm_to_hundredths(f->row_mm), 9999, &clamped);
    const int column = limited(mm_to_hundredths(f->column_mm), 410, &clamped);
    double turned[2];
    int angle = 0;
    text_printer_origin(label_direction, f->label_size.cx, column, row, turned, f->rotation, &angle);
    if (label_direction != 1) f->has_judge_direction = 1;
    const int row_address = limited(units::trunc(turned[1]), 9999, &clamped);
    const int column_address = limited(units::trunc(turned[0]), 9999, &clamped);
    // An angle that is not a quarter turn (a damaged label file) still gives the record a rotation.
    const std::string rotation(dpl::rotation_digit(angle));

    if (f->barcode_type == 7 || f->barcode_type == 8 || f->barcode_type == 20 || f->barcode_type == 21)
        f->native_readable = f->readable_hidden == 1 ? 0 : 1;

    double dots = f->dot_size > 0 ? f->narrow_bar_width / f->dot_size : 0.0;
    if (dots == 0) dots = 1;
    const int m = units::trunc(dots + 0.5);
    const bool matrix = f->barcode_type == 17 || f->barcode_type == 6 || f->barcode_type == 16 || f->barcode_type == 23;
    const double ratio = f->narrow_bar_width > 0 ? f->wide_bar_width / f->narrow_bar_width : 1.0;
    int wide = matrix ? m : units::trunc(ratio * m);
    int narrow = m;
    if (f->barcode_type == 16)
        if (const auto* pdf = dynamic_cast<const CBarcodeFieldFormatPDF417*>(f))
            narrow = m * platform::text::to_int(pdf->row_height_text);
    wide = limited(wide, 24, &clamped);
    narrow = limited(narrow, 24, &clamped);
    const int height = f->barcode_type == 16 ? 10 : limited(mm_to_hundredths(f->bar_height), 999, &clamped);
    if (clamped) warn("Some printer numbers of this barcode were out of range and have been limited: ", f->object_name);

    for (const auto& [element, text] : {std::pair<const char*, std::string>{"RotationAngle", rotation},
                                        {"BarcodeType", barcode_identifier(*f)},
                                        {"WideBarWidth", std::string(1, digit_char(wide))},
                                        {"NarrowBarWidth", std::string(1, digit_char(narrow))},
                                        {"BarcodeHeight", three_digits(height)},
                                        {"RowAddress", four_digits(row_address)},
                                        {"ColumnAddress", four_digits(column_address)},
                                        {"HasJudgeDirection", f->has_judge_direction ? "1" : "0"},
                                        {"Special", f->get_special()},
                                        {"PrintData", ""}})
        xml->addnode(d, element, text, "", "");
    auto write_sources = [&](const std::string& path) {
        const std::string parent = path + "/Detail/PrintData";
        for (std::size_t k = 0; k < f->data_source_texts.size(); ++k) {
            CGlobal::guard(0x412, [&] {
                const std::string id = std::to_string(k);
                xml->addnode(parent, "DataSource", "", "ID", id);
                const std::string s = parent + "/DataSource [@ID=" + id + "]";
                xml->addnode(s, "DataSource", f->data_source_texts[k], "", "");
                xml->addnode(s, "ExtraOption", "", "", "");
                xml->addnode(s + "/ExtraOption", "SequenceSetup",
                             k < f->sequence_texts.size() ? f->sequence_texts[k] : std::string(), "", "");
            });
        }
    };
    write_sources(p);
    if (f->readable_hidden != 0) return 0;

    const std::string underline = std::to_string(f->is_underline), strikeout = std::to_string(f->is_strikeout),
                      reverse = std::to_string(f->is_reverse);
    xml->addnode(d, "ReadablePosition", f->readable_position == 0 ? "UNDER_BARCODE" : "OVER_BARCODE", "", "");
    static const char* const kAligns[] = {"LEFT", "RIGHT", "CENTER"};
    if (f->readable_align >= 0 && f->readable_align <= 2)
        xml->addnode(d, "ReadableAlign", kAligns[f->readable_align], "", "");
    xml->addnode(d, "ReadableHOffset", platform::text::format("%f", f->readable_h_offset), "", "");
    xml->addnode(d, "ReadableVOffset", platform::text::format("%f", f->readable_v_offset), "", "");
    xml->addnode(d, "ReadableFontName", f->readable_font_name, "", "");
    xml->addnode(d, "ReadableFontSize", platform::text::format("%f", f->readable_font_size), "", "");
    xml->addnode(d, "ReadableTemplate", f->readable_template, "", "");
    xml->addnode(d, "IsUnderLine", underline, "", "");
    xml->addnode(d, "IsStrikeOut", strikeout, "", "");
    xml->addnode(d, "IsReverse", reverse, "", "");
    if (f->native_readable != 0 || f->readable_as_text != 1) return 0;

    // The readable line as a separate printer text, right after its barcode.
    CPrinterFontSelector font;
    if (f->is_variable) nearest_printer_font_size(f->readable_font_size, &font);
    else
        map_printer_font(device_fonts, dpi, f->readable_font_weight, f->readable_font_name, f->readable_font_size,
                         &font);
    *counter += 1;
    const std::string n2 = std::to_string(*counter);
    xml->addnode("DynamicArray", "Dynamic", "", "ID", n2);
    const std::string p2 = dynamic_path(*counter), d2 = p2 + "/Detail";
    for (const auto& [element, text] : {std::pair<const char*, std::string>{"Number", n2},
                                        {"Name", "BarcodeFont"},
                                        {"StartX", ""},
                                        {"StartY", ""},
                                        {"Width", ""},
                                        {"Hight", ""},
                                        {"Type", "BarcodeFont"},
                                        {"SubType", f->type_keyword},
                                        {"RelationBarcodeName", name},
                                        {"Detail", ""}})
        xml->addnode(p2, element, text, "", "");
    double origin[2], centre[2];
    int text_angle = 0;
    text_printer_origin(label_direction, f->label_size.cx, std::min(mm_to_hundredths(f->readable_column_mm), 9999),
                        std::min(mm_to_hundredths(f->readable_row_mm), 9999), origin, f->rotation, &text_angle);
    text_printer_origin(label_direction, f->label_size.cx, std::min(mm_to_hundredths(f->readable_center_column), 9999),
                        std::min(mm_to_hundredths(f->readable_center_row), 9999), centre, f->rotation, &text_angle);
    for (const auto& [element, text] : {
             std::pair<const char*, std::string>{"RotationAngle", std::string(dpl::rotation_digit(text_angle)) + "*"},
             {"FontName", platform::text::CBase64::encode(font.found() ? font.font_id : f->readable_font_name)},
             {"FontCharSet", std::to_string(f->readable_font_charset)},
             {"IsUnderLine", underline},
             {"IsStrikeOut", strikeout},
             {"IsReverse", reverse},
             {"Hexp", font.hexp},
             {"Vexp", font.vexp},
             {"FontSize",
              font.size_code.empty() ? std::to_string(units::trunc(f->readable_font_size)) : font.size_code},
             {"FontWidth", std::to_string(units::trunc(f->readable_font_width))},
             {"ReadableRowAddress", four_digits(units::trunc(origin[1]))},
             {"ReadableColumnAddress", four_digits(units::trunc(origin[0]))},
             {"ReadableCenterRowAddress", four_digits(units::trunc(centre[1]))},
             {"ReadableCenterColumnAddress", four_digits(units::trunc(centre[0]))},
             {"ReadableOrigMsg", f->readable_orig_msg},
             {"ReadableOrigMsgNum", f->readable_orig_msg_num},
             {"HasJudgeDirection", f->has_judge_direction ? "1" : "0"},
             {"PrintDataPrefix", font.prefix},
             {"PrintData", ""},
         })
        xml->addnode(d2, element, text, "", "");
    write_sources(p2);
    return 0;
}

} // namespace zelmark::writers
