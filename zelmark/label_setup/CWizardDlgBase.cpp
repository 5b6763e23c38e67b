/*
 * Supplies what the wizard's pages share: helpers that read and write number edits, size
 * calculations on the paper format held by the wizard host, and the painting of the preview. A
 * paint event passes through paint_page to draw_preview, which collects the format into a layout,
 * computes the label size for a roll or takes the stored one for a sheet, and sets the Finish
 * button by the outcome. The pages work on the host's format by reference, so what one page
 * changes, even while painting, is what the next one sees. A page therefore needs a host before
 * any of this is called.
 */
#include "zelmark/label_setup/CWizardDlgBase.h"

#include <QLineEdit>
#include <QPainter>

#include "platform/gdi/CDC.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

namespace wizardpage {

double number_of(const QLineEdit* edit) {
    if (!edit) return 0.0;
    return platform::text::to_double(edit->text().toStdString());
}

void set_text(QLineEdit* edit, const std::string& text) {
    if (edit) res::numedit::show(edit, QString::fromStdString(text));
}

// Accepts a number from low to high, both included. On failure it returns false and leaves the
// output as it was; with report set it also shows a message and puts the focus back into the edit.
bool read_ranged(QLineEdit* edit, double low, double high, double* out, bool report) {
    if (!edit) return false;
    const std::string text = edit->text().toStdString();
    std::size_t used = 0;
    const double v = platform::text::to_double(text, &used);
    // What follows the number may be spaces and nothing else: "12 " leaves an empty rest and
    // passes, "12mm" leaves "mm" and fails.
    std::string rest = text.substr(used);
    rest.erase(0, rest.find_first_not_of(' '));
    if (text.empty() || used == 0 || !rest.empty()) {
        if (!report) return false;
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("Please enter a number."));
        edit->setFocus();
        return false;
    }
    if (v < low || v > high) {
        if (!report) return false;
        platform::message_box(zelfeed::CLanguage::TranslateTab_s(
            platform::text::format("Please enter a number between %g and %g.", low, high)));
        edit->setFocus();
        return false;
    }
    *out = v;
    return true;
}

std::string text_of(const QLineEdit* edit) { return edit ? edit->text().toStdString() : std::string(); }

// Gives at most two decimals without trailing zeros: 12.5 becomes "12.50" and then "12.5", and 100
// becomes "100.00", "100." and "100". Stripping stops at the point, so zeros of the whole part
// survive.
std::string length_text(double value) {
    std::string t = platform::text::format("%.2f", value);
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    // A tiny negative such as -0.001 is formatted as "-0.00" and stripped to "-0", which should
    // read as plain zero.
    if (t == "-0") t = "0";
    return t;
}

void show_number(QLineEdit* edit, double value) {
    // The unrounded value is handed over beside its two-decimal text.
    if (edit) res::numedit::show_value(edit, value, QString::fromStdString(length_text(value)));
}

namespace {

// Reads as double and converts to the caller's type; when the read fails, the caller's value is
// left alone.
template <class T> bool read_number_as(const QLineEdit* edit, T& value) {
    double v = 0;
    if (!res::numedit::read_value(edit, v)) return false;
    value = T(v);
    return true;
}

} // namespace

bool read_number(const QLineEdit* edit, float& value) { return read_number_as(edit, value); }
bool read_number(const QLineEdit* edit, double& value) { return read_number_as(edit, value); }

QWidget* item(const QWidget* page, int id) { return res::find_control(page, id); }

// An id the page does not have is ignored, so callers need not know which controls a page carries.
void enable(const QWidget* page, int id, bool on) {
    if (QWidget* w = item(page, id)) w->setEnabled(on);
}

void show(const QWidget* page, int id, bool on) {
    if (QWidget* w = item(page, id)) w->setVisible(on);
}

} // namespace wizardpage

CWizardDlgBase::CWizardDlgBase(unsigned id, CWizardHost* wizard) : dialog_id(int(id)), m_wizard(wizard) {
    // The page paints everything itself: no erased background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CWizardDlgBase::~CWizardDlgBase() = default;

CPaperFormat& CWizardDlgBase::app_format() const { return m_wizard->app; }

int CWizardDlgBase::get_previous_page(CWizardDlgBase** out) {
    *out = previous_page;
    return 1;
}

// The default answers 0 and does not write the output pointer, so a caller should initialise it.
int CWizardDlgBase::leave_page(CWizardDlgBase*, CWizardDlgBase**) { return 0; }

int CWizardDlgBase::set_previous_page(CWizardDlgBase* page) {
    previous_page = page;
    return 0;
}

int CWizardDlgBase::set_paper_size(const CPaperFormat& format) {
    app_format().paper_width = format.paper_width;
    app_format().paper_height = format.paper_height;
    return 0;
}

// Gives the size as seen in the orientation: a stored 100 by 50 comes back as 100 and 50 for
// orientation 1, and as 50 and 100 otherwise.
int CWizardDlgBase::get_paper_size(int orientation, double* first, double* second) const {
    const CPaperFormat& pf = app_format();
    if (orientation == 1) {
        *first = pf.paper_width;
        *second = pf.paper_height;
    } else {
        *first = pf.paper_height;
        *second = pf.paper_width;
    }
    return 0;
}

int CWizardDlgBase::get_paper_size_by_index(double index, double* width, double* height, int* orientation) const {
    const CPaperFormat& pf = app_format();
    const std::vector<platform::PaperInfo> papers = platform::printer_backend().papers(pf.printer.printer_name);
    // The bound is compared as a double before the index is cut to a whole number. With 4 papers,
    // 2.7 selects entry 2 while 3.5 is refused. A refusal returns 1 and leaves the outputs
    // unwritten.
    if (index < 0 || papers.empty() || index > double(papers.size()) - 1) return 1;
    const platform::PaperInfo& p = papers[std::size_t(index)];
    *width = p.width / 10.0;
    *height = p.length / 10.0;
    *orientation = pf.printer.devmode.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
    return 0;
}

int CWizardDlgBase::get_paper_ranges(int orientation, std::uint32_t* width_range, std::uint32_t* height_range) const {
    const CPaperFormat& pf = app_format();
    short min_w = 0, min_h = 0, max_w = 0, max_h = 0;
    *width_range = *height_range = 0;
    // If either extent cannot be had, both ranges stay 0 and the function still returns 0, so the
    // zero ranges are the sign of it.
    if (CGlobal::get_paper_extent(0, pf.printer.printer_name, pf.printer.port, min_w, min_h) != 0 ||
        CGlobal::get_paper_extent(1, pf.printer.printer_name, pf.printer.port, max_w, max_h) != 0)
        return 0;
    const auto pack = [](short largest, short smallest) {
        // The largest extent goes into the high word and the smallest into the low one: 2000 and
        // 100 give 0x07D00064. The cast to 16 bits comes first so that a negative short cannot
        // spread its sign into the high word.
        return (std::uint32_t(std::uint16_t(largest)) << 16) | std::uint16_t(smallest);
    };
    std::uint32_t w = pack(max_w, min_w), h = pack(max_h, min_h);
    // Exchanged under the same condition as the sizes in get_paper_size, so that each range still
    // belongs to its side.
    if (orientation != 1) std::swap(w, h);
    *width_range = w;
    *height_range = h;
    return 0;
}

// Works on local copies and reports the size without storing it, unlike the roll branch of
// draw_preview, which writes to the format.
std::uint32_t CWizardDlgBase::compute_label_size(double* width, double* height) const {
    const CPaperFormat& pf = app_format();
    double pw = pf.paper_width, ph = pf.paper_height;
    CGlobal::orient_size(pf.label_setting.orientation, pw, ph);
    CGlobal::LayoutIn in;
    in.zoom = 1.0;
    in.mode = pf.layout_mode;
    in.flag = pf.layout_flag;
    in.paper_width = pw;
    in.paper_height = ph;
    in.margin_left = pf.margin_left;
    in.margin_right = pf.margin_right;
    in.margin_top = pf.margin_top;
    in.margin_bottom = pf.margin_bottom;
    in.gap_h = pf.gap_h;
    in.gap_v = pf.gap_v;
    in.columns = pf.columns;
    in.rows = pf.rows;
    CGlobal::LayoutOut out;
    // Seeded with the stored size, so a value the computation leaves alone comes back unchanged.
    out.label_width = pf.label_setting.label_width;
    out.label_height = pf.label_setting.label_height;
    const std::uint32_t status = CGlobal::compute_label_layout(in, out);
    *width = out.label_width;
    *height = out.label_height;
    return status;
}

std::uint32_t CWizardDlgBase::draw_preview(platform::CDC* dc, int numbering) {
    CPaperFormat& pf = app_format();
    const int orientation = pf.label_setting.orientation;
    double pw = 0, ph = 0;
    get_paper_size(orientation, &pw, &ph);
    std::uint32_t width_range = 0, height_range = 0;
    get_paper_ranges(orientation, &width_range, &height_range);
    // Decides the branch below: a printer with A4 paper gets the sheet preview, others the roll
    // preview. Starting at 0 makes the roll the outcome if the call sets nothing.
    int a4 = 0;
    CGlobal::has_a4_paper(pf.printer.printer_name, pf.printer.port, a4);

    CDrawPreviewPicture::Layout l;
    l.preview = preview_rect;
    l.paper_width = pw;
    l.paper_height = ph;
    l.gap_h = pf.gap_h;
    l.gap_v = pf.gap_v;
    l.rows = pf.rows;
    l.columns = pf.columns;
    l.start_corner = pf.start_corner;
    l.direction = pf.direction;
    l.width_range = width_range;
    l.height_range = height_range;
    l.numbering = numbering;
    l.margin_left = pf.margin_left;
    l.margin_right = pf.margin_right;
    std::uint32_t result = 0;
    if (!a4) {
        // A roll: the label size the layout yields goes into the application's format.
        CGlobal::LayoutIn in;
        in.zoom = 1.0;
        in.mode = pf.layout_mode;
        in.flag = pf.layout_flag;
        in.paper_width = pw;
        in.paper_height = ph;
        in.margin_left = pf.margin_left;
        in.margin_right = pf.margin_right;
        in.margin_top = pf.margin_top;
        in.margin_bottom = pf.margin_bottom;
        in.gap_h = pf.gap_h;
        in.gap_v = pf.gap_v;
        in.columns = pf.columns;
        in.rows = pf.rows;
        CGlobal::LayoutOut out;
        out.label_width = pf.label_setting.label_width;
        out.label_height = pf.label_setting.label_height;
        // The gaps are seeded as well, because this branch writes them back to the format along
        // with the label size.
        out.gap_h = pf.gap_h;
        out.gap_v = pf.gap_v;
        CGlobal::compute_label_layout(in, out);
        pf.label_setting.label_width = out.label_width;
        pf.label_setting.label_height = out.label_height;
        pf.gap_h = out.gap_h;
        pf.gap_v = out.gap_v;
        l.label_width = out.label_width;
        l.label_height = out.label_height;
        // Replaces the gaps taken over before the computation, so the picture shows the computed
        // ones.
        l.gap_h = pf.gap_h;
        l.gap_v = pf.gap_v;
        l.size_by_hand = pf.layout_mode;
        l.gaps_by_hand = pf.layout_flag;
        l.shape = pf.label_setting.shape;
        l.several_labels = pf.rows > 1 || pf.columns > 1;
        result = preview.draw_roll_preview(dc, l);
    } else {
        int manual[2] = {0, 0};
        // For a sheet the by-hand flags come from the host, whereas a roll takes them from the
        // format's layout mode and flag.
        m_wizard->get_manual_flags(manual);
        l.label_width = pf.label_setting.label_width;
        l.label_height = pf.label_setting.label_height;
        l.margin_top = pf.margin_top;
        l.margin_bottom = pf.margin_bottom;
        l.size_by_hand = manual[0];
        l.gaps_by_hand = manual[1];
        // The sheet preview gets two shapes: code 0 stays 0 and any other code, such as 3, is
        // passed as 1.
        l.shape = pf.label_setting.shape == 0 ? 0 : 1;
        result = preview.draw_sheet_preview(dc, l);
    }
    // Done on each drawing, so Finish follows the current layout: a result of 0 enables it,
    // anything else disables it.
    m_wizard->enable_button(CWzdDlg::IDC_FINISH, result == 0);
    return result;
}

bool CWizardDlgBase::OnInitDialog() {
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(dialog_id));
    return true;
}

// Needs the control's final geometry, so call it after the page is laid out. QRect::right() is the
// last pixel inside, while the CRect edge lies one beyond: left 10 and width 200 give right() 209
// and an edge of 210. Without the control, the old rectangle stays.
void CWizardDlgBase::take_preview_rect() {
    if (QWidget* w = wizardpage::item(this, 1111)) {
        const QRect r = w->geometry();
        preview_rect = platform::CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
}

std::uint32_t CWizardDlgBase::paint_page(platform::CDC* dc) {
    // A page without a preview also leaves the Finish button as it is.
    if (!m_has_preview) return 0;
    return draw_preview(dc, m_numbering);
}

void CWizardDlgBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Declared after the painter it is attached to, so it is destroyed first.
    platform::CDC dc;
    dc.AttachPainter(&p);
    CGlobal::guard(0x610, [&] { paint_page(&dc); });
}

} // namespace zelmark
