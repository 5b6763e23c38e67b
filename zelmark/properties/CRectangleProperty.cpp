/*
 * Shows the size, line, radius and colours of rectangles in a dialog and writes the edited values
 * back to the model. DoDataExchange must create the field widgets before OnInitDialog fills them
 * from the default rectangle, one selected rectangle or the values several share; apply then
 * writes them back. A blank field or a colour button in state 2 stands for "leave as it is", which
 * is how differing values survive OK. Scaled sizes carry a factor of ten times the zoom, so
 * showing divides by it and applying multiplies by it.
 */
#include "zelmark/properties/CRectangleProperty.h"

#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark {

using platform::text::format;

namespace {

// Callers use the result without a null check, so a null object and an object of another type both
// end in throw_code with the caller's own code.
CRectangle* as_rectangle(CDrawBase* object, std::uint32_t code) {
    auto* r = dynamic_cast<CRectangle*>(object);
    if (!r) platform::throw_code(code);
    return r;
}

using properties_detail::mm_text;

// State 0 is no colour, 1 is a colour and 2 is a mixed selection, matching what write_common reads
// back. Single and default views pass the fill or outline flag directly as the state.
void show_button(CColorButton* b, int state, platform::COLORREF colour) {
    b->set_color_state(state);
    b->SetColor(colour);
    b->update();
}

} // namespace

CRectangleProperty::CRectangleProperty() : CPropertyPage(IDD_RECTANGLE_PROPERTY) {}

// Without a controller the factor is 1.0, which keeps divisions by the zoom valid.
double CRectangleProperty::zoom() const { return m_controller ? m_controller->zoom : 1.0; }

void CRectangleProperty::DoDataExchange() {
    m_width = pagectl::replace_control<CLineNumberEdit>(this, IDC_WIDTH);
    m_radius = pagectl::replace_control<CLineNumberEdit>(this, IDC_RADIUS);
    m_line_width = pagectl::replace_control<CLineNumberEdit>(this, IDC_LINE_WIDTH);
    m_height = pagectl::replace_control<CLineNumberEdit>(this, IDC_HEIGHT);
    m_fill_colour = pagectl::replace_control<CColorButton>(this, IDC_FILL_COLOR);
    m_line_colour = pagectl::replace_control<CColorButton>(this, IDC_LINE_COLOR);
    for (CColorButton* b : {m_line_colour, m_fill_colour}) b->SetDefaultText(pagectl::tr("None"));
    // textEdited reports typing but not setText, so filling the fields raises no range message.
    // The lambda copies the pointer because the loop variable is gone by the time the signal
    // fires.
    for (CLineNumberEdit* e : {m_width, m_radius, m_line_width, m_height})
        QObject::connect(e, &QLineEdit::textEdited, this, [e] { check_range(e); });
}

bool CRectangleProperty::OnInitDialog() {
    // Leaving -1 is what lets apply run; before this it returns 1 without touching the widgets.
    m_initialised = 0;
    const std::size_t count = m_controller ? m_controller->selection.size() : 0;
    // Mode 0 takes precedence over the selection. In the other modes an empty selection fills
    // nothing.
    if (m_apply_mode == 0) show_default_rectangle();
    else if (count == 1) show_single_rectangle();
    else if (count > 1) show_multiple_rectangles();
    zelfeed::CLanguage::TranslateDialog(this, IDD_RECTANGLE_PROPERTY);
    return true;
}

void CRectangleProperty::show_single_rectangle() {
    CGlobal::guard(0x353, [&] {
        for (CDrawBase* o : m_controller->selection) {
            CRectangle* r = as_rectangle(o, 0xE40002FDu);
            // The scaled width divided by ten and by the zoom gives a value independent of the
            // zoom: 100 at zoom 2 is shown as 5. Line width and radius carry no such factor and
            // are shown directly.
            pagectl::set_text(m_width, mm_text(r->get_scaled_width(zoom()) / 10 / zoom()));
            pagectl::set_text(m_height, mm_text(r->get_scaled_height(zoom()) / 10 / zoom()));
            pagectl::set_text(m_line_width, mm_text(r->line_width));
            pagectl::set_text(m_radius, mm_text(r->corner_radius));
            show_button(m_fill_colour, r->fill, r->background_color);
            show_button(m_line_colour, r->outline, r->color);
        }
    });
}

void CRectangleProperty::show_multiple_rectangles() {
    CGlobal::guard(0x352, [&] {
        const CRectangle* first = as_rectangle(m_controller->selection.front(), 0xE40002FCu);
        const double z = zoom();
        // The first rectangle is the reference for every comparison below, and its values are the
        // ones displayed when all agree.
        const double w0 = first->get_scaled_width(z) / 10 / z, h0 = first->get_scaled_height(z) / 10 / z;
        bool same_w = true, same_h = true, same_lw = true, same_radius = true;
        bool same_colour = true, same_outline = true, same_back = true, same_fill = true;
        for (CDrawBase* o : m_controller->selection) {
            const CRectangle* r = as_rectangle(o, 0xE40002FCu);
            // The tolerance is measured against the first rectangle, not between pairs: with a
            // first width of 10, 10.008 and 9.995 both count as the same although they differ by
            // 0.013.
            same_w &= std::fabs(r->get_scaled_width(z) / 10 / z - w0) < 0.01;
            same_h &= std::fabs(r->get_scaled_height(z) / 10 / z - h0) < 0.01;
            same_lw &= std::fabs(r->line_width - first->line_width) < 0.01;
            same_radius &= std::fabs(r->corner_radius - first->corner_radius) < 0.01;
            same_colour &= r->color == first->color;
            same_outline &= r->outline == first->outline;
            same_back &= r->background_color == first->background_color;
            same_fill &= r->fill == first->fill;
        }
        // A blank text marks differing values, and apply skips blank fields, so each rectangle
        // keeps its own.
        pagectl::set_text(m_height, same_h ? mm_text(h0) : std::string());
        pagectl::set_text(m_width, same_w ? mm_text(w0) : std::string());
        pagectl::set_text(m_line_width, same_lw ? mm_text(first->line_width) : std::string());
        pagectl::set_text(m_radius, same_radius ? mm_text(first->corner_radius) : std::string());
        auto state = [](bool same_flag, bool same_colour_, int flag) {
            // A shared flag that is off gives 0 even if the stored colours differ. A shared flag
            // that is on needs a shared colour too: two outlined rectangles in red and blue give
            // 2.
            return same_flag && same_colour_ && flag ? 1 : same_flag && !flag ? 0 : 2;
        };
        show_button(m_line_colour, state(same_outline, same_colour, first->outline), first->color);
        show_button(m_fill_colour, state(same_fill, same_back, first->fill), first->background_color);
    });
}

void CRectangleProperty::show_default_rectangle() {
    CGlobal::guard(0x355, [&] {
        CRectangle* r = as_rectangle(m_target, 0xE4000300u);
        // The default rectangle offers no size for editing, so both size fields are disabled and
        // are not filled here.
        m_height->setEnabled(false);
        m_width->setEnabled(false);
        pagectl::set_text(m_line_width, mm_text(r->line_width));
        pagectl::set_text(m_radius, mm_text(r->corner_radius));
        show_button(m_fill_colour, r->fill, r->background_color);
        show_button(m_line_colour, r->outline, r->color);
    });
}

void CRectangleProperty::check_range(CLineNumberEdit* field) {
    // Both limits are themselves accepted: 0 and 1524 stay, -3 becomes 0.1 and 2000 becomes 1524.
    const double v = pagectl::number_of(field);
    if (v < 0) {
        pagectl::show_range_message();
        pagectl::set_and_select(field, "0.1");
    } else if (v > 1524) {
        pagectl::show_range_message();
        pagectl::set_and_select(field, "1524");
    }
}

// Shared by the default and the selected rectangles, so it handles just the values that need no
// zoom. Blank fields change nothing.
void CRectangleProperty::write_common(CRectangle& r) {
    if (!pagectl::text_of(m_line_width).empty()) r.line_width = pagectl::number_of(m_line_width);
    if (!pagectl::text_of(m_radius).empty()) r.corner_radius = pagectl::number_of(m_radius);
    // State 0 clears the outline flag but keeps the stored colour; state 2 keeps both. Any other
    // state sets the colour and turns the outline on.
    switch (m_line_colour->get_color_state()) {
    case 0: r.outline = 0; break;
    case 2: break;
    default: r.color = m_line_colour->GetColor(), r.outline = 1;
    }
    switch (m_fill_colour->get_color_state()) {
    case 0: r.fill = 0; break;
    case 2: break;
    default: r.background_color = m_fill_colour->GetColor(), r.fill = 1;
    }
}

int CRectangleProperty::apply(CCommand*) {
    // Returns 1 when there is nothing to apply; a successful run returns 0, the reverse of the
    // guard's own true result.
    if (m_initialised == -1 || !has_window()) return 1;
    return CGlobal::guard(0x354,
                          [&] {
                              // There is no return after this, so in mode 0 the selected
                              // rectangles receive the same values as well when a controller is
                              // present.
                              if (m_apply_mode == 0) write_common(*as_rectangle(m_target, 0xE40002FEu));
                              if (!m_controller) return;
                              const double z = zoom();
                              const std::string wt = pagectl::text_of(m_width), ht = pagectl::text_of(m_height);
                              for (CDrawBase* o : m_controller->selection) {
                                  CRectangle* r = as_rectangle(o, 0xE40002FFu);
                                  // Start from the present size, so a dimension with a blank field
                                  // still reaches track_rotation with its current value.
                                  double w = r->get_scaled_width(z), h = r->get_scaled_height(z);
                                  // The inverse of the display formula: 5 typed at zoom 2 stores 5
                                  // * 10 * 2 = 100. The chained assignment keeps w equal to the
                                  // cache.
                                  if (!wt.empty()) r->width_cache() = w = pagectl::number_of(wt) * 10 * z;
                                  if (!ht.empty()) r->height_cache() = h = pagectl::number_of(ht) * 10 * z;
                                  // Read before the middle point is reassigned, then handed to
                                  // track_rotation below.
                                  const double a = m_controller->get_angle(r);
                                  write_common(*r);
                                  // Laid out again about its own centre: the middle of its diagonal at the zoom.
                                  r->middle_point() =
                                      units::middle(r->scaled(r->corner[0], z), r->scaled(r->corner[3], z));
                                  // Takes the height before the width. Both are scaled values, not
                                  // the numbers typed in the fields.
                                  m_controller->track_rotation(r, h, w, a);
                              }
                          })
               ? 0
               : 1;
}

} // namespace zelmark
