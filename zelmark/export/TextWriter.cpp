// The text writer: text field formats, texts painted into the label picture, the direction rule
// of printer positions, and the "Text" element.
#include <cmath>
#include <memory>
#include <utility>

#include "platform/errors/Allocate.h"
#include "platform/text/CBase64.h"
#include "platform/text/Text.h"
#include "zelmark/export/ElementWriters.h"
#include "zelmark/export/formats/CPrinterFontTable.h"
#include "zelmark/export/formats/CTextFieldFormat.h"
#include "zelmark/export/formats/CXml.h"
#include "zelmark/export/formats/CommandXmlFrame.h"
#include "zelmark/export/formats/FieldFormatText.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::writers {

using platform::CPoint;

// Sends each printable text one of two ways: painted into the label picture through the device
// context, or turned into a field format that write_text later writes as an element. The scale,
// dpi and context come from `w.draw`.
int build_texts(const WriterContext& w, int origin_x, int origin_y, int offset_x, int offset_y, int, int label_height,
                int* picture_count) {
    platform::CDC* dc = w.draw.dc;
    const int dpi = w.draw.dpi;
    // The output is a flag despite its name: 1 once a text has been painted, however many there
    // are.
    if (picture_count) *picture_count = 0;
    CZelmarkDoc* doc = w.doc;
    if (!doc) return 0;
    std::vector<std::string> device_fonts;
    list_device_fonts(doc, &device_fonts);
    int resolution = 0;
    doc->paper_format.printer.GetPrinterResolution(&resolution);
    int result = 0;
    if (!CGlobal::guard(0x244, [&] {
            for (const auto& t : doc->text_array.list) {
                if (!t || t->deleted || !t->printable) continue;
                int variable = 0;
                t->is_variable(&variable);
                const bool referenced = has_referrer(*doc, t.get());
                // The escapement is in tenths of a degree, so 900 is a quarter turn: 2700 passes,
                // 450 does not.
                const bool right_angled = t->escapement() % 900 == 0;
                bool mappable =
                    !(t->font_info.white_on_black == 1 || t->font.lfUnderline == 1 || t->font.lfStrikeOut == 1);
                // A reversed, underlined or struck-out text skips the font lookup. The selector
                // found here is thrown away; write_text does its own lookup from the field format.
                if (mappable) {
                    CPrinterFontSelector unused;
                    mappable = map_printer_font(device_fonts, resolution, t->font_info.bold, t->font.lfFaceName,
                                                t->font_info.size, &unused) == 0;
                }
                // A fixed text that nothing refers to is painted when its style, font or angle
                // rules out a printer field. A variable or referenced text becomes a field
                // whatever its font or angle.
                if (!variable && !referenced && !(mappable && right_angled)) {
                    paint_for_export(dc, t.get(), CPoint(offset_x, offset_y), dpi);
                    if (picture_count) *picture_count = 1;
                    continue;
                }
                auto f = platform::allocate<CTextFieldFormat>(0xE8000246u);
                result = fill_text_field_format(w.draw.scale, t.get(), f.get(), origin_x, origin_y, 0, label_height);
                // The half-filled format is released with `f`, so the document never sees it.
                if (result != 0) continue;
                // write_text turns positions by this width, which is in tenths of a millimetre.
                doc->paper_format.label_setting.get_width(&f->label_size.cx);
                doc->paper_format.label_setting.get_height(&f->label_size.cy);
                f->set_object_kind(CDrawBase::kText);
                // The document's list owns the format from here on; `f` is empty after the move.
                doc->paper_format.dynamic_field_formats.add(std::move(f));
            }
        }))
        return 1;
    return result;
}

// The result starts at 1 and becomes 0 in the last step, so a throw caught by the guard and the
// early return both report failure, and the guard's own return value is not needed.
int fill_text_field_format(double zoom, CDrawBase* object, CTextFieldFormat* f, int left, int top, int, int height) {
    int result = 1;
    CGlobal::guard(0x245, [&] {
        auto* t = dynamic_cast<CText*>(object);
        if (!t) platform::throw_code(0xE40001B0u);
        f->name = t->name;
        f->object_name = t->name;
        f->is_strikeout = t->font.lfStrikeOut;
        f->is_underline = t->font.lfUnderline;
        f->is_reverse = t->font_info.white_on_black;
        f->rotation = t->escapement() / 10;
        f->font_weight = t->font_info.bold;
        f->font_name = t->font.lfFaceName;
        f->font_charset = t->font.lfCharSet;
        f->font_size = t->font_info.size;
        f->font_width = t->font_info.char_width;
        // The double modulo brings a negative rotation into 0-359 first: -90 becomes 270.
        const double theta = ((f->rotation % 360 + 360) % 360) * units::kPiF / 180;
        const double w = t->get_scaled_width(zoom), h = t->get_scaled_height(zoom);
        const CPoint c = units::middle(t->scaled(t->corners[0], zoom), t->scaled(t->corners[2], zoom));
        // Offsets from the centre to the text's anchor corner, turned with the text. For w = 200
        // and h = 40 they are 100 and 20 at 0 degrees, and about -20 and 100 at 90.
        const double dx = (w * std::cos(theta) - h * std::sin(theta)) / 2;
        const double dy = (h * std::cos(theta) + w * std::sin(theta)) / 2;
        f->text_height = h;
        if (c.y + h - top < 0) return; // above the label
        // Dividing by the zoom and by 10 turns view units into millimetres. The view's y grows
        // downwards and the row counts from the bottom edge, hence the subtraction from the label
        // height.
        f->column_mm = (c.x - left - dx) / zoom / 10;
        f->row_mm = (height - (c.y + dy - top)) / zoom / 10;
        f->center_column_mm = (c.x - left) / zoom / 10;
        f->center_row_mm = (height - (static_cast<double>(c.y) - top)) / zoom / 10;
        // Holds half the text's width in whole millimetres, not a message: w = 251 at zoom 1 gives
        // 125, then 12.
        f->readable_orig_msg = std::to_string(units::trunc(units::trunc(w / 2) / zoom / 10));
        // The length in CP936 bytes, so a Chinese character counts as two and an ASCII letter as
        // one.
        f->readable_orig_msg_num = std::to_string(platform::text::utf8_to_cp936(t->data_sources.get_text()).size());
        // Both lists grow together and skip the same null sources, so equal indexes belong to the
        // same source.
        for (const auto& s : t->data_sources.sources) {
            if (!s) continue;
            f->data_source_texts.push_back(s->get_settings_text());
            f->sequence_texts.push_back(s->get_base_settings_text());
        }
        result = 0;
    });
    return result;
}

// Works in hundredths of an inch. For any direction but 1 the axes are exchanged and the old
// column is measured back from the label width. With a width of 1000 (100 mm), x = 50 and y = 120
// give 120 and 393.7 - 50 = 343.7, and an angle of 90 becomes 0.
int text_printer_origin(int label_direction, int label_width, double x, double y, double* out, int angle,
                        int* out_angle) {
    if (label_direction == 1) {
        out[0] = x, out[1] = y;
        if (out_angle) *out_angle = ((angle + 360) % 360 + 360) % 360;
    } else {
        out[0] = y;
        out[1] = (label_width / 10) / units::kMmPerInch * 100 - x;
        if (out_angle) *out_angle = ((angle + 630) % 360 + 360) % 360;
    }
    return 0;
}

// A field format of another kind returns 0 with nothing written, so it does not count as an error;
// a null document or a failed font list returns 1. The counter is read here, not advanced.
int write_text(const WriterContext& w, int label_direction, int* counter, platform::CObject* field_format, CXml* xml) {
    auto* f = dynamic_cast<CTextFieldFormat*>(field_format);
    if (!f || !xml || !counter) return 0;
    CZelmarkDoc* doc = w.doc;
    std::vector<std::string> device_fonts;
    if (!doc || list_device_fonts(doc, &device_fonts) != 0) return 1;
    int resolution = 0;
    doc->paper_format.printer.GetPrinterResolution(&resolution);

    CPrinterFontSelector font;
    if (f->is_variable) nearest_printer_font_size(f->font_size, &font);
    else map_printer_font(device_fonts, resolution, f->font_weight, f->font_name, f->font_size, &font);
    const bool styled = f->is_strikeout == 1 || f->is_underline == 1 || f->is_reverse == 1;

    const std::string n = std::to_string(*counter);
    xml->addnode("DynamicArray", "Dynamic", "", "ID", n);
    const std::string p = dynamic_path(*counter);
    // The Detail node added last here is the parent of the second list below, so this loop has to
    // run first.
    for (const auto& [name, text] : {std::pair<const char*, std::string>{"Number", n},
                                     {"Name", platform::text::CBase64::encode(f->name)},
                                     {"StartX", ""},
                                     {"StartY", ""},
                                     {"Width", ""},
                                     {"Hight", ""},
                                     {"Type", "Text"},
                                     {"SubType", ""},
                                     {"Detail", ""}})
        xml->addnode(p, name, text, "", "");

    // Addresses: the direction is left to the printer for an underlined, struck-out or reversed text.
    const int direction = styled ? 1 : label_direction;
    // On a turned label a plain text gets turned addresses and the flag 1, while a styled one
    // keeps unturned addresses and the flag 0.
    f->has_judge_direction = !styled && label_direction != 1 ? 1 : 0;
    double origin[2], centre[2];
    int angle = 0;
    // The cap at 9999 keeps the addresses within the four digits they are written with. Both calls
    // get the same rotation, so they leave the same angle.
    text_printer_origin(direction, f->label_size.cx, std::min(mm_to_hundredths(f->column_mm), 9999),
                        std::min(mm_to_hundredths(f->row_mm), 9999), origin, f->rotation, &angle);
    text_printer_origin(direction, f->label_size.cx, std::min(mm_to_hundredths(f->center_column_mm), 9999),
                        std::min(mm_to_hundredths(f->center_row_mm), 9999), centre, f->rotation, &angle);

    std::string rotation = std::to_string(angle);
    if (font.found()) {
        // Indexed by quarter turns: 0 gives "1*", 90 gives "4*", 180 gives "3*", 270 gives "2*".
        // The angle is already within 0-359, which keeps the index in range. Without a printer
        // font the plain degrees stay.
        static const char* const kTurns[] = {"1*", "4*", "3*", "2*"};
        if (angle % 90 == 0) rotation = kTurns[angle / 90];
    }
    // A styled text is written under its own font name and size even when a printer font was
    // found.
    const bool named = !font.found() || styled;
    // Taken from the label's direction and not from `direction`, so Hexp and Vexp change places
    // for styled texts too.
    const bool turned = label_direction != 1;
    const std::string d = p + "/Detail";
    const std::string half = f->readable_orig_msg, length = f->readable_orig_msg_num;
    for (const auto& [name, text] : {
             std::pair<const char*, std::string>{"RotationAngle", rotation},
             {"FontName", platform::text::CBase64::encode(named ? f->font_name : font.font_id)},
             {"FontCharSet", std::to_string(f->font_charset)},
             {"IsReverse", std::to_string(f->is_reverse)},
             {"IsUnderLine", std::to_string(f->is_underline)},
             {"IsStrikeOut", std::to_string(f->is_strikeout)},
             {"Hexp", turned ? font.vexp : font.hexp},
             {"Vexp", turned ? font.hexp : font.vexp},
             {"FontSize",
              font.size_code.empty() || styled ? std::to_string(units::trunc(f->font_size)) : font.size_code},
             {"FontWidth", std::to_string(units::trunc(f->font_width))},
             {"ReadableRowAddress", four_digits(units::trunc(origin[1]))},
             {"ReadableColumnAddress", four_digits(units::trunc(origin[0]))},
             {"ReadableCenterRowAddress", four_digits(units::trunc(centre[1]))},
             {"ReadableCenterColumnAddress", four_digits(units::trunc(centre[0]))},
             {"ReadableOrigMsg", half},
             {"ReadableOrigMsgNum", length},
             {"HasJudgeDirection", f->has_judge_direction ? "1" : "0"},
             {"ReadableOrigMsg", half},
             {"ReadableOrigMsgNum", length},
             {"PrintDataPrefix", font.prefix},
             {"PrintData", ""},
         })
        xml->addnode(d, name, text, "", "");
    write_print_data(*xml, p, f->data_source_texts, f->sequence_texts);
    return 0;
}

} // namespace zelmark::writers
