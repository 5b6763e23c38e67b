#include "glyphcast/DisplayParams.h"

#include <cerrno>
#include <cmath>

#include "glyphcast/CClassFactory.h"
#include "platform/errors/Allocate.h"
#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace glyphcast {

using zelmark::barcode_cast;
using zelmark::CBarcodeBase;
using zelmark::CGlobal;
namespace units = zelmark::units;

namespace {

// A display value no printer can have: shown as the system's "Invalid argument".
constexpr std::uint32_t kBadValue = EINVAL;
// The largest values taken: beyond them a record describes no printable barcode, and drawing it
// would only cost time. The printer's bar widths are one character (at most 24 dots).
constexpr int kMaxDpi = 2400;
constexpr int kMaxModuleDots = 99;
constexpr double kMaxBarDots = 10000; // over 16 inches at 600 dpi
constexpr double kMaxFontDots = 2000;
constexpr double kMaxOffsetMm = 1000.0;
constexpr double kMaxAnchorDots = 1e6;

void refuse_unless(bool ok) {
    if (!ok) platform::throw_code(kBadValue);
}

int number(const std::string& text) {
    int v = 0;
    CGlobal::str_to_number(text, &v);
    return v;
}

bool two_d(int id) { return id == kIdDataMatrix || id == kIdQrCode || id == kIdMicroQr || id == kIdMaxiCode; }

// Character `i` of the option string; 0, which matches no option, past its end.
char at(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

} // namespace

int SetDisplayParams(zelmark::CCtrlBarcodeBase& ctrl, CBarcodeBase* object, platform::CDC*, int dpi,
                     int label_height_mm, const DisplayTexts& t, int symbology_id) {
    const bool ok = CGlobal::guard(0x380, [&] {
        refuse_unless(object != nullptr);
        CBarcodeBase& o = *object;
        refuse_unless(dpi >= 1 && dpi <= kMaxDpi);
        const int row = number(t.RowAddress), column = number(t.ColumnAddress), height = number(t.BarcodeHeight);
        // 2-D symbols take no bar height.
        refuse_unless(height > 0 || (two_d(symbology_id) && height == 0));
        // Dots of the label height and of the hundredths of an inch, each product taken whole
        // first so that a whole number of dots stays whole (113 hundredths at 100 dpi are 113
        // dots, not 112.99...).
        const double hd = units::dots_of_mm(static_cast<double>(label_height_mm), dpi);
        auto dots = [&](int hundredths) {
            return static_cast<double>(static_cast<long long>(dpi) * hundredths) / 100.0;
        };
        double x = 0, y = 0;
        int angle = 0;
        if (t.RotationAngle == "2") {
            angle = 270, x = dots(height) + dots(column), y = hd - dots(row);
        } else if (t.RotationAngle == "3") {
            angle = 180, x = dots(column), y = hd - dots(row) + dots(height);
        } else if (t.RotationAngle == "4") {
            angle = 90, x = dots(column) - dots(height), y = hd - dots(row);
        } else {
            // "1", and any other text as "1".
            x = dots(column), y = hd - dots(row) - dots(height);
        }
        refuse_unless(dots(height) <= kMaxBarDots);
        refuse_unless(std::fabs(x) <= kMaxAnchorDots && std::fabs(y) <= kMaxAnchorDots);

        const int narrow = number(t.NarrowBarWidth), wide = number(t.WideBarWidth);
        refuse_unless(narrow >= 1 && narrow <= kMaxModuleDots && wide >= 0 && wide <= kMaxModuleDots);
        // The objects derive the wide width as ratio x narrow, cut to thousandths: the ratio is
        // taken just large enough that the product is not below the wide width.
        double ratio = static_cast<double>(wide) / narrow;
        while (ratio * narrow < wide) ratio = std::nextafter(ratio, 2.0 * kMaxModuleDots);

        const double h_mm = platform::text::to_double(t.ReadableHOffset);
        const double v_mm = platform::text::to_double(t.ReadableVOffset);
        refuse_unless(std::fabs(h_mm) <= kMaxOffsetMm && std::fabs(v_mm) <= kMaxOffsetMm);
        const int font_points = platform::text::to_int(t.ReadableFontSize);
        refuse_unless(font_points >= 0 && font_points * static_cast<double>(dpi) / 72 <= kMaxFontDots);

        // The data in one screen-data source: the one the object holds is taken again (nothing
        // but its value changes from one record to the next), another list is replaced.
        auto& sources = o.data_sources.sources;
        if (sources.size() == 1 && sources[0] && sources[0]->kind == zelmark::CDataSourceBase::kScreenData) {
            sources[0]->set_value(t.print_data);
        } else {
            o.data_sources.remove_all();
            std::unique_ptr<zelmark::CDataSource_ScreenData> source =
                platform::allocate<zelmark::CDataSource_ScreenData>(0xE80005B7u);
            source->set_value(t.print_data);
            o.data_sources.sources.append(std::move(source));
        }

        o.set_reference_scale(kDotZoom);
        o.rotation_degrees = angle;
        o.ratio = ratio;
        o.layout.data_text = o.layout.encodable_text = t.print_data;
        o.layout.origin.x = units::trunc(x);
        o.layout.origin.y = units::trunc(y);
        o.deleted = 0;
        o.selected = 0;
        // Dots in the millimetre fields (see kDotZoom).
        o.narrow_width_mm = narrow;
        o.layout.measures.narrow_width = narrow;
        o.layout.measures.wide_width = wide;
        o.bar_height_mm = dots(height);
        o.layout.measures.bar_height = units::trunc(o.bar_height_mm);
        o.readable_h_offset_mm = units::dots_of_mm(h_mm, dpi);
        o.readable_v_offset_mm = units::dots_of_mm(v_mm, dpi);
        o.layout.measures.readable_h_offset = units::trunc(o.readable_h_offset_mm);
        o.layout.measures.readable_v_offset = units::trunc(o.readable_v_offset_mm);
        o.guard_extension_mm = units::dots_of_mm(o.guard_extension_mm, dpi);
        o.layout.measures.guard_extension = units::trunc(o.guard_extension_mm);

        // A record without readable keys (the command XML of a barcode whose readable line is
        // hidden has none) draws no readable line; any position shows it.
        o.readable_hidden = t.ReadablePosition.empty() ? 1 : 0;
        o.readable_position = t.ReadablePosition == "OVER_BARCODE" ? CBarcodeBase::kAbove : CBarcodeBase::kBelow;
        if (t.ReadableAlign == "LEFT") o.readable_align = CBarcodeBase::kAlignLeft;
        else if (t.ReadableAlign == "RIGHT") o.readable_align = CBarcodeBase::kAlignRight;
        else if (t.ReadableAlign == "CENTER") o.readable_align = CBarcodeBase::kAlignCentre;
        o.template_on = t.ReadableTemplate.empty() ? 0 : 1;
        if (!t.ReadableTemplate.empty()) o.readable_template = t.ReadableTemplate;

        zelmark::CFontInfo& f = o.readable_font;
        f.face_name = t.ReadableFontName;
        f.size = font_points;
        f.bold = f.italic = 0;
        f.underline = platform::text::to_int(t.IsUnderLine) != 0 ? 1 : 0;
        f.strike_out = platform::text::to_int(t.IsStrikeOut) != 0 ? 1 : 0;
        const bool reverse = platform::text::to_int(t.IsReverse) != 0;
        f.white_on_black = reverse ? 1 : 0;
        // Black on a transparent background unless reversed.
        f.readable_paint = reverse ? 0 : 1;
        ctrl.clear_mark_offsets(&o);
    });
    return ok ? 0 : 1;
}

namespace {

using Options = void (*)(CBarcodeBase* object, const std::string& s);

void code39_options(CBarcodeBase* object, const std::string& s) {
    auto* code39 = dynamic_cast<zelmark::CBarcode_Code39*>(object);
    if (!code39) return;
    CGlobal::guard(0x3C5, [&] {
        auto& o = *code39;
        o.start_char = at(s, 0) == 'S' ? 0 : '*';
        o.stop_char = at(s, 1) == 'S' ? 0 : '*';
        o.readable_option2 = at(s, 2) == '1' ? 1 : 0;
        o.readable_option1 = at(s, 3) == '1' ? 0 : 1; // 1 hides the check character
        o.check_mode = at(s, 4) == 'C' ? 1 : 0;
    });
}

// The two-digit decimal number at `pos`; 0 for any other text.
int two_digits(const std::string& s, std::size_t pos) {
    const char a = at(s, pos), b = at(s, pos + 1);
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

void i2of5_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3C6, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_I2of5>(object, 0xE400032Fu);
        o.check_digit_on = at(s, 0) == '1' ? 1 : 0;
        o.readable_option1 = at(s, 1) == '1' ? 1 : 0;
        const std::string style = s.size() > 2 ? s.substr(2, 23) : std::string();
        o.bearer_style = style == "BORDERSTYLE_BSUPANDDOWN"   ? zelmark::CBarcode_I2of5::kBearerBars
                         : style == "BORDERSTYLE_BSRECTANGEL" ? zelmark::CBarcode_I2of5::kBearerFrame
                                                              : zelmark::CBarcode_I2of5::kNoBearer;
        if (o.bearer_style == zelmark::CBarcode_I2of5::kNoBearer || s.size() < 4) {
            o.bearer_width = o.bearer_margin = 0;
        } else {
            // The reach beyond the symbol, then the thickness.
            o.bearer_width = two_digits(s, s.size() - 4);
            o.bearer_margin = two_digits(s, s.size() - 2);
        }
    });
}

void codabar_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3D0, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_Codabar>(object, 0xE400033Bu);
        if (zelmark::CBarcode_Codabar::is_start_stop(at(s, 0))) o.codabar_start = at(s, 0);
        if (zelmark::CBarcode_Codabar::is_start_stop(at(s, 1))) o.codabar_stop = at(s, 1);
        o.readable_option1 = at(s, 2) == '1' ? 1 : 0; // 1 shows the start and stop letters
    });
}

void code128_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3D3, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_Code128>(object, 0xE400033Fu);
        using C = zelmark::CBarcode_Code128;
        if (s == "CODESETA") o.code_set_mode = C::kSetA;
        else if (s == "CODESETB") o.code_set_mode = C::kSetB;
        else if (s == "CODESETC") o.code_set_mode = C::kSetC;
        else if (s == "AUTOSET") o.code_set_mode = C::kAuto;
        else if (s == "AUTOSETA") o.code_set_mode = C::kAutoA;
    });
}

void datamatrix_options(CBarcodeBase* object, const std::string& s) {
    auto* matrix = dynamic_cast<zelmark::CBarcode_DataMatrix*>(object);
    if (!matrix) return;
    CGlobal::guard(0x3D1, [&] {
        auto& o = *matrix;
        using D = zelmark::CBarcode_DataMatrix;
        const std::string tail = s.size() > 6 ? s.substr(s.size() - 6) : s;
        if (tail == "AUTOSQ") {
            o.shape = D::kAutoSquare;
        } else if (tail == "AUTORE") {
            o.shape = D::kAutoRectangle;
        } else {
            o.shape = D::kFixed;
            o.layout.fixed_columns = o.layout.columns = number(tail.substr(0, 3));
            o.layout.fixed_rows = o.layout.rows = number(tail.size() > 3 ? tail.substr(3) : std::string());
        }
    });
}

void maxicode_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3E1, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_MaxiCode>(object, 0xE4000350u);
        o.mode = s.substr(0, 1);
    });
}

void msi_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3E0, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_MSI>(object, 0xE400034Eu);
        const char method = at(s, 0);
        o.msi_check_on = method == '0' ? 0 : 1;
        if (method >= '1' && method <= '4') o.msi_check_variant = method - '1';
        o.readable_option1 = at(s, 1) == '1' ? 0 : 1; // 1 hides the check digit
    });
}

// The hide-check flag of the postal symbols: the number of the first character.
void postal_digits(CBarcodeBase& o, const std::string& s) {
    o.readable_option1 = platform::text::to_int(std::string(1, at(s, 0)));
}

void postal_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3E3, [&] { postal_digits(barcode_cast<zelmark::CBarcode_PostNet>(object, 0xE4000355u), s); });
}

void ap4scc_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3CE, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_AP4SCC>(object, 0xE4000338u);
        postal_digits(o, s);
        const std::string keyword = s.size() > 2 ? s.substr(2) : std::string();
        using A = zelmark::CBarcode_AP4SCC;
        if (keyword == "STANDUSER") o.format = A::kStandard;
        else if (keyword == "USER2") o.format = A::kCustomer2;
        else if (keyword == "USER3") o.format = A::kCustomer3;
        else if (keyword == "REPLYPAY") o.format = A::kReplyPaid;
        else if (keyword == "DATASOURCE") o.format = A::kStandardAlso;
    });
}

void qr_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3E7, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_QrCode>(object, 0xE400035Bu);
        switch (at(s, 1)) {
        case 'M': o.error_level = 0; break;
        case 'L': o.error_level = 1; break;
        case 'H': o.error_level = 2; break;
        case 'Q': o.error_level = 3; break;
        default: break;
        }
        // The module size is the narrow module width, which the object already holds.
    });
}

void telepen_options(CBarcodeBase* object, const std::string& s) {
    CGlobal::guard(0x3EB, [&] {
        auto& o = barcode_cast<zelmark::CBarcode_Telepen>(object, 0xE4000363u);
        if (at(s, 0) == zelmark::CBarcode_Telepen::kStart) o.start_char = zelmark::CBarcode_Telepen::kStart;
        if (at(s, 1) == zelmark::CBarcode_Telepen::kStop) o.stop_char = zelmark::CBarcode_Telepen::kStop;
        // The check character is always drawn; the writer's check flag "0" leaves it out of the
        // readable text, any other shows it, as the printer-command data has it.
        o.readable_option1 = at(s, 3) == '0' ? 1 : 0;
        o.readable_option2 = at(s, 4) == '0' ? 0 : 1; // 1 shows the start and stop characters
        o.numeric_mode = (s.size() > 5 ? s.substr(5) : std::string()) == "CHARACTOR" ? 0 : 1;
    });
}

struct OptionRow {
    int id;
    Options apply;
};

constexpr OptionRow kOptions[] = {
    {kIdCode39, code39_options},     {kIdCode39Ascii, code39_options},
    {kIdI2of5, i2of5_options},       {kIdCodabar, codabar_options},
    {kIdCode128, code128_options},   {kIdDataMatrix, datamatrix_options},
    {kIdMaxiCode, maxicode_options}, {kIdMSI, msi_options},
    {kIdPostNet, postal_options},    {kIdJP4SCC, postal_options},
    {kIdKIX4SCC, postal_options},    {kIdRM4SCC, postal_options},
    {kIdAP4SCC, ap4scc_options},     {kIdQrCode, qr_options},
    {kIdMicroQr, qr_options},        {kIdTelepen, telepen_options},
};

} // namespace

int SetDisplayOptions(CBarcodeBase* object, const std::string& options, int symbology_id) {
    for (const OptionRow& row : kOptions)
        if (row.id == symbology_id) row.apply(object, options);
    return 0;
}

} // namespace glyphcast
