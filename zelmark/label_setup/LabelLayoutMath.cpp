/*
 * Works out either the label size or the gaps between labels from the paper, margins, rows and
 * columns, depending on which of the two was entered by hand. The two layout functions share
 * computed_size and computed_gaps and keep no state between calls. Each result holds double values
 * for the paper format beside float values for the page. The setup version rounds only the shown
 * gaps, while the wizard version copies the shown values over the computed ones.
 */
#include "zelmark/label_setup/LabelLayoutMath.h"

#include <cmath>

#include "zelmark/model/CGlobal.h"

namespace zelmark::labellayout {

bool gap_acceptable(double gap) {
    // In effect a gap above -2 passes: -1.9 truncates to -1, while -2 is refused.
    if (gap >= 0) return true;
    const double t = std::trunc(gap);
    return t == -1 || t == 0;
}

float round_to_tenth(float value) {
    float out = value;
    CGlobal::round_to_tenth(value, out);
    return out;
}

float truncate_to_hundredths(double value) { return float(std::trunc(value * 100.0) / 100.0); }

namespace {

// Label size from the paper, margins and gaps (gaps counted only when `with_gaps`).
void computed_size(const Values& v, bool with_gaps, Outcome& o) {
    const double gx = with_gaps ? v.gap_h : 0, gy = with_gaps ? v.gap_v : 0;
    o.label_set = true;
    o.label_width = (v.paper_width - ((v.columns - 1) * gx + v.margin_left + v.margin_right)) / v.columns;
    o.label_height = (v.paper_height - ((v.rows - 1) * gy + v.margin_top + v.margin_bottom)) / v.rows;
    // One negative side makes the page show 0 for both, while label_width and label_height keep
    // the computed values.
    const bool shown = o.label_width >= 0 && o.label_height >= 0;
    o.shown.label_width = shown ? float(o.label_width) : 0.f;
    o.shown.label_height = shown ? float(o.label_height) : 0.f;
}

// Gaps from the typed label size.
void computed_gaps(const Values& v, const Page& page, Outcome& o) {
    const double w = page.label_width, h = page.label_height;
    // A single column has no gap, and columns - 1 would be a zero divisor.
    double gh =
        v.columns == 1 ? 0 : (v.paper_width - (v.margin_left + v.margin_right) - w * v.columns) / (v.columns - 1);
    double gv = v.rows == 1 ? 0 : (v.paper_height - (v.margin_top + v.margin_bottom) - h * v.rows) / (v.rows - 1);
    o.gaps_set = true;
    if (gap_acceptable(gh) && gap_acceptable(gv)) {
        if (gh < 0 && gh > -1) gh = 0;
        if (gv < 0 && gv > -1) gv = 0;
        o.shown.gap_h = truncate_to_hundredths(gh);
        o.shown.gap_v = truncate_to_hundredths(gv);
    } else {
        o.shown.gap_h = o.shown.gap_v = 0;
    }
    o.gap_h = gh;
    o.gap_v = gv;
}

} // namespace

Outcome setup_page_layout(const Values& v, bool size_by_hand, bool gaps_by_hand, const Page& page) {
    Outcome o;
    o.shown = page;
    // Leaves before the divisions by rows and columns, with both flags unset and the page as it
    // was.
    if (v.rows < 1 || v.columns < 1) return o;
    if (!size_by_hand) {
        computed_size(v, gaps_by_hand, o);
        if (!gaps_by_hand) {
            o.gaps_set = true;
            o.gap_h = o.gap_v = 0;
            o.shown.gap_h = o.shown.gap_v = 0;
        }
    } else if (!gaps_by_hand) {
        computed_gaps(v, page, o);
    }
    // Only the shown gaps are rounded. A gap a hair below 3.6 was truncated to 3.59 and comes back
    // as 3.6 here.
    o.shown.gap_h = round_to_tenth(o.shown.gap_h);
    o.shown.gap_v = round_to_tenth(o.shown.gap_v);
    return o;
}

Outcome wizard_page_layout(const Values& v, bool size_by_hand, bool gaps_by_hand, const Page& page) {
    Outcome o;
    o.shown = page;
    if (v.rows < 1 || v.columns < 1) return o;
    if (!size_by_hand) {
        computed_size(v, gaps_by_hand, o);
        if (!gaps_by_hand) o.shown.gap_h = o.shown.gap_v = 0;
    } else if (!gaps_by_hand) {
        computed_gaps(v, page, o);
    }
    // The page's values go back into the paper format: a refused size or gap is stored as the 0
    // the page shows, a computed gap as shown.
    o.label_set = o.gaps_set = true;
    o.label_width = o.shown.label_width;
    o.label_height = o.shown.label_height;
    o.gap_h = o.shown.gap_h;
    o.gap_v = o.shown.gap_v;
    return o;
}

} // namespace zelmark::labellayout
