// The barcode controller's share of the printer-command export: the field-format builder, the
// direction rule of printer positions, and the "Barcode" and "BarcodeFont" elements.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/archive/Archive.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/canvas/CCtrlBarcode.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"
#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"
#include "zelmark/export/formats/CPrinterFontTable.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CBase64.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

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

} // namespace

// ---- Builder -------------------------------------------------------------------------------------

int CCtrlBarcode::fill_one_field_format(CBarcodeBase* object, CBarcodeFieldFormatBase* f, const Placement& p) {
    CCtrlBarcodeBase* controller = find_controller(object->type_index);
    if (!controller) return 1;
    controller->export_dpi = p.dpi;
    return controller->fill_field_format(object, f, p.origin_x, p.origin_y, p.extent, p.label_height, zoom);
}

int CCtrlBarcode::place_readable_text(platform::CDC* dc, int dpi, CBarcodeBase* object, int origin_x, int origin_y,
                                      double* x_mm, double* y_mm, CText* text) {
    CCtrlBarcodeBase* controller = find_controller(object->type_index);
    if (!controller) return 1;
    CPoint p;
    controller->layout_for_export(dc, dpi, object, &p, zoom, text);
    *x_mm = (p.x - origin_x) / 10.0 / zoom;
    *y_mm = (p.y - origin_y) / 10.0 / zoom;
    return 0;
}

int CCtrlBarcode::render_field_formats(CCanvasView* view, platform::CDC* dc, int origin_x, int origin_y, int offset_x,
                                       int offset_y, int dpi, int extent, int label_height, int* picture_count) {
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = get_document(view);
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
                controller = find_controller(o->type_index);
                if (!cls || !o->IsKindOf(cls) || !controller) platform::throw_code(wrong_class_code(o->type_index));
                controller->query_option(&printable_as_command, o);
            })) {
            result = 1;
            continue;
        }
        if (!CGlobal::guard(0x42, [&] {
                // The variable mark is worked out anew by every export, for the export alone.
                int variable = 0, referenced = 0;
                o->is_variable(&variable);
                find_referencing_objects(view, o, &referenced);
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
                    // The readable line of a copy: making it must not touch the user's object.
                    std::unique_ptr<CDrawBase> source = deep_copy(*o, 0);
                    source->data_sources.copy_from(o->data_sources);
                    text->copy_data_sources(source.get());
                    text->angle = o->rotation_degrees / 180.0 * units::kPiF;
                    platform::LOGFONT lf = text->get_logfont();
                    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s",
                                  copy_bytes(o->readable_font.face_name, 31).c_str());
                    lf.lfHeight = o->text_height;
                    lf.lfUnderline = static_cast<std::uint8_t>(o->readable_font.underline == 1);
                    lf.lfStrikeOut = static_cast<std::uint8_t>(o->readable_font.strike_out == 1);
                    text->set_logfont(lf);
                    text->font_info.size = o->readable_font.size;
                    text->font_info.char_width = o->readable_font.char_width;
                    text->font_info.white_on_black = o->readable_font.white_on_black;
                    double x = 0, y = 0;
                    place_readable_text(dc, dpi, o, origin_x, origin_y, &x, &y, text.get());
                    text->draw_print_at_point(CDrawContext::device(dc, zoom, {}, dpi), x, y);
                    readable_drawn = true;
                    if (picture_count) *picture_count += 1;
                }
                CCtrlBarcodeBase::FieldFormats formats;
                controller->create_field_format(o, &formats);
                const Placement placement{origin_x, origin_y, extent, label_height, printer_dpi};
                for (auto& f : formats) {
                    if (!f) break;
                    if (fill_one_field_format(o, f.get(), placement) != 0) {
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

int CCtrlBarcode::to_printer_origin(int label_direction, int label_width, int, double first, double second, double* out,
                                    int angle, int* out_angle, platform::CObject*) {
    if (label_direction == 1) {
        out[0] = first, out[1] = second;
        if (out_angle) *out_angle = ((angle + 360) % 360 + 360) % 360;
    } else {
        out[0] = second;
        out[1] = (label_width / 10) / units::kMmPerInch * 100 - first;
        if (out_angle) *out_angle = ((angle + 630) % 360 + 360) % 360;
    }
    return 0;
}

// ---- Command XML ---------------------------------------------------------------------------------

int CCtrlBarcode::write_command_xml(CCanvasView* view, int label_direction, int* counter,
                                    platform::CObject* field_format, CXml* xml) {
    auto* f = dynamic_cast<CBarcodeFieldFormatBase*>(field_format);
    if (!f || !xml || !counter) return 0;
    CZelmarkDoc* doc = get_document(view);
    std::vector<std::string> device_fonts;
    if (!doc || list_device_fonts(doc, &device_fonts) != 0) return 1;
    int dpi = 0;
    doc->paper_format.printer.GetPrinterResolution(&dpi);

    const std::string name = CBase64::encode(f->object_name);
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
    to_printer_origin(label_direction, f->label_size.cx, f->label_size.cy, column, row, turned, f->rotation, &angle, f);
    if (label_direction != 1) f->has_judge_direction = 1;
    const int row_address = limited(units::trunc(turned[1]), 9999, &clamped);
    const int column_address = limited(units::trunc(turned[0]), 9999, &clamped);
    static const char* const kTurns[] = {"1", "4", "3", "2"};
    const std::string rotation = angle % 90 == 0 ? kTurns[angle / 90] : "";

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
    if (f->is_variable)
        nearest_printer_font_size(device_fonts, f->readable_font_name, dpi, f->readable_font_weight,
                                  f->readable_font_size, &font);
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
    CCtrlDrawText text_controller;
    double origin[2], centre[2];
    int text_angle = 0;
    text_controller.to_printer_origin(
        label_direction, f->label_size.cx, f->label_size.cy, std::min(mm_to_hundredths(f->readable_column_mm), 9999),
        std::min(mm_to_hundredths(f->readable_row_mm), 9999), origin, f->rotation, &text_angle, f);
    text_controller.to_printer_origin(label_direction, f->label_size.cx, f->label_size.cy,
                                      std::min(mm_to_hundredths(f->readable_center_column), 9999),
                                      std::min(mm_to_hundredths(f->readable_center_row), 9999), centre, f->rotation,
                                      &text_angle, f);
    static const char* const kTextTurns[] = {"1*", "4*", "3*", "2*"};
    for (const auto& [element, text] : {
             std::pair<const char*, std::string>{"RotationAngle",
                                                 text_angle % 90 == 0 ? kTextTurns[text_angle / 90] : ""},
             {"FontName", CBase64::encode(font.found() ? font.font_id : f->readable_font_name)},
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

} // namespace zelmark
