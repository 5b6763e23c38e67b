/*
 * Gives each label setup page its controls and its preview. Setting up a page builds the controls
 * and records where the preview caption lies; every paint then copies the working paper format
 * into a preview layout, adds the printer's limits, and draws it as a roll or a sheet. The result
 * of that drawing decides whether OK is enabled. The paper format belongs to the sheet and must be
 * set before anything is drawn or measured.
 */
#include "zelmark/label_setup/CLabelSettingBase.h"

#include <QPainter>
#include <QPushButton>

#include "platform/gdi/CDC.h"
#include "platform/resources/DialogBuilder.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

CLabelSettingBase::CLabelSettingBase(unsigned id) : dialog_id(id) {}

CLabelSettingBase::~CLabelSettingBase() = default;

bool CLabelSettingBase::OnInitDialog() {
    // The controls have to exist before they can be translated or looked up.
    platform::resources::DialogBuilder::build(this, zelmark_resources(), dialog_id);
    zelfeed::CLanguage::TranslateDialog(this, dialog_id);
    if (QWidget* w = platform::resources::find_control(this, IDC_PREVIEW)) {
        const QRect r = w->geometry();
        // QRect's right and bottom name the last pixel inside, while CRect's lie one past it: left
        // 10 and width 100 give 109 there and 110 here.
        preview_rect = platform::CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    if (printer_setting) printer_name = printer_setting->printer_name;
    return true;
}

// A format of 100 x 50 gives 50 x 100 for any orientation other than 1. The format itself is not
// changed.
int CLabelSettingBase::get_paper_size(int orientation, double* width, double* height) const {
    if (orientation == 1) {
        *width = paper_format->paper_width;
        *height = paper_format->paper_height;
    } else {
        *width = paper_format->paper_height;
        *height = paper_format->paper_width;
    }
    return 0;
}

int CLabelSettingBase::get_paper_ranges(int orientation, const std::string& printer, const std::string& port,
                                        std::uint32_t* width_range, std::uint32_t* height_range) const {
    short min_w = 0, min_h = 0, max_w = 0, max_h = 0;
    *width_range = *height_range = 0;
    const int a = CGlobal::get_paper_extent(0, printer, port, min_w, min_h);
    const int b = CGlobal::get_paper_extent(1, printer, port, max_w, max_h);
    // If either query fails, both ranges stay 0, which the preview takes as no limits to check.
    if (a != 0 || b != 0) return a | b;
    const auto pack = [](short largest, short smallest) {
        // The casts through 16 bits keep a negative short from spreading its sign over the other
        // half.
        return (std::uint32_t(std::uint16_t(largest)) << 16) | std::uint16_t(smallest);
    };
    std::uint32_t w = pack(max_w, min_w), h = pack(max_h, min_h);
    if (orientation != 1) std::swap(w, h);
    *width_range = w;
    *height_range = h;
    return 0;
}

std::uint32_t CLabelSettingBase::draw_preview(platform::CDC* dc, int flag) {
    // Runs first, so that the values copied below include whatever a page changes here.
    refresh_from_layout();
    const CPaperFormat& pf = *paper_format;
    const int orientation = pf.label_setting.orientation;
    const int shape = pf.label_setting.shape;
    CDrawPreviewPicture::Layout l;
    get_paper_size(orientation, &l.paper_width, &l.paper_height);
    const std::string name = pf.printer.printer_name, port = pf.printer.port;
    get_paper_ranges(orientation, name, port, &l.width_range, &l.height_range);
    int a4 = 0;
    CGlobal::has_a4_paper(name, port, a4);
    l.preview = preview_rect;
    l.label_width = pf.label_setting.label_width;
    l.label_height = pf.label_setting.label_height;
    l.margin_left = pf.margin_left;
    l.margin_right = pf.margin_right;
    l.gap_h = pf.gap_h;
    l.gap_v = pf.gap_v;
    l.rows = pf.rows;
    l.columns = pf.columns;
    l.size_by_hand = pf.layout_mode;
    l.gaps_by_hand = pf.layout_flag;
    l.start_corner = pf.start_corner;
    l.direction = pf.direction;
    l.numbering = flag;
    // The top and bottom margins keep their default of 0 in this branch.
    if (!a4) {
        // A roll: no top or bottom margin.
        l.shape = shape;
        l.several_labels = pf.rows > 1 || pf.columns > 1;
        return preview.draw_roll_preview(dc, l);
    }
    l.margin_top = pf.margin_top;
    l.margin_bottom = pf.margin_bottom;
    // A sheet knows only rounded and square, so every other shape code becomes 1.
    l.shape = shape == 0 ? 0 : 1;
    return preview.draw_sheet_preview(dc, l);
}

void CLabelSettingBase::paintEvent(QPaintEvent*) {
    if (!paper_format) return;
    QPainter p(this);
    platform::CDC dc;
    dc.AttachPainter(&p);
    CGlobal::guard(0x700, [&] { last_preview = draw_preview(&dc, m_numbering); });
    // Set after the drawing, so the button follows the layout just painted.
    if (ok_button) ok_button->setEnabled(last_preview == 0);
}

} // namespace zelmark
