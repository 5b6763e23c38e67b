/*
 * Runs the page on which rows, columns, margins, label size and gaps are edited. Values live in
 * three places: the controls, this page's members and the shared paper format. An edit is read
 * into the members, stored in the format, and then the layout is computed from the format, with
 * the outcome written back to format, members and controls. Storing has to come before computing,
 * since the computation takes margins, counts, gaps and modes from the format. The repaint that
 * follows draws the preview.
 */
#include "zelmark/label_setup/CLabelSettingLayout.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/CWizardDlgBase.h"
#include "zelmark/label_setup/LabelLayoutMath.h"
#include "zelmark/label_setup/SpinBuddy.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CLabelSettingLayout::CLabelSettingLayout() : CLabelSettingBase(IDD_LS_LAYOUT) {}

QLineEdit* CLabelSettingLayout::edit(int id) const { return res::control<QLineEdit>(this, id); }

bool CLabelSettingLayout::OnInitDialog() {
    CLabelSettingBase::OnInitDialog();
    m_rows_spin = res::control<QSpinBox>(this, IDC_ROWS_SPIN);
    m_columns_spin = res::control<QSpinBox>(this, IDC_COLUMNS_SPIN);
    bind_spin_buddy(m_rows_spin, edit(IDC_ROWS), 1, 9999);
    bind_spin_buddy(m_columns_spin, edit(IDC_COLUMNS), 1, 9999);
    // textEdited fires for the user's typing but not for setText, so text that a handler puts into
    // these fields does not start the handler again.
    for (int id : {int(IDC_ROWS), int(IDC_COLUMNS), int(IDC_TOP), int(IDC_BOTTOM), int(IDC_LEFT), int(IDC_RIGHT)})
        if (QLineEdit* e = edit(id))
            QObject::connect(e, &QLineEdit::textEdited, this,
                             [this] { CGlobal::guard(0x740, [&] { on_count_or_margin_changed(); }); });
    for (int id : {int(IDC_WIDTH), int(IDC_HEIGHT)})
        if (QLineEdit* e = edit(id))
            QObject::connect(e, &QLineEdit::textEdited, this,
                             [this] { CGlobal::guard(0x741, [&] { on_size_changed(); }); });
    if (QLineEdit* e = edit(IDC_GAP_H))
        QObject::connect(e, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x742, [&] { on_gap_changed(true); }); });
    if (QLineEdit* e = edit(IDC_GAP_V))
        QObject::connect(e, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x743, [&] { on_gap_changed(false); }); });
    // clicked, unlike toggled, stays silent when show_page calls setChecked.
    if (auto* b = res::control<QCheckBox>(this, IDC_SIZE_BY_HAND))
        QObject::connect(b, &QCheckBox::clicked, this, [this] { CGlobal::guard(0x744, [&] { on_size_by_hand(); }); });
    if (auto* b = res::control<QCheckBox>(this, IDC_GAPS_BY_HAND))
        QObject::connect(b, &QCheckBox::clicked, this, [this] { CGlobal::guard(0x745, [&] { on_gaps_by_hand(); }); });
    load_from_paper();
    // Set after loading, because store_and_refresh does nothing before it, and ahead of the first
    // call, which must take effect.
    initialised = 1;
    store_and_refresh();
    return true;
}

// Counts go through a double and are cut to whole numbers, so 2.7 becomes 2; a count that cannot
// be read keeps its former value. A check box that is not found counts as off.
void CLabelSettingLayout::read_page() {
    double r = rows, c = columns;
    if (wizardpage::read_number(edit(IDC_ROWS), r)) rows = int(r);
    if (wizardpage::read_number(edit(IDC_COLUMNS), c)) columns = int(c);
    wizardpage::read_number(edit(IDC_TOP), top);
    wizardpage::read_number(edit(IDC_BOTTOM), bottom);
    wizardpage::read_number(edit(IDC_LEFT), left);
    wizardpage::read_number(edit(IDC_RIGHT), right);
    wizardpage::read_number(edit(IDC_WIDTH), label_width);
    wizardpage::read_number(edit(IDC_HEIGHT), label_height);
    wizardpage::read_number(edit(IDC_GAP_H), gap_h);
    wizardpage::read_number(edit(IDC_GAP_V), gap_v);
    auto* s = res::control<QCheckBox>(this, IDC_SIZE_BY_HAND);
    auto* g = res::control<QCheckBox>(this, IDC_GAPS_BY_HAND);
    size_by_hand = s && s->isChecked() ? 1 : 0;
    gaps_by_hand = g && g->isChecked() ? 1 : 0;
}

void CLabelSettingLayout::show_page() {
    // Spin boxes and edits are set from the same member, so the two agree after a computation or a
    // load.
    set_spin_position(m_rows_spin, edit(IDC_ROWS), rows);
    set_spin_position(m_columns_spin, edit(IDC_COLUMNS), columns);
    wizardpage::show_number(edit(IDC_ROWS), rows);
    wizardpage::show_number(edit(IDC_COLUMNS), columns);
    wizardpage::show_number(edit(IDC_TOP), top);
    wizardpage::show_number(edit(IDC_BOTTOM), bottom);
    wizardpage::show_number(edit(IDC_LEFT), left);
    wizardpage::show_number(edit(IDC_RIGHT), right);
    wizardpage::show_number(edit(IDC_WIDTH), label_width);
    wizardpage::show_number(edit(IDC_HEIGHT), label_height);
    wizardpage::show_number(edit(IDC_GAP_H), gap_h);
    wizardpage::show_number(edit(IDC_GAP_V), gap_v);
    if (auto* s = res::control<QCheckBox>(this, IDC_SIZE_BY_HAND)) s->setChecked(size_by_hand != 0);
    if (auto* g = res::control<QCheckBox>(this, IDC_GAPS_BY_HAND)) g->setChecked(gaps_by_hand != 0);
}

// Fills the members and controls from the paper format, lengths rounded to a tenth: 33.333 shows
// as 33.3. The format is not touched here, but the store_and_refresh that follows in OnInitDialog
// writes the rounded label size and margins back to it.
int CLabelSettingLayout::load_from_paper() {
    const CPaperFormat& pf = *paper_format;
    rows = pf.rows;
    columns = pf.columns;
    label_width = labellayout::round_to_tenth(float(pf.label_setting.label_width));
    label_height = labellayout::round_to_tenth(float(pf.label_setting.label_height));
    top = labellayout::round_to_tenth(float(pf.margin_top));
    bottom = labellayout::round_to_tenth(float(pf.margin_bottom));
    right = labellayout::round_to_tenth(float(pf.margin_right));
    left = labellayout::round_to_tenth(float(pf.margin_left));
    size_by_hand = pf.layout_mode;
    gaps_by_hand = pf.layout_flag;
    gap_h = labellayout::round_to_tenth(float(pf.gap_h));
    gap_v = labellayout::round_to_tenth(float(pf.gap_v));
    // Width and height can be typed only while the size is set by hand, and the gaps only while
    // they are.
    wizardpage::enable(this, IDC_WIDTH, size_by_hand != 0);
    wizardpage::enable(this, IDC_HEIGHT, size_by_hand != 0);
    wizardpage::enable(this, IDC_GAP_H, gaps_by_hand != 0);
    wizardpage::enable(this, IDC_GAP_V, gaps_by_hand != 0);
    show_page();
    return 0;
}

// Stores counts, label size and margins, but neither the gaps nor the two by-hand modes; those
// reach the format through their own handlers, and the gaps also through compute_layout. Returns
// 1, with nothing read or stored, until the page is initialised.
int CLabelSettingLayout::store_and_refresh() {
    if (!initialised) return 1;
    read_page();
    CPaperFormat& pf = *paper_format;
    pf.rows = rows;
    pf.columns = columns;
    pf.label_setting.label_width = label_width;
    pf.label_setting.label_height = label_height;
    pf.margin_top = top;
    pf.margin_bottom = bottom;
    pf.margin_left = left;
    pf.margin_right = right;
    // A single label has no neighbour and so no gap, and the whole gap group is hidden.
    const bool several = rows > 1 || columns > 1;
    for (int id : {int(IDC_GAP_GROUP), int(IDC_GAP_H_CAPTION), int(IDC_GAP_V_CAPTION), int(IDC_GAP_H), int(IDC_GAP_V),
                   int(IDC_GAPS_BY_HAND)})
        wizardpage::show(this, id, several);
    if (several) {
        // A gap can be typed only in a direction with more than one label: 3 columns and 1 row
        // open the horizontal gap and close the vertical one.
        if (gaps_by_hand) {
            wizardpage::enable(this, IDC_GAP_H_CAPTION, columns > 1);
            wizardpage::enable(this, IDC_GAP_H, columns > 1);
            wizardpage::enable(this, IDC_GAP_V_CAPTION, rows > 1);
            wizardpage::enable(this, IDC_GAP_V, rows > 1);
        } else {
            wizardpage::enable(this, IDC_GAP_H, false);
            wizardpage::enable(this, IDC_GAP_V, false);
        }
    }
    show_page();
    // Only asks for a repaint; the preview and the state of OK change when the paint event runs.
    update();
    return 0;
}

// The order of these twelve values is a contract with compute_layout, which picks them by index: 2
// to 5 are the margins, 6 and 7 the gaps, 8 and 9 the counts. Change both together.
int CLabelSettingLayout::get_layout_values(double out[12]) const {
    const CPaperFormat& pf = *paper_format;
    const double values[12] = {pf.paper_width,
                               pf.paper_height,
                               pf.margin_left,
                               pf.margin_right,
                               pf.margin_top,
                               pf.margin_bottom,
                               pf.gap_h,
                               pf.gap_v,
                               double(pf.rows),
                               double(pf.columns),
                               pf.label_setting.label_width,
                               pf.label_setting.label_height};
    std::copy(values, values + 12, out);
    return 0;
}

// Takes its input from the paper format and uses the page's own numbers only as the values shown
// so far, so an edit that has not been stored does not count as input.
int CLabelSettingLayout::compute_layout() {
    read_page();
    CPaperFormat& pf = *paper_format;
    double v[12];
    get_layout_values(v);
    labellayout::Values in;
    // The first two of the twelve values ignore the orientation, so the paper size comes from
    // get_paper_size, which exchanges width and height when needed.
    get_paper_size(pf.label_setting.orientation, &in.paper_width, &in.paper_height);
    in.margin_left = v[2];
    in.margin_right = v[3];
    in.margin_top = v[4];
    in.margin_bottom = v[5];
    in.gap_h = v[6];
    in.gap_v = v[7];
    in.rows = int(v[8]);
    in.columns = int(v[9]);
    const labellayout::Outcome o = labellayout::setup_page_layout(in, pf.layout_mode != 0, pf.layout_flag != 0,
                                                                  {label_width, label_height, gap_h, gap_v});
    // Only the parts the outcome marks as set go into the format, whereas the values to show are
    // always taken over by the page.
    if (o.label_set) {
        pf.label_setting.label_width = o.label_width;
        pf.label_setting.label_height = o.label_height;
    }
    if (o.gaps_set) {
        pf.gap_h = o.gap_h;
        pf.gap_v = o.gap_v;
    }
    label_width = o.shown.label_width;
    label_height = o.shown.label_height;
    gap_h = o.shown.gap_h;
    gap_v = o.shown.gap_v;
    show_page();
    update();
    return 0;
}

void CLabelSettingLayout::on_count_or_margin_changed() {
    // Computes only after a successful store, so nothing is computed before the page is
    // initialised.
    if (store_and_refresh() == 0) compute_layout();
}

void CLabelSettingLayout::on_size_changed() {
    store_and_refresh();
    compute_layout();
}

void CLabelSettingLayout::on_gap_changed(bool horizontal) {
    read_page();
    // Stored here because store_and_refresh leaves the gaps out, and compute_layout reads them
    // from the format.
    if (horizontal) paper_format->gap_h = gap_h;
    else paper_format->gap_v = gap_v;
    store_and_refresh();
    compute_layout();
}

void CLabelSettingLayout::on_size_by_hand() {
    read_page();
    // The mode has to be in the format before compute_layout, which looks for it there and not in
    // the member.
    paper_format->layout_mode = size_by_hand;
    wizardpage::enable(this, IDC_WIDTH, size_by_hand != 0);
    wizardpage::enable(this, IDC_HEIGHT, size_by_hand != 0);
    compute_layout();
    show_page();
}

void CLabelSettingLayout::on_gaps_by_hand() {
    read_page();
    paper_format->layout_flag = gaps_by_hand;
    // Besides storing, this opens or closes the gap fields to match the box just clicked.
    store_and_refresh();
    compute_layout();
    show_page();
}

} // namespace zelmark
