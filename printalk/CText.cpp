/*
 * Sends a text to the printer by one of two routes: as a text record in a printer font, or as
 * pixels in the label bitmap. write_record picks the route and answers kNeedsBitmap for the
 * second; draw_bitmap then draws the text and sets drawn_as_bitmap, which the next write_record
 * takes as proof that the text is done. Both routes get the label's current data from print_text.
 * RotationAngle is shared state: "1*" means unturned, and the bitmap route rewrites the other
 * codes as degrees.
 */
#include "printalk/CText.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/text/CBase64.h"
#include "platform/text/Text.h"
#include "printalk/AnsiText.h"
#include "printalk/CBarcode.h"
#include "printalk/CGlobal.h"
#include "printalk/CXml.h"
#include "printalk/CommandFile.h"
#include "printalk/PrinterNumbers.h"
#include "zelmark/export/dpl/DplRecords.h"
#include "zelmark/rules/CReadableTemplate.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CText, CTextBarcodeBase)

namespace {

std::string without(std::string s, char c) {
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

// A printer font identifier by the number rule: its leading number is not 0, or it is "0".
bool printer_font_number(const std::string& font) { return platform::text::to_int(font) != 0 || font == "0"; }

// Takes an address as it stands in the XML, a digit string in hundredths, to dots at the given
// resolution.
int dots(const std::string& hundredths, int dpi) {
    return hundredths_to_dots(CTextBarcodeBase::parse_digits(hundredths), dpi);
}

} // namespace

CText::CText(std::string sub_type, std::string relation_barcode_name)
    : SubType(std::move(sub_type)), RelationBarcodeName(std::move(relation_barcode_name)) {
    kind = kText;
}

CText::~CText() = default;

int CText::read_xml(const std::string&, int, CXml& xml, const std::string& path) {
    std::string t;
    xml.getnodetext(path + "/Name", t);
    name = t;
    xml.read_texts(path + "/Detail/",
                   {"RotationAngle", "FontName", "FontCharSet", "Hexp", "Vexp", "FontSize", "FontWidth",
                    "ReadableRowAddress", "ReadableColumnAddress", "ReadableCenterRowAddress",
                    "ReadableCenterColumnAddress", "ReadableOrigMsg", "ReadableOrigMsgNum", "HasJudgeDirection",
                    "PrintDataPrefix", "PrintData", "IsReverse", "IsStrikeOut", "IsUnderLine"},
                   {&RotationAngle, &FontName, &FontCharSet, &Hexp, &Vexp, &FontSize, &FontWidth, &ReadableRowAddress,
                    &ReadableColumnAddress, &ReadableCenterRowAddress, &ReadableCenterColumnAddress, &ReadableOrigMsg,
                    &ReadableOrigMsgNum, &HasJudgeDirection, &PrintDataPrefix, &PrintData, &IsReverse, &IsStrikeOut,
                    &IsUnderLine});
    FontName = platform::text::CBase64::decode(FontName);
    // The decoded bytes may carry a terminating zero, which std::string would keep as part of the
    // name, so that a comparison such as the one with "0" would fail.
    if (auto zero = FontName.find('\0'); zero != std::string::npos) FontName.resize(zero);
    // With true, reading ends at the first data source that has no ExtraOption.
    read_data_sources(xml, path, true);
    return 0;
}

int CText::needs_bitmap(int* flag, int) {
    const bool printer = printer_font_number(FontName) || (!FontName.empty() && FontName[0] == '\x1b');
    *flag = printer ? 0 : 1;
    return 0;
}

bool CText::style_or_turn() const {
    // The angle is compared in its code form, so "1" without the asterisk would count as turned. A
    // text already rewritten to "270" still counts as turned, which keeps it on the bitmap route
    // for later labels.
    return IsReverse == "1" || IsUnderLine == "1" || IsStrikeOut == "1" || RotationAngle != "1*";
}

// Running this twice does no harm, since the degree texts match none of the codes. "1*" stays, so
// an unturned text that is only underlined keeps its code.
void CText::rewrite_rotation() {
    if (RotationAngle == "2*") RotationAngle = "270";
    else if (RotationAngle == "3*") RotationAngle = "180";
    else if (RotationAngle == "4*") RotationAngle = "90";
}

bool CText::goes_as_bitmap(int dpi) {
    // Style and turn are tested before the font: even a text in a printer font is drawn when it is
    // reversed, underlined, struck out or turned.
    if (style_or_turn()) {
        rewrite_rotation();
        return true;
    }
    int flag = 0;
    needs_bitmap(&flag, dpi);
    return flag == 1;
}

std::string CText::print_text(const ObjectList& objects) {
    return platform::text::trim(source_manager.get_print_text(objects));
}

// The first object with the name decides; if it is of another kind, the search ends with null even
// when a barcode of the same name follows.
CBarcode* CText::related_barcode(const ObjectList& objects) const {
    for (const auto& o : objects)
        if (o && o->name == RelationBarcodeName)
            return o->IsKindOf(RUNTIME_CLASS(CBarcode)) ? static_cast<CBarcode*>(o.get()) : nullptr;
    return nullptr;
}

// Tells a wrong kind of object from a missing one, which related_barcode reports alike as null.
// build_record treats only the wrong kind as an error.
bool CText::related_is_not_barcode(const ObjectList& objects) const {
    for (const auto& o : objects)
        if (o && o->name == RelationBarcodeName) return !o->IsKindOf(RUNTIME_CLASS(CBarcode));
    return false;
}

std::string CText::apply_template(const std::string& text, const std::string& templ) {
    return zelmark::CReadableTemplate::apply(text, templ, zelmark::CReadableTemplate::Ending::whole_template,
                                             zelmark::CReadableTemplate::Encoding::ansi);
}

int CText::write_record(int pass, int dpi, int width_mm, int height_mm, int* label_started, CommandFile& file,
                        const ObjectList& objects, Refusal*) {
    int result = kNothingWritten;
    CGlobal::guard("000003fa", [&] {
        // The text is already in the label's picture, so it counts as written without a record.
        // The flag serves one call, and it is tested before the pass, so either pass uses it up.
        if (drawn_as_bitmap == 1) {
            drawn_as_bitmap = 0;
            result = kRecordWritten;
            return;
        }
        int v = 0;
        is_variable(&v, objects);
        // Pass 0 takes the constant texts for the stored format, pass 1 the variable ones for the
        // single label; each text is thus written in one of them.
        if ((pass == 0 && v == 1) || (pass == 1 && v == 0)) return;
        if (goes_as_bitmap(dpi)) {
            result = kNeedsBitmap;
            return;
        }
        std::string record;
        // A failure in build_record has already shown its own box; here it just leaves the result
        // at kNothingWritten.
        if (build_record(record, objects, dpi, width_mm, height_mm) != 0 || record.empty()) return;
        write_with_label_start(record, label_started, file);
        result = kRecordWritten;
    });
    return result;
}

int CText::build_record(std::string& out, const ObjectList& objects, int dpi, int width_mm, int height_mm) {
    // Kept because the record needs the angle without its asterisk while style_or_turn needs it
    // with: left at "1", the text would go to the bitmap from the next label on.
    const std::string rotation = RotationAngle;
    out.clear();
    const bool ok = CGlobal::guard("0000040B", [&] {
        RotationAngle = without(RotationAngle, '*');
        int v = 0;
        is_variable(&v, objects);
        if (v == 1 && !RelationBarcodeName.empty()) {
            if (CBarcode* b = related_barcode(objects)) {
                // A variable readable line follows its barcode: it starts from the barcode's own
                // address, which get_readable_start then changes in place to that of the line.
                ReadableRowAddress = b->RowAddress;
                ReadableColumnAddress = b->ColumnAddress;
                b->get_readable_start(&ReadableRowAddress, &ReadableColumnAddress, dpi, width_mm, height_mm);
            }
        } else if (v == 1) {
            const std::string font = FontName, size = FontSize;
            // A variable text has another width on each label, so its start column is worked out
            // again; a constant text keeps the column from the XML.
            recentre_column(objects, dpi);
            FontName = font;
            FontSize = size;
        }
        PrintData = print_text(objects);
        // The text's lines on its one line, as it is drawn; a barcode's readable line as it stands.
        std::string data = to_ansi(SubType.empty() ? zelmark::dpl::one_line(PrintData) : PrintData);
        if (!SubType.empty()) {
            // The guard shows this code, and the caller gets 1 and an empty record.
            if (related_is_not_barcode(objects)) platform::throw_code(0xE400036Au);
            if (CBarcode* b = related_barcode(objects)) {
                std::string readable;
                // The barcode supplies the readable form of the data first, and its template is
                // laid over that result, not over the raw data.
                b->get_readable_text(data, &readable, objects);
                data = apply_template(readable, b->ReadableTemplate);
            }
        }
        const zelmark::dpl::RecordHead head{RotationAngle,        FontName, Hexp, Vexp, FontSize, ReadableRowAddress,
                                            ReadableColumnAddress};
        out = zelmark::dpl::text_record(head, PrintDataPrefix, data);
    });
    // Outside the guard, so the code form returns after a caught error too.
    RotationAngle = rotation;
    if (!ok) out.clear();
    return ok ? 0 : 1;
}

void CText::recentre_column(const ObjectList& objects, int dpi) {
    // Without a resolution there is nothing to measure by, and the column stays as it is.
    if (dpi <= 0) return;
    const std::string text = zelmark::dpl::one_line(print_text(objects));
    platform::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const int size = platform::text::to_int(without(FontSize, 'A'));
    const int fw = platform::text::to_int(FontWidth);
    platform::CFont font;
    // A printer font number names no Windows face, so the width is measured with a fixed face in
    // its place.
    const std::string face = printer_font_number(FontName) ? "Zadorev CG Triumvirate" : FontName;
    // The negative height asks GDI for the character height, not the cell height: 12 points at 300
    // dpi give 12 * 300 / 72 = 50, passed as -50.
    font.CreateFont(-platform::text::MulDiv(size, dpi, 72), platform::text::MulDiv(fw, dpi, 72), 0, 0, 0, 0,
                    static_cast<platform::BYTE>(platform::text::to_int(IsUnderLine)),
                    static_cast<platform::BYTE>(platform::text::to_int(IsStrikeOut)),
                    static_cast<platform::BYTE>(platform::text::to_int(FontCharSet)), platform::OUT_TT_PRECIS,
                    platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY, 0, face);
    platform::CFont* old = dc.SelectObject(&font);
    const int c = dots(ReadableCenterColumnAddress, dpi);
    const int w = dc.GetTextExtent(text).cx;
    // The font must leave the device context before it is destroyed, and it is destroyed first,
    // being declared after dc.
    dc.SelectObject(old);
    // Half the width is taken off the centre: a centre at dot 600 and a text 101 dots wide give a
    // start at 600 - 50 = 550.
    const int column = dots_to_hundredths(static_cast<long long>(c) - w / 2, dpi);
    // Padded to at least four digits, so 183 becomes "0183".
    ReadableColumnAddress = platform::text::format("%.4d", column);
}

void CText::draw_text_at(platform::CDC* dc, const std::string& text, int x, int y, int angle, int dpi, unsigned align) {
    const int size = platform::text::to_int(without(FontSize, 'A'));
    const int fw = platform::text::to_int(FontWidth);
    const std::string face = printer_font_number(FontName) ? "Zadorev CG Triumvirate" : FontName;
    platform::CFont font;
    // GDI takes the escapement in tenths of a degree, hence the factor 10: 90 degrees go in as
    // 900.
    font.CreateFont(-platform::text::MulDiv(size, dpi, 72), platform::text::MulDiv(fw, dpi, 72),
                    normal_degrees(angle) * 10, 0, 0, 0,
                    static_cast<platform::BYTE>(platform::text::to_int(IsUnderLine)),
                    static_cast<platform::BYTE>(platform::text::to_int(IsStrikeOut)),
                    static_cast<platform::BYTE>(platform::text::to_int(FontCharSet)), platform::OUT_TT_PRECIS,
                    platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY, 0, face);
    platform::CFont* old_font = dc->SelectObject(&font);
    // The context belongs to the caller, so each setting changed below is kept here and put back
    // after the text is out.
    const platform::COLORREF old_text = dc->GetTextColor(), old_back = dc->GetBkColor();
    const int old_mode = dc->GetBkMode();
    const unsigned old_align = dc->GetTextAlign();
    if (IsReverse == "1") {
        // Opaque mode fills the text's background with black, on which the white letters show; in
        // transparent mode there would be no black behind them.
        dc->SetBkMode(platform::OPAQUE);
        dc->SetBkColor(0x000000);
        dc->SetTextColor(0xFFFFFF);
    } else {
        dc->SetBkMode(platform::TRANSPARENT);
    }
    dc->SetTextAlign(align);
    dc->TextOut(x, y, text);
    dc->SetTextAlign(old_align);
    dc->SetBkMode(old_mode);
    dc->SetBkColor(old_back);
    dc->SetTextColor(old_text);
    dc->SelectObject(old_font);
}

int CText::draw_into_bitmap(platform::CDC* dc, int dpi, int width_mm, int height_mm, int direction,
                            const ObjectList& objects) {
    const std::string text = zelmark::dpl::one_line(print_text(objects));
    // "1*" needs its own case because the other values are expected as degrees by now; draw_bitmap
    // has run rewrite_rotation before it comes here.
    int angle = RotationAngle == "1*" ? 0 : normal_degrees(platform::text::to_int(RotationAngle));
    int r = dots(ReadableCenterRowAddress, dpi), c = dots(ReadableCenterColumnAddress, dpi);
    // Such a text depends on the label direction, so its centre and angle are turned together.
    // turn_origin takes column before row, and its x is the new column.
    if (HasJudgeDirection.find('1') != std::string::npos) {
        platform::CPoint p;
        turn_origin(direction, dpi, width_mm, height_mm, c, r, &p, &angle);
        c = p.x;
        r = p.y;
    }
    // Rows count up from the label's bottom edge, bitmap lines down from the top. A 50 mm label at
    // 300 dpi is 590.55 dots high, so row 100 lies at 490.55 before clamp_dots.
    const int y = clamp_dots(height_mm * 0.03937007874015748 * dpi - r);
    draw_text_at(dc, text, c, y, angle, dpi, platform::TA_CENTER | platform::TA_TOP);
    return 0;
}

// Makes the same choice as goes_as_bitmap, so that an unstyled text in a printer font is refused
// here and left to write_record.
int CText::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects, Refusal*) {
    if (!style_or_turn()) {
        int flag = 0;
        needs_bitmap(&flag, params.dpi);
        if (flag == 0) {
            *drawn = 0;
            return 0;
        }
    } else {
        rewrite_rotation();
    }
    draw_into_bitmap(dc, params.dpi, params.width_mm, params.height_mm, params.direction, objects);
    *drawn = 1;
    // Tells the next write_record that this text needs no record, so drawing has to come before
    // that call.
    drawn_as_bitmap = 1;
    return 0;
}

} // namespace printalk
