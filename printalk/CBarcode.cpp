/*
 * Turns one barcode of a label into a printer record, or into a bitmap drawn by glyphcast when
 * needs_bitmap asks for it or the caller forces it. read_xml fills the text members that the other
 * methods work on. write_record decides whether the barcode belongs to the current pass, and
 * build_record then composes, filters and encodes the data in that order. The filter and encoding
 * steps defined here hand the data through unchanged. print_data is shared state: writing and
 * drawing compose it anew, while get_readable_start uses the value it finds.
 */
#include "printalk/CBarcode.h"

#include <cmath>

#include "glyphcast/Glyphcast.h"
#include "platform/text/Text.h"
#include "printalk/AnsiText.h"
#include "printalk/CGlobal.h"
#include "printalk/CXml.h"
#include "printalk/CommandFile.h"
#include "printalk/PrinterNumbers.h"
#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode, CTextBarcodeBase)

CBarcode::~CBarcode() = default;

// Extends the decimal digits with letters: 10 is "A" and 24 is "O". Other values give a space.
char CBarcode::digit_char(int v) {
    if (v >= 0 && v <= 9) return static_cast<char>('0' + v);
    if (v >= 10 && v <= 24) return static_cast<char>('A' + v - 10);
    return ' ';
}

// Only the first place can exceed 9, which stretches four characters up to 24999: 12345 has 12
// thousands and becomes "C345".
std::string CBarcode::four_digits(int v) {
    return {digit_char(v / 1000), digit_char(v % 1000 / 100), digit_char(v % 100 / 10), digit_char(v % 10)};
}

int CBarcode::read_xml(const std::string&, int, CXml& xml, const std::string& path) {
    xml.getnodetext(path + "/Name", name);
    // Element names and members are listed in the same order; a new entry has to go to the same
    // position in both lists.
    xml.read_texts(path + "/Detail/",
                   {"RotationAngle", "BarcodeType", "WideBarWidth", "NarrowBarWidth", "BarcodeHeight", "RowAddress",
                    "ColumnAddress", "HasJudgeDirection", "Special", "ReadablePosition", "ReadableAlign",
                    "ReadableHOffset", "ReadableVOffset", "ReadableFontName", "ReadableFontSize", "ReadableTemplate",
                    "IsUnderLine", "IsStrikeOut", "IsReverse"},
                   {&RotationAngle, &BarcodeType, &WideBarWidth, &NarrowBarWidth, &BarcodeHeight, &RowAddress,
                    &ColumnAddress, &HasJudgeDirection, &Special, &ReadablePosition, &ReadableAlign, &ReadableHOffset,
                    &ReadableVOffset, &ReadableFontName, &ReadableFontSize, &ReadableTemplate, &IsUnderLine,
                    &IsStrikeOut, &IsReverse});
    CGlobal::guard("00000414", [&] { read_data_sources(xml, path, false); });
    return 0;
}

int CBarcode::get_check_character(std::string*, std::string) { return 0; }

int CBarcode::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = std::move(data);
    return 0;
}

// Leaves the Refusal untouched, so with this filter build_record takes no data as refused.
int CBarcode::filter_record_data(std::string data, std::string* out, Refusal*, const ObjectList& objects) {
    return filter_data(std::move(data), out, objects);
}

int CBarcode::get_readable_text(std::string data, std::string* out, const ObjectList&) {
    *out = std::move(data);
    return 0;
}

int CBarcode::choose_start_code(int, std::string) { return 0; }

// The data becomes the record data as it is, and the third argument, the codes, is not written.
int CBarcode::encode_data(std::string, std::string data, std::string*, std::string* record_data) {
    *record_data = std::move(data);
    return 0;
}

int CBarcode::normalize_digits(std::string, std::string*) { return 0; }

std::string CBarcode::compose_print_data(const ObjectList& objects) {
    return platform::text::trim(source_manager.get_print_text(objects));
}

// Looks for the marks anywhere in BarcodeType, with case mattering: "W1c" matches, while "W1"
// alone does not.
bool CBarcode::two_dimensional() const {
    for (const char* id : {"Z", "z", "W1C", "W1c", "W1D", "W1d", "U", "u"})
        if (BarcodeType.find(id) != std::string::npos) return true;
    return false;
}

std::string CBarcode::build_record(const ObjectList& objects, Refusal* refused) {
    // A height of "000" means no record for a linear symbol; the two-dimensional types are exempt
    // from this test.
    if (!two_dimensional() && BarcodeHeight == "000") return {};
    // The default is stored in the member itself, so it is still there for later calls on this
    // object.
    if (WideBarWidth.empty()) WideBarWidth = "U";
    if (NarrowBarWidth.empty()) NarrowBarWidth = "U";
    print_data = compose_print_data(objects);
    std::string printable, codes, record_data;
    // A record carries no control byte: the symbology encodes the data without them, or in its own form.
    Refusal refusal;
    // The filter gets code page 936 bytes, not UTF-8, so a Chinese character of that page counts
    // as two. print_data itself stays UTF-8.
    filter_record_data(to_ansi(encodes_control_bytes() ? print_data : zelmark::dpl::data_field(print_data)), &printable,
                       &refusal, objects);
    // Data the symbology refuses goes to the printer in no record.
    if (refusal.refused()) {
        if (refused) *refused = std::move(refusal);
        return {};
    }
    encode_data(code_set, printable, &codes, &record_data);
    // The correction is applied to a local copy and RowAddress keeps its value, so repeated calls
    // do not add up. With "0100" and a correction of 10 the record gets "0090", padded to four
    // digits.
    const long long row_value = static_cast<long long>(platform::text::to_int(RowAddress)) - row_correction;
    const std::string row = platform::text::format("%.4lld", row_value);
    const zelmark::dpl::RecordHead head{RotationAngle, BarcodeType, WideBarWidth, NarrowBarWidth,
                                        BarcodeHeight, row,         ColumnAddress};
    return zelmark::dpl::barcode_record(head, record_data);
}

int CBarcode::write_record(int pass, int dpi_in, int, int, int* label_started, CommandFile& file,
                           const ObjectList& objects, Refusal* refused) {
    int v = 0;
    is_variable(&v, objects);
    // Pass 0 writes the fixed barcodes and pass 1 the variable ones, so a barcode is written in
    // just one of the two.
    if ((pass == 0 && v == 1) || (pass == 1 && v == 0)) return kNothingWritten;
    // The label's data first: whether the printer can print the symbol may depend on it.
    print_data = compose_print_data(objects);
    // An empty value prints no symbol.
    if (print_data.empty()) return kNothingWritten;
    int flag = 0;
    needs_bitmap(&flag, dpi_in);
    // Returns before anything reaches the file, so no record exists beside the bitmap.
    if (flag == 1) return kNeedsBitmap;
    dpi = dpi_in;
    const std::string record = build_record(objects, refused);
    if (record.empty()) return kNothingWritten;
    write_with_label_start(record, label_started, file);
    return kRecordWritten;
}

// Rewrites the members in place, so a second call would turn the barcode again;
// draw_with_glyphcast therefore saves and restores them. Without a "1" in HasJudgeDirection, or
// with a dpi of zero or less, nothing changes.
int CBarcode::apply_label_direction(int dpi_in, int direction, int width_mm, int height_mm) {
    if (HasJudgeDirection.find('1') == std::string::npos) return 0;
    // The digits 1 to 4 stand for 0, 270, 180 and 90 degrees; any other text is read as an angle
    // in degrees.
    int angle = RotationAngle == "1"   ? 0
                : RotationAngle == "2" ? 270
                : RotationAngle == "3" ? 180
                : RotationAngle == "4" ? 90
                                       : normal_degrees(platform::text::to_int(RotationAngle));
    if (dpi_in <= 0) return 0;
    const int row = hundredths_to_dots(parse_digits(RowAddress), dpi_in);
    const int column = hundredths_to_dots(parse_digits(ColumnAddress), dpi_in);
    platform::CPoint p;
    // The turn works in dots, with the column as x and the row as y, and may change the angle as
    // well as the point.
    turn_origin(direction, dpi_in, width_mm, height_mm, column, row, &p, &angle);
    ColumnAddress = four_digits(dots_to_hundredths(p.x, dpi_in));
    RowAddress = four_digits(dots_to_hundredths(p.y, dpi_in));
    // An angle that is not a quarter turn (a damaged file) still gives a rotation the printer takes.
    RotationAngle = zelmark::dpl::rotation_digit(angle);
    return 0;
}

int CBarcode::draw_with_glyphcast(platform::CDC* dc, const LabelParams& params, int* drawn, Refusal* refused,
                                  const ObjectList& objects, const std::string& key, bool force) {
    print_data = compose_print_data(objects);
    int flag = 0;
    needs_bitmap(&flag, params.dpi);
    if (flag == 0 && !force) {
        *drawn = 0;
        return 0;
    }
    // Saved because the turn below overwrites these three members, which have to hold the unturned
    // layout again for the next label.
    const std::string rotation = RotationAngle, column = ColumnAddress, row = RowAddress;
    apply_label_direction(params.dpi, params.direction, params.width_mm, params.height_mm);
    glyphcast::_s_displaybarcode_param p;
    p.dpi = params.dpi;
    p.label_width_mm = params.width_mm;
    p.label_height_mm = params.height_mm;
    p.symbology_key = key;
    p.RotationAngle = RotationAngle;
    p.BarcodeType = BarcodeType;
    p.WideBarWidth = WideBarWidth;
    p.NarrowBarWidth = NarrowBarWidth;
    p.BarcodeHeight = BarcodeHeight;
    p.RowAddress = RowAddress;
    p.ColumnAddress = ColumnAddress;
    p.ReadableFontName = ReadableFontName;
    p.ReadableFontSize = ReadableFontSize;
    p.ReadableHOffset = ReadableHOffset;
    p.ReadableVOffset = ReadableVOffset;
    p.ReadablePosition = ReadablePosition;
    p.ReadableTemplate = ReadableTemplate;
    p.ReadableAlign = ReadableAlign;
    p.Special = Special;
    p.print_data = print_data;
    p.IsUnderLine = IsUnderLine;
    p.IsStrikeOut = IsStrikeOut;
    p.IsReverse = IsReverse;
    p.LabelDirection = params.direction;
    glyphcast::Refusal refusal;
    // The reason is handed on only if the caller asked for one. The marks below are set after a
    // refusal too.
    if (glyphcast::draw(dc, &p, &refusal) == glyphcast::kRefused && refused)
        *refused = {std::move(refusal.symbology), std::move(refusal.reason)};
    *drawn = 1;
    drawn_as_bitmap = 1;
    RotationAngle = rotation;
    ColumnAddress = column;
    RowAddress = row;
    return 0;
}

// Passes a null device context and asks only for the position of the readable text. print_data
// must already be composed, and the addresses are used as stored, without apply_label_direction.
int CBarcode::get_readable_start(std::string* row, std::string* column, int dpi_in, int width_mm, int height_mm) {
    glyphcast::get_font_start(nullptr, dpi_in, platform::CSize(width_mm, height_mm), BarcodeType, RotationAngle,
                              BarcodeType, WideBarWidth, NarrowBarWidth, BarcodeHeight, RowAddress, ColumnAddress,
                              Special, print_data, ReadableFontName, ReadableFontSize, ReadableHOffset, ReadableVOffset,
                              ReadablePosition, ReadableTemplate, ReadableAlign, row, column);
    return 0;
}

} // namespace printalk
