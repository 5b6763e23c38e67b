/*
 * Encodes the text of the data sources into codewords and a module matrix and works out the
 * symbol's size in pixels from that matrix. encode works on the object's own layout and lay_out on
 * the caller's, both through encode_into. The layout is input as well as output: it supplies the
 * data columns and security level, and takes back the chosen ones when they are automatic. The
 * size needs the matrix, so encoding comes before pixel_extent, and box_extent reads what was
 * measured last.
 */
#include "zelmark/barcode/CBarcode_Pdf417.h"

#include <cmath>

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Pdf417, CBarcodeBase, 0x80000001u)

CBarcode_Pdf417::CBarcode_Pdf417() {
    kind = kBarcode;
    type_index = symbology::kPdf417;
}

CBarcode_Pdf417::~CBarcode_Pdf417() { data_sources.remove_all(); }

void CBarcode_Pdf417::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    const CBarcodeMeasures stored = ar.IsStoring() ? stored_measures() : CBarcodeMeasures{};
    // One call handles both directions, so the size passes through locals: filled beforehand when
    // storing, moved into the layout after loading.
    int width = stored.extra[0], height = stored.extra[1];
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Pdf417), version), row_minimum, columns(), security_level(),
              truncated, auto_columns, auto_level, row_height, narrow_width_mm, width, height);
    if (ar.IsLoading()) {
        pixel_width() = width, pixel_height() = height;
        // The settings go to the encoder as they stand.
        check_range(ar, row_minimum, 0, CPdf417Encoder::kMaxRows);
        limits::check(ar, narrow_width_mm, -limits::kMaxLengthMm, limits::kMaxLengthMm);
        check_range(ar, columns(), 0, kMaxColumns);
        check_range(ar, security_level(), 0, 8);
        for (int extent : {width, height}) check_range(ar, extent, -CSymbolBox::kMaxExtent, CSymbolBox::kMaxExtent);
        // The row height multiplies the symbol's height in pixels.
        if (!(row_height >= 0.0 && row_height <= kMaxRowHeight))
            throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
        // An object loaded without a valid symbol is reset with the sample text, so that the
        // encoding below has something to work on.
        if (layout.valid == 0) CGlobal::guard(0xB16, [&] { reset_to_screen_data(kSampleText, 0xE8000208u); });
        // The fields above hold settings and a size but no codewords or matrix, so these are made
        // anew, after the settings have passed their range checks.
        encode();
    }
}

void CBarcode_Pdf417::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB17, [&] {
        if (!source) platform::throw_code(0xE400006Bu);
        const auto& s = platform::kind_cast<CBarcode_Pdf417>(*source, 0xE400006Bu);
        if (&s == this) return;
        truncated = s.truncated;
        row_height = s.row_height;
        narrow_width_mm = s.narrow_width_mm;
        auto_columns = s.auto_columns;
        auto_level = s.auto_level;
        data_sources.copy_from(s.data_sources);
    });
}

int CBarcode_Pdf417::encode(const CLabelContext* label) { return encode_into(label, &layout); }

int CBarcode_Pdf417::encode_into(const CLabelContext* label, CBarcodeLayout* out) const {
    return CGlobal::guard_or(0xB40, 0, [&] {
        CBarcodeLayout::Pdf417& own = out->pdf417;
        // Emptied first, so a failed encoding leaves no codewords even though the earlier matrix
        // stays.
        own.codewords.clear();
        out->data_text = compose_data_text(label);
        CPdf417Settings settings;
        // Columns and level come from the layout passed in, not from the object, so a caller with
        // its own layout must have them set there.
        settings.columns = own.columns;
        settings.security_level = own.security_level;
        settings.row_minimum = row_minimum;
        settings.truncated = truncated != 0;
        settings.automatic_columns = auto_columns != 0;
        settings.automatic_level = auto_level != 0;
        // Shared by the real symbol and the sample. It moves the matrix out of the symbol, which
        // must not be used for its matrix afterwards.
        auto take = [&](CPdf417Symbol& s) {
            own.rows = s.rows;
            // A fixed setting is left as the user gave it; only an automatic one is overwritten by
            // the encoder's choice.
            if (settings.automatic_columns) own.columns = s.columns;
            if (settings.automatic_level) own.security_level = s.security_level;
            own.total_codewords = s.rows * s.columns;
            out->matrix = std::move(s.matrix);
            // These count modules of the matrix, unlike own.columns and own.rows, which count the
            // symbol's data columns and rows.
            out->columns = out->matrix.columns();
            out->rows = out->matrix.rows();
        };
        CPdf417Encoder encoder;
        if (std::optional<CPdf417Symbol> s = encoder.encode(out->data_text, settings)) {
            own.codewords = s->codewords;
            take(*s);
            out->valid = 1;
            return 1;
        }
        // The reason in the language of the program's texts.
        out->error_text = zelfeed::CLanguage::TranslateTab_s(encoder.error_text());
        // Only a layout with nothing to draw gets the sample; its codewords are not taken over.
        if (out->matrix.empty()) {
            CPdf417Encoder sample;
            if (std::optional<CPdf417Symbol> s = sample.encode(kSampleText, settings)) take(*s);
        }
        // Stays 0 even when the sample was encoded, as the matrix does not show the object's text.
        out->valid = 0;
        return 0;
    });
}

void CBarcode_Pdf417::get_pixel_size(double scale, int* width, int* height) {
    pixel_extent(scale, layout.columns, layout.rows, width, height);
    layout.measures.symbol_width = *width;
    layout.measures.bar_height = *height;
}

void CBarcode_Pdf417::pixel_extent(double scale, int width_modules, int row_count, int* width, int* height) const {
    const double m = CSymbolBox::module_pixels(narrow_width_mm, scale);
    double w = 0, h = 0;
    if (m > 1.0) {
        // Modules wider than a pixel are rounded to whole pixels, and the row height is cut to
        // whole pixels before it is multiplied, so all rows are equally high. A module of 2.6
        // pixels becomes 3; with row height 2.5 a row is 7 pixels, and 20 rows are 140.
        const double p = units::trunc(m + 0.5);
        w = p * width_modules;
        h = static_cast<double>(units::trunc(p * row_height)) * row_count;
    } else {
        CSymbolBox::PositionCounter positions;
        w = positions.count(width_modules, m);
        const int k = positions.count(row_count, m);
        // The factor is one less than the row height, so 1 is raised to 2 to keep the symbol from
        // having no height: 1 and 2 both give k pixels, 3 gives 2 * k.
        int r = units::trunc(row_height);
        if (r == 1) r = 2;
        h = static_cast<double>(k) * (r - 1);
    }
    *width = units::trunc(w);
    *height = units::trunc(h);
}

void CBarcode_Pdf417::lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& l,
                              bool) const {
    l.origin = origin;
    encode_into(label, &l);
    // References into the layout, so pixel_extent's results stay there for box_extent to return.
    int& w = l.measures.extra[0];
    int& h = l.measures.extra[1];
    pixel_extent(zoom, l.columns, l.rows, &w, &h);
    l.measures.symbol_width = w, l.measures.bar_height = h;
    const platform::CPoint p = scaled(origin, zoom);
    CSymbolBox::place_corners(l.box_corners, rotation_degrees, p.x, p.y, w, h);
}

// The zoom is ignored: the size is that of the last measurement, so the layout must have been laid
// out at the zoom in question.
platform::CSize CBarcode_Pdf417::box_extent(const CBarcodeLayout& l, double) const {
    return {l.measures.extra[0], l.measures.extra[1]};
}

platform::CSize CBarcode_Pdf417::measure_box(double scale) {
    // The size is written straight into the layout's extra fields, and get_pixel_size copies it to
    // the symbol width and bar height.
    get_pixel_size(scale, &pixel_width(), &pixel_height());
    return {pixel_width(), pixel_height()};
}

} // namespace zelmark
