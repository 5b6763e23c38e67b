// The size group of the barcode page: module width, density, ratio and height from one barcode or
// a selection, the density formula and the ratio rule.
#include <QComboBox>

#include "platform/text/Text.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/SymbologyOptions.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/properties/CBarcodeProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"

namespace zelmark {

using platform::text::format;

// The density is the reciprocal of a width built from narrow parts (a) and ratio-dependent parts
// (b). With a = 10, b = 6, x = 0.5 and r = 2 the width is 5 + 6 = 11 and the density about 0.09.
int CBarcodeProperty::compute_density(double* out, double x, double r, int type) {
    // Widths within 0.01 of zero count as zero, which keeps the division below from blowing up.
    if (x > -0.01 && x < 0.01) {
        *out = 0;
        return 0x3000F;
    }
    const options::SymbologyOptions* symbology = options::symbology_options(type);
    // A zero density_a marks a symbology without a density; it yields 0 and still counts as
    // success.
    if (!symbology || symbology->density_a == 0) {
        *out = 0;
        return 0;
    }
    const double a = symbology->density_a, b = symbology->density_b;
    *out = 1.0 / (a * x + b * x * r);
    return 0;
}

// "Auto" is compared in the current language and counts as 3.0. Numbers below 1 are raised: "0.5"
// gives 1.0, "2.5" stays 2.5.
int CBarcodeProperty::parse_ratio(double* out, const std::string& text) {
    if (text == pagectl::tr("Auto")) {
        *out = 3.0;
        return 0;
    }
    const double r = pagectl::number_of(text);
    *out = r < 1.0 ? 1.0 : r;
    return 0;
}

int CBarcodeProperty::ratio_entry(double ratio) {
    // Tenths from 2.0 to 3.0 map to rows 1 to 11, the rest to row 0: 2.5 gives 25 and row 6, 1.9
    // gives 19 and row 0.
    const int n = static_cast<int>(10.0 * ratio);
    return n >= 20 && n <= 30 ? n - 19 : 0;
}

// The row equals the type. For a type outside the table the output is not touched, so callers
// preset it to -1; the result is 0 either way.
int CBarcodeProperty::find_type_row(int* out, int type) {
    for (int row = 0; row < kTypes; ++row)
        if (row == type) {
            *out = row;
            break;
        }
    return 0;
}

int CBarcodeProperty::option_template(int type) {
    const options::SymbologyOptions* symbology = options::symbology_options(type);
    return symbology ? symbology->template_id : -1;
}

void CBarcodeProperty::fill_size_from_object(CBarcodeBase* b) {
    CGlobal::guard(0x6, [&] {
        if (!b) platform::throw_code(0xE400004Bu);
        pagectl::set_text(m_height, format("%.1f", b->bar_height_mm));
        pagectl::set_text(m_size, format("%.3f", b->narrow_width_mm) + " " + mm());
        m_ratio->setCurrentIndex(ratio_entry(b->ratio));
        double ratio = 0, density = 0;
        // Ratio and width are read back from the controls just filled, so the density matches what
        // the user sees, with the width rounded to three decimals. The texts must be set first.
        parse_ratio(&ratio, pagectl::text_of(m_ratio));
        compute_density(&density, pagectl::number_of(m_size), ratio, b->type_index);
        show_density(density);
        m_current_type = b->type_index;
        int row = -1;
        find_type_row(&row, b->type_index);
        pagectl::select_entry(m_symbology, row);
    });
}

void CBarcodeProperty::fill_size_from_selection() {
    CGlobal::guard(0x7, [&] {
        CCtrlBarcode* c = barcodes();
        if (!c || c->selection.empty()) return;
        auto* first = dynamic_cast<CBarcodeBase*>(c->selection.front());
        if (!first) platform::throw_code(0xE4000020u);
        bool same_height = true, same_width = true, same_ratio = true;
        const CBarcodeBase* last = first;
        for (CDrawBase* o : c->selection) {
            auto* b = dynamic_cast<CBarcodeBase*>(o);
            if (!b) platform::throw_code(0xE4000020u);
            if (b->bar_height_mm != first->bar_height_mm) same_height = false;
            // A different ratio also makes the width count as different, so the width text is
            // emptied then. A list of differing ratios keeps its former row.
            if (b->narrow_width_mm != first->narrow_width_mm || b->ratio != first->ratio) same_width = false;
            if (b->ratio != first->ratio) same_ratio = false;
            last = b;
        }
        pagectl::set_text(m_height, same_height ? format("%.1f", first->bar_height_mm) : std::string());
        pagectl::set_text(m_size, same_width ? format("%.3f", first->narrow_width_mm) + " " + mm() : std::string());
        if (same_ratio) m_ratio->setCurrentIndex(ratio_entry(first->ratio));
        if (same_width && same_ratio) {
            double ratio = 0, density = 0;
            parse_ratio(&ratio, pagectl::text_of(m_ratio));
            // The type of the last barcode in the selection picks the density formula here and the
            // symbology row below.
            compute_density(&density, pagectl::number_of(m_size), ratio, last->type_index);
            show_density(density);
        } else {
            pagectl::set_text(m_density, std::string());
        }
        int row = -1;
        find_type_row(&row, last->type_index);
        pagectl::select_entry(m_symbology, row);
    });
}

} // namespace zelmark
