/*
 * Loads the size, line width, circle flag and colours of the selected ellipses into edit boxes and
 * colour buttons, and writes the edited values back. OnInitDialog picks one of three loaders by
 * apply mode and selection size, and apply later reads the same controls again. Both directions
 * share one convention: an empty box, a check state of 2 or a colour state of 2 means the ellipses
 * differ, and apply then leaves that property of each ellipse alone. DoDataExchange has to run
 * first, because the loaders and handlers use the control pointers it sets without testing them.
 * Sizes are divided by 10 and by the zoom on the way in and multiplied by both on the way out.
 */
#include "zelmark/properties/CEllipseProperty.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark {

using platform::text::format;

namespace {

// Callers can use the result without a test: an object of another type, or a null pointer, makes
// the cast yield null and raises the caller's code instead.
CEllipse* as_ellipse(CDrawBase* object, std::uint32_t code) {
    auto* e = dynamic_cast<CEllipse*>(object);
    if (!e) platform::throw_code(code);
    return e;
}

using properties_detail::mm_text;

} // namespace

CEllipseProperty::CEllipseProperty() : CPropertyPage(IDD_ELLIPSE_PROPERTY) {}

// Without a controller the factor is 1.0, so the divisions in the loaders and the product in apply
// stay defined.
double CEllipseProperty::zoom() const { return m_controller ? m_controller->zoom : 1.0; }

// The edit handlers hang on textEdited, which Qt emits for typing and not for setText. That is why
// width and height can fill each other's box without calling each other in a loop.
void CEllipseProperty::DoDataExchange() {
    m_width = pagectl::replace_control<CLineNumberEdit>(this, IDC_WIDTH);
    m_height = pagectl::replace_control<CLineNumberEdit>(this, IDC_HEIGHT);
    m_line_width = pagectl::replace_control<CLineNumberEdit>(this, IDC_LINE_WIDTH);
    m_circle = platform::resources::control<QCheckBox>(this, IDC_CIRCLE);
    m_line_colour = pagectl::replace_control<CColorButton>(this, IDC_LINE_COLOR);
    m_fill_colour = pagectl::replace_control<CColorButton>(this, IDC_FILL_COLOR);
    for (CColorButton* b : {m_line_colour, m_fill_colour}) b->SetDefaultText(pagectl::tr("None"));
    QObject::connect(m_width, &QLineEdit::textEdited, this, [this] { on_width_update(); });
    QObject::connect(m_height, &QLineEdit::textEdited, this, [this] { on_height_update(); });
    QObject::connect(m_line_width, &QLineEdit::textEdited, this, [this] { on_line_width_update(); });
    QObject::connect(m_circle, &QCheckBox::clicked, this, [this] { on_circle(); });
}

// Clearing the loaded flag from -1 is what lets apply get past its first test. The two colours set
// here remain if no loader runs, which happens outside apply mode 0 when nothing is selected.
bool CEllipseProperty::OnInitDialog() {
    m_loaded = 0;
    m_fill_colour->SetColor(0xFFFFFF);
    m_line_colour->SetColor(0x000000);
    const std::size_t count = m_controller ? m_controller->selection.size() : 0;
    // Mode 0 is tested before the count, so the default ellipse is shown even while ellipses are
    // selected.
    if (m_apply_mode == 0) load_default();
    else if (count == 1) load_single();
    else if (count > 1) load_multiple();
    zelfeed::CLanguage::TranslateDialog(this, IDD_ELLIPSE_PROPERTY);
    return true;
}

// The default ellipse has no size to edit here, so both size boxes are locked and just the line
// width and the colours are loaded.
void CEllipseProperty::load_default() {
    CGlobal::guard(0x340, [&] {
        CEllipse* e = as_ellipse(m_target, 0xE4000240u);
        m_width->setEnabled(false);
        m_height->setEnabled(false);
        pagectl::set_text(m_line_width, mm_text(e->line_width));
        m_line_colour->set_color_state(e->outline);
        m_line_colour->SetColor(e->color);
        m_fill_colour->set_color_state(e->fill);
        m_fill_colour->SetColor(e->background_color);
        if (m_controller) m_controller->calc_center(e, platform::CPoint(m_margin_x, m_margin_y));
    });
}

void CEllipseProperty::load_single() {
    CGlobal::guard(0x341, [&] {
        CEllipse* e = as_ellipse(m_controller->selection.front(), 0xE4000241u);
        // Stored units become millimetres by dividing by 10 and then by the zoom: a cached width
        // of 500 at zoom 2 shows as 25. apply runs the same steps backwards.
        pagectl::set_text(m_width, mm_text(e->width_cache() / 10 / zoom()));
        pagectl::set_text(m_height, mm_text(e->height_cache() / 10 / zoom()));
        pagectl::set_text(m_line_width, mm_text(e->line_width));
        pagectl::set_check(m_circle, e->circle ? 1 : 0);
        m_line_colour->set_color_state(e->outline);
        m_line_colour->SetColor(e->color);
        m_fill_colour->set_color_state(e->fill);
        m_fill_colour->SetColor(e->background_color);
    });
}

// Compares each selected ellipse with the first one and shows a value where they agree. What
// differs is left blank or in state 2, which apply and write_common read as "keep what each
// ellipse has".
void CEllipseProperty::load_multiple() {
    CGlobal::guard(0x342, [&] {
        const CEllipse* first = as_ellipse(m_controller->selection.front(), 0xE4000242u);
        const double w0 = first->width_cache() / 10 / zoom(), h0 = first->height_cache() / 10 / zoom();
        bool same_w = true, same_h = true, same_lw = true, same_circle = true;
        bool same_line = true, same_fill = true, same_line_flag = true, same_fill_flag = true;
        for (CDrawBase* o : m_controller->selection) {
            const CEllipse* e = as_ellipse(o, 0xE4000242u);
            // The tolerance applies to the displayed millimetres, after the zoom is taken out, so
            // differences below 0.01 mm still count as the same size.
            if (std::fabs(e->width_cache() / 10 / zoom() - w0) >= 0.01) same_w = false;
            if (std::fabs(e->height_cache() / 10 / zoom() - h0) >= 0.01) same_h = false;
            if (std::fabs(e->line_width - first->line_width) >= 0.01) same_lw = false;
            if (e->circle != first->circle) same_circle = false;
            if (e->color != first->color) same_line = false;
            if (e->background_color != first->background_color) same_fill = false;
            if (e->outline != first->outline) same_line_flag = false;
            if (e->fill != first->fill) same_fill_flag = false;
        }
        pagectl::set_text(m_width, same_w ? mm_text(w0) : std::string());
        pagectl::set_text(m_height, same_h ? mm_text(h0) : std::string());
        pagectl::set_text(m_line_width, same_lw ? mm_text(first->line_width) : std::string());
        pagectl::set_check(m_circle, same_circle ? (first->circle ? 1 : 0) : 2);
        // State 1 needs the flag on and one shared colour. If the flag is off everywhere the state
        // is 0 even when the stored colours differ, since they are not in use. Everything else is
        // state 2.
        auto show = [](CColorButton* b, bool same_flag, bool same_colour, int flag, platform::COLORREF colour) {
            if (same_flag && same_colour && flag) {
                b->set_color_state(1);
                b->SetColor(colour);
            } else if (same_flag && !flag) {
                b->set_color_state(0);
                b->update();
            } else {
                b->set_color_state(2);
                b->update();
            }
        };
        show(m_line_colour, same_line_flag, same_line, first->outline, first->color);
        show(m_fill_colour, same_fill_flag, same_fill, first->fill, first->background_color);
    });
}

// Turning the circle on shrinks the larger side to the smaller: with 30 by 20 the width box
// becomes 20. A result of 0 is shown as an empty box, which apply takes as "keep the size".
void CEllipseProperty::on_circle() {
    pagectl::make_two_state(m_circle);
    m_circle_state = pagectl::get_check(m_circle);
    if (m_circle_state != 1) return;
    const double w = pagectl::number_of(m_width), h = pagectl::number_of(m_height);
    CLineNumberEdit* target = h > w ? m_height : m_width;
    const double v = std::min(w, h);
    pagectl::set_text(target, v == 0 ? std::string() : mm_text(v));
}

// Runs on each keystroke, so typing 2000 passes at 200 and is replaced at the fourth digit. The
// limits themselves, 0 and 1524, are accepted.
void CEllipseProperty::check_range(CLineNumberEdit* box) {
    const double v = pagectl::number_of(box);
    if (v < 0.0) {
        pagectl::show_range_message();
        pagectl::set_and_select(box, "0.1");
    } else if (v > 1524.0) {
        pagectl::show_range_message();
        pagectl::set_and_select(box, "1524.0");
    }
}

void CEllipseProperty::on_width_update() {
    // Any state other than 0 couples the sides, so the mixed state 2 copies the typed width to the
    // height as well.
    if (pagectl::get_check(m_circle) != 0) pagectl::set_text(m_height, mm_text(pagectl::number_of(m_width)));
    check_range(m_width);
}

void CEllipseProperty::on_height_update() {
    if (pagectl::get_check(m_circle) != 0) pagectl::set_text(m_width, mm_text(pagectl::number_of(m_height)));
    check_range(m_height);
}

void CEllipseProperty::on_line_width_update() { check_range(m_line_width); }

// Each property is written just when its control holds a definite value. Colour state 0 clears the
// flag but keeps the stored colour, state 2 touches neither, and other states store the colour and
// set the flag.
void CEllipseProperty::write_common(CEllipse& e) {
    if (!pagectl::text_of(m_line_width).empty()) e.line_width = pagectl::number_of(m_line_width);
    switch (m_line_colour->get_color_state()) {
    case 0: e.outline = 0; break;
    case 2: break;
    default: e.color = m_line_colour->GetColor(); e.outline = 1;
    }
    switch (m_fill_colour->get_color_state()) {
    case 0: e.fill = 0; break;
    case 2: break;
    default: e.background_color = m_fill_colour->GetColor(); e.fill = 1;
    }
}

// Returns 0 when the guarded work reports success and 1 otherwise, including when the page has not
// been opened yet. Having no controller still counts as success, because the inner return merely
// ends the work early.
int CEllipseProperty::apply(CCommand*) {
    if (m_loaded == -1 || !has_window()) return 1;
    return CGlobal::guard(0x343,
                          [&] {
                              // The default ellipse is written first; the loop below then goes on
                              // to the selected ellipses in this mode too.
                              if (m_apply_mode == 0) write_common(*as_ellipse(m_target, 0xE4000243u));
                              if (!m_controller) return;
                              const double z = zoom();
                              const std::string wt = pagectl::text_of(m_width), ht = pagectl::text_of(m_height);
                              const int circle = pagectl::get_check(m_circle);
                              for (CDrawBase* o : m_controller->selection) {
                                  CEllipse* e = as_ellipse(o, 0xE4000243u);
                                  // An empty box keeps this ellipse's own cached size. A typed 25
                                  // at zoom 2 becomes 25 * 10 * 2 = 500 units.
                                  double w = wt.empty() ? e->width_cache() : pagectl::number_of(wt) * 10 * z;
                                  double h = ht.empty() ? e->height_cache() : pagectl::number_of(ht) * 10 * z;
                                  write_common(*e);
                                  // A circle takes the smaller side for both, whichever box was
                                  // edited last. State 2 matches neither branch and leaves each
                                  // ellipse's flag as it was.
                                  if (circle == 1) {
                                      w = h = std::min(w, h);
                                      e->circle = 1;
                                  } else if (circle == 0) {
                                      e->circle = 0;
                                  }
                                  // The angle is read before the centre is rewritten and then
                                  // handed on to track_rotation, which takes the height ahead of
                                  // the width.
                                  const double a = m_controller->get_angle(e);
                                  // Laid out again about its own centre: the middle of its diagonal at the zoom.
                                  e->middle_point() =
                                      units::middle(e->scaled(e->corner[0], z), e->scaled(e->corner[3], z));
                                  m_controller->track_rotation(e, h, w, a);
                              }
                          })
               ? 0
               : 1;
}

} // namespace zelmark
