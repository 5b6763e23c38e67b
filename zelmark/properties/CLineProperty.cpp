/*
 * Shows the ends, length, thickness and colour of the selected lines, or of a default line in
 * apply mode 0, and writes changes back. OnInitDialog picks one of three displays; those for
 * selected lines also fill the cached values that the typing handlers work from. Ends and length
 * follow each other: typing in one recalculates the other, and some edits move the lines at once,
 * before apply writes the field texts. Corners noted in on_sheet_opening come back in
 * on_sheet_closing if OK did not run. Fields hold millimetres, label points tenths of them.
 */
#include "zelmark/properties/CLineProperty.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/PropertyHelpers.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CColorButton.h"

namespace zelmark {

using platform::CPoint;
using platform::text::format;

namespace {

// The position in this table is also the slot in m_edits: DoDataExchange fills the slots in this
// order and edit() searches the table to find one.
constexpr int kIds[6] = {CLineProperty::IDC_X1,     CLineProperty::IDC_Y1, CLineProperty::IDC_THICKNESS,
                         CLineProperty::IDC_LENGTH, CLineProperty::IDC_Y2, CLineProperty::IDC_X2};

// Throws the caller's code for an object that is no CLine, so calls belong inside CGlobal::guard,
// where this page makes them.
CLine* as_line(CDrawBase* object, std::uint32_t code) {
    auto* l = dynamic_cast<CLine*>(object);
    if (!l) platform::throw_code(code);
    return l;
}

using properties_detail::mm_text;

double hypot2(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

} // namespace

CLineProperty::CLineProperty() : CPropertyPage(IDD_LINE_PROPERTY) {}

double CLineProperty::zoom() const { return m_controller ? m_controller->zoom : 1.0; }

// Gives nullptr for an id outside the table, such as the colour button's.
CLineNumberEdit* CLineProperty::edit(int id) const {
    for (int i = 0; i < 6; ++i)
        if (kIds[i] == id) return m_edits[i];
    return nullptr;
}

// Returns the cached millimetre value by reference, so that on_end_update can both compare and
// overwrite it. An id other than the four ends yields m_length.
double& CLineProperty::working(int id) {
    switch (id) {
    case IDC_X1: return m_x1;
    case IDC_Y1: return m_y1;
    case IDC_X2: return m_x2;
    case IDC_Y2: return m_y2;
    default: return m_length;
    }
}

void CLineProperty::DoDataExchange() {
    // The edits have to be swapped in first, because the connections below look them up through
    // edit().
    for (int i = 0; i < 6; ++i) m_edits[i] = pagectl::replace_control<CLineNumberEdit>(this, kIds[i]);
    m_colour = pagectl::replace_control<CColorButton>(this, IDC_COLOR);
    m_colour->SetDefaultText(pagectl::tr("None"));
    for (int id : {int(IDC_X1), int(IDC_Y1), int(IDC_X2), int(IDC_Y2)})
        QObject::connect(edit(id), &QLineEdit::textEdited, this, [this, id] { on_end_update(id); });
    QObject::connect(edit(IDC_LENGTH), &QLineEdit::textEdited, this, [this] { on_length_update(); });
    QObject::connect(edit(IDC_THICKNESS), &QLineEdit::textEdited, this,
                     [this] { check_range(edit(IDC_THICKNESS), false); });
}

bool CLineProperty::OnInitDialog() {
    // Leaves the -1 state, in which apply and restore_recorded_ends return 1 without touching a
    // line.
    m_initialised = 0;
    m_count = m_controller ? int(m_controller->selection.size()) : 0;
    if (m_apply_mode == 0) {
        show_default_line();
    } else if (m_count == 1) {
        show_single_line();
        // Keeps the ends as first shown, in millimetres, for restore_recorded_ends; later typing
        // changes m_x1 to m_y2 but not these.
        m_rx1 = m_x1, m_ry1 = m_y1, m_rx2 = m_x2, m_ry2 = m_y2;
    } else if (m_count > 1) {
        show_multiple_lines();
    }
    pagectl::colour_group_captions(this, {1133, 1134});
    zelfeed::CLanguage::TranslateDialog(this, IDD_LINE_PROPERTY);
    return true;
}

bool CLineProperty::OnSetActive() {
    refresh_from_objects();
    return true;
}

// Rereads a single selected line each time the page becomes active, so changes made to it
// meanwhile show up. Several lines or the default line keep what the fields hold.
void CLineProperty::refresh_from_objects() {
    if (m_apply_mode != 0 && m_initialised == 0 && m_count == 1) show_single_line();
}

void CLineProperty::show_single_line() {
    CGlobal::guard(0x33B, [&] {
        for (CDrawBase* o : m_controller->selection) {
            CLine* line = as_line(o, 0xE4000274u);
            // The controller leaves label positions in the line's reference point; showing the line
            // changes nothing of it.
            const CPoint kept_point = line->second_reference_point;
            const float kept_length = line->length;
            // The controller returns its result in second_reference_point, so each call's point
            // must be read before the next call overwrites it. A label x of 1234 becomes 123.4 mm.
            m_controller->calc_label_position(line, margin());
            m_x1 = line->second_reference_point.x / 10.0, m_y1 = line->second_reference_point.y / 10.0;
            m_controller->calc_label_position_end(line, margin());
            m_x2 = line->second_reference_point.x / 10.0, m_y2 = line->second_reference_point.y / 10.0;
            pagectl::set_text(edit(IDC_X1), mm_text(m_x1));
            pagectl::set_text(edit(IDC_Y1), mm_text(m_y1));
            pagectl::set_text(edit(IDC_X2), mm_text(m_x2));
            pagectl::set_text(edit(IDC_Y2), mm_text(m_y2));
            pagectl::set_text(edit(IDC_THICKNESS), mm_text(line->line_width));
            m_colour->set_color_state(line->outline);
            m_colour->SetColor(line->color);
            // Angle and centre are cached here because on_length_update lays the line out again
            // around them when a length is typed.
            m_angle = m_controller->get_angle(line);
            m_controller->calc_center(line, margin());
            m_centre = line->second_reference_point;
            const double z = zoom();
            const CPoint a = line->scaled(line->first_corner, z), b = line->scaled(line->second_corner, z);
            const double d = CLine::distance(a.x, a.y, b.x, b.y);
            // The corners were scaled with the zoom, so it is divided out again: a distance of
            // 1000 at zoom 2 shows as 50 mm.
            m_length = d / 10 / z;
            pagectl::set_text(edit(IDC_LENGTH), mm_text(m_length));
            line->second_reference_point = kept_point;
            line->length = kept_length;
        }
    });
}

// Fills a field only where the selected lines agree and leaves it empty where they differ; apply
// later takes an empty field as "keep each line's own value". Agreement is tested on the stored
// corners, while the numbers shown come from the first line's label points.
void CLineProperty::show_multiple_lines() {
    CGlobal::guard(0x33A, [&] {
        CLine* first = as_line(m_controller->selection.front(), 0xE4000273u);
        m_controller->calc_label_position(first, margin());
        const CPoint p1 = first->second_reference_point;
        m_controller->calc_label_position_end(first, margin());
        const CPoint p2 = first->second_reference_point;
        m_x1 = p1.x / 10.0, m_y1 = p1.y / 10.0, m_x2 = p2.x / 10.0, m_y2 = p2.y / 10.0;
        m_length = hypot2(m_x2 - m_x1, m_y2 - m_y1);
        const double d0 =
            hypot2(first->second_corner.x - first->first_corner.x, first->second_corner.y - first->first_corner.y);
        bool s_x1 = true, s_y1 = true, s_x2 = true, s_y2 = true, s_len = true, s_width = true, s_colour = true;
        for (CDrawBase* o : m_controller->selection) {
            CLine* l = as_line(o, 0xE4000273u);
            // Leaves each line's centre in its second_reference_point, where on_length_update
            // reads it later. For the first line this also replaces the end point left there by
            // the calls above.
            m_controller->calc_center(l, margin());
            s_x1 &= l->first_corner.x == first->first_corner.x;
            s_y1 &= l->first_corner.y == first->first_corner.y;
            s_x2 &= l->second_corner.x == first->second_corner.x;
            s_y2 &= l->second_corner.y == first->second_corner.y;
            const double d = hypot2(l->second_corner.x - l->first_corner.x, l->second_corner.y - l->first_corner.y);
            // Lengths may differ slightly and still count as equal: distances of 1000 and 1001 are
            // 0.1 apart and pass, 1000 and 1005 are 0.5 apart and do not.
            s_len &= std::fabs(d / 10 - d0 / 10) <= 0.2;
            s_width &= std::fabs(l->line_width - first->line_width) <= 0.01;
            s_colour &= l->outline == first->outline && l->color == first->color;
        }
        pagectl::set_text(edit(IDC_X1), s_x1 ? mm_text(m_x1) : std::string());
        pagectl::set_text(edit(IDC_Y1), s_y1 ? mm_text(m_y1) : std::string());
        pagectl::set_text(edit(IDC_X2), s_x2 ? mm_text(m_x2) : std::string());
        pagectl::set_text(edit(IDC_Y2), s_y2 ? mm_text(m_y2) : std::string());
        pagectl::set_text(edit(IDC_LENGTH), s_len ? mm_text(m_length) : std::string());
        pagectl::set_text(edit(IDC_THICKNESS), s_width ? mm_text(first->line_width) : std::string());
        // Needed besides s_colour, which also compares the colours: lines that all lack an outline
        // show state 0 even if their stored colours differ. State 1 needs one common colour with
        // outline, and everything else gives 2, which write_colour leaves alone.
        bool same_flag = true;
        for (CDrawBase* o : m_controller->selection) same_flag &= static_cast<CLine*>(o)->outline == first->outline;
        m_colour->set_color_state(s_colour && first->outline ? 1 : same_flag && !first->outline ? 0 : 2);
        m_colour->SetColor(first->color);
    });
}

// Shows m_target, the object that apply mode 0 edits, and does nothing if it is no CLine. Its
// length is shown as stored, with no division by 10 or by the zoom, and apply writes it back the
// same way.
void CLineProperty::show_default_line() {
    auto* line = dynamic_cast<CLine*>(m_target);
    if (!line) return;
    for (int id : {int(IDC_X1), int(IDC_Y1), int(IDC_X2), int(IDC_Y2)}) edit(id)->setEnabled(false);
    pagectl::set_text(edit(IDC_THICKNESS), mm_text(line->line_width));
    m_colour->set_color_state(line->outline);
    m_colour->SetColor(line->color);
    pagectl::set_text(edit(IDC_LENGTH), mm_text(line->length));
}

// Replaces a number outside the limits by the nearer limit text after a message: an end of 1300
// becomes 1270, one of -300 becomes -253.9, and a thickness of 1600 becomes 1524. The handlers
// ignore the result and read the field afterwards, so they work with the replaced number.
bool CLineProperty::check_range(CLineNumberEdit* field, bool end) {
    const double v = pagectl::number_of(field);
    const double low = end ? -253.9 : 0, high = end ? 1270 : 1524;
    const char* low_text = end ? "-253.9" : "0.1";
    const char* high_text = end ? "1270" : "1524";
    if (v < low || v > high) {
        pagectl::show_range_message();
        pagectl::set_and_select(field, v < low ? low_text : high_text);
        return false;
    }
    return true;
}

void CLineProperty::on_end_update(int id) {
    CLineNumberEdit* field = edit(id);
    check_range(field, true);
    // The length is now the derived value, so its typed mark goes; on_length_update clears the
    // marks of the ends in the same way.
    edit(IDC_LENGTH)->typed = 0;
    if (!field->typed || m_apply_mode == 0) return;
    if (m_count == 1) {
        const double v = pagectl::number_of(field);
        // Text that still reads as the same number moves nothing.
        if (v == working(id)) return;
        working(id) = v;
        // Ends at (10, 10) and (40, 50) differ by 30 and 40, which gives a length of 50.
        m_length = hypot2(m_x2 - m_x1, m_y2 - m_y1);
        pagectl::set_text(edit(IDC_LENGTH), mm_text(m_length));
        preview_ends();
    } else if (m_count > 1) {
        // With several lines only the length field follows; the lines themselves wait for apply.
        update_length_from_ends();
    }
}

// Moves the selected line to the cached ends straight away, going from millimetres to whole
// tenths: 12.34 becomes 123. The stored length is taken from the corners at the current zoom, so
// it has to be computed after both ends are set.
void CLineProperty::preview_ends() {
    CGlobal::guard(0x33E, [&] {
        for (CDrawBase* o : m_controller->selection) {
            CLine* line = as_line(o, 0xE4000277u);
            m_controller->set_start_from_label(line, margin(),
                                               CPoint(units::trunc(m_x1 * 10), units::trunc(m_y1 * 10)));
            m_controller->set_end_from_label(line, margin(), CPoint(units::trunc(m_x2 * 10), units::trunc(m_y2 * 10)));
            const CPoint a = line->scaled(line->first_corner, zoom()), b = line->scaled(line->second_corner, zoom());
            line->length = float(CLine::distance(a.x, a.y, b.x, b.y));
        }
    });
}

void CLineProperty::update_length_from_ends() {
    // An empty end field means the lines differ there, so no common length can be worked out and
    // the length field stays as it is.
    for (int id : {int(IDC_X1), int(IDC_Y1), int(IDC_X2), int(IDC_Y2)})
        if (pagectl::text_of(edit(id)).empty()) return;
    m_x1 = pagectl::number_of(edit(IDC_X1)), m_y1 = pagectl::number_of(edit(IDC_Y1));
    m_x2 = pagectl::number_of(edit(IDC_X2)), m_y2 = pagectl::number_of(edit(IDC_Y2));
    m_length = hypot2(m_x2 - m_x1, m_y2 - m_y1);
    pagectl::set_text(edit(IDC_LENGTH), mm_text(m_length));
}

void CLineProperty::on_length_update() {
    CLineNumberEdit* field = edit(IDC_LENGTH);
    check_range(field, false);
    for (int id : {int(IDC_X1), int(IDC_Y1), int(IDC_X2), int(IDC_Y2)}) edit(id)->typed = 0;
    if (m_apply_mode == 0 || !field->typed) return;
    const std::string text = pagectl::text_of(field);
    const double L = pagectl::number_of(text);
    if (m_count == 1) {
        if (L == m_length) return;
        m_length = L;
        const double cx = m_centre.x / 10.0, cy = m_centre.y / 10.0;
        // Half the length goes to each side of the centre, and y takes the opposite sign to x.
        // With centre (50, 50), angle 0 and L 40 the ends become (30, 50) and (70, 50). Only the
        // fields change here; apply moves the line.
        m_x1 = cx - std::cos(m_angle) * L / 2, m_y1 = cy + std::sin(m_angle) * L / 2;
        m_x2 = cx + std::cos(m_angle) * L / 2, m_y2 = cy - std::sin(m_angle) * L / 2;
        pagectl::set_text(edit(IDC_X1), mm_text(m_x1));
        pagectl::set_text(edit(IDC_Y1), mm_text(m_y1));
        pagectl::set_text(edit(IDC_X2), mm_text(m_x2));
        pagectl::set_text(edit(IDC_Y2), mm_text(m_y2));
        return;
    }
    // An emptied length field leaves the lines as they are.
    if (m_count < 2 || text.empty()) return;
    CGlobal::guard(0x33D, [&] {
        m_length = L;
        const double l = L * 10;
        for (CDrawBase* o : m_controller->selection) {
            CLine* line = as_line(o, 0xE4000276u);
            // This is the centre that show_multiple_lines left in the line, so each line grows or
            // shrinks around its own middle and keeps its own direction.
            const CPoint c = line->second_reference_point;
            // Taking the angle from a full turn keeps the cosine and flips the sign of the sine.
            const double a = 2 * units::kPiF - line->angle;
            m_controller->set_start_from_label(
                line, margin(),
                CPoint(units::trunc(c.x - std::cos(a) * l / 2), units::trunc(c.y + std::sin(a) * l / 2)));
            m_controller->set_end_from_label(
                line, margin(),
                CPoint(units::trunc(c.x + std::cos(a) * l / 2), units::trunc(c.y - std::sin(a) * l / 2)));
            // Stored in tenths times zoom, as in preview_ends: 40 mm at zoom 2 gives 800.
            line->length = float(L * 10 * zoom());
        }
    });
}

// Puts the ends recorded by OnInitDialog back through the controller, in whole tenths of a
// millimetre. Returns 1 if the page was never initialised, otherwise 0, also when there is nothing
// to restore.
int CLineProperty::restore_recorded_ends() {
    if (m_initialised == -1) return 1;
    if (m_apply_mode == 0 || !m_controller) return 0;
    for (CDrawBase* o : m_controller->selection) {
        m_controller->set_start_from_label(o, margin(), CPoint(units::trunc(m_rx1 * 10), units::trunc(m_ry1 * 10)));
        m_controller->set_end_from_label(o, margin(), CPoint(units::trunc(m_rx2 * 10), units::trunc(m_ry2 * 10)));
    }
    return 0;
}

// Notes the raw corners rather than label points, so that putting them back involves no rounding.
// The list holds plain pointers, so the lines must stay alive until on_sheet_closing. Objects that
// are no lines are passed over.
void CLineProperty::on_sheet_opening() {
    if (m_apply_mode == 0 || !m_controller) return;
    for (CDrawBase* o : m_controller->selection)
        if (auto* l = dynamic_cast<CLine*>(o)) m_opening_ends.push_back({l, {l->first_corner, l->second_corner}});
}

void CLineProperty::on_sheet_closing(bool ok_ran) {
    if (ok_ran) return;
    // Lines moved by typed ends or re-laid by a typed length get their ends back exactly.
    for (auto& [line, ends] : m_opening_ends) {
        line->first_corner = ends.first;
        line->second_corner = ends.second;
    }
}

// State 0 switches the outline off but keeps the stored colour, state 2 changes nothing, and any
// other state sets both.
void CLineProperty::write_colour(CLine& line) {
    switch (m_colour->get_color_state()) {
    case 0: line.outline = 0; break;
    case 2: break;
    default: line.color = m_colour->GetColor(), line.outline = 1;
    }
}

// Returns 0 on success or when nothing was changed, and 1 when the page was not initialised, has
// no window or the guarded block fails.
int CLineProperty::apply(CCommand*) {
    if (m_initialised == -1 || !has_window()) return 1;
    // The page writes back what it shows, rounded: an untouched page writes nothing.
    if (!controls_changed()) return 0;
    return CGlobal::guard(0x33C,
                          [&] {
                              const std::string thickness = pagectl::text_of(edit(IDC_THICKNESS));
                              if (m_apply_mode == 0) {
                                  CLine* line = as_line(m_target, 0xE4000275u);
                                  const std::string length = pagectl::text_of(edit(IDC_LENGTH));
                                  // An empty text leaves the stored value alone, here and for the
                                  // thickness.
                                  if (!length.empty()) line->length = float(pagectl::number_of(length));
                                  if (!thickness.empty()) line->line_width = pagectl::number_of(thickness);
                                  write_colour(*line);
                                  return;
                              }
                              const double z = zoom();
                              for (CDrawBase* o : m_controller->selection) {
                                  CLine* line = as_line(o, 0xE4000275u);
                                  // Gives one end coordinate in tenths of a millimetre: from the
                                  // field if it has text, otherwise from the line's own corner, so
                                  // that lines with differing ends stay where they are apart from
                                  // truncation. The margin applies at zoomed size and is taken off
                                  // before dividing: a corner of 1000 with reference scale 1, zoom
                                  // 2 and margin 50 gives 2000 - 50 = 1950, then 975.
                                  auto coordinate = [&](int id, int present, double scale_margin) {
                                      const std::string t = pagectl::text_of(edit(id));
                                      if (!t.empty()) return units::trunc(pagectl::number_of(t) * 10);
                                      return units::trunc(
                                          units::trunc(present / line->reference_scale * z - scale_margin) / z);
                                  };
                                  // Both points are worked out before either end is set, so the
                                  // fallback for the second end still reads the corners as they
                                  // were.
                                  const CPoint a(coordinate(IDC_X1, line->first_corner.x, m_margin_x),
                                                 coordinate(IDC_Y1, line->first_corner.y, m_margin_y));
                                  const CPoint b(coordinate(IDC_X2, line->second_corner.x, m_margin_x),
                                                 coordinate(IDC_Y2, line->second_corner.y, m_margin_y));
                                  m_controller->set_start_from_label(line, margin(), a);
                                  m_controller->set_end_from_label(line, margin(), b);
                                  if (!thickness.empty()) line->line_width = pagectl::number_of(thickness);
                                  write_colour(*line);
                              }
                          })
               ? 0
               : 1;
}

} // namespace zelmark
