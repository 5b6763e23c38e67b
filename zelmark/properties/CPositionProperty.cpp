/*
 * Shows and edits where the selected objects sit on the label and how they are turned.
 * OnInitDialog counts the selection and show_object fills the fields from the target. A single
 * line is laid out again as the user types, while other kinds and multiple selections change only
 * in apply. There one object is placed absolutely at the typed position, and several are shifted
 * by the difference between the typed position and m_shown, the position last shown in tenths of a
 * millimetre. m_points holds the nine reference points of the target's box, and the reference
 * list, anchor_to_center and barcode_origin number them in the same way.
 */
#include "zelmark/properties/CPositionProperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "platform/text/Text.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/properties/resource.h"
#include "zelmark/widgets/CBitComboBox.h"

namespace zelmark {

using platform::CPoint;
using platform::text::format;

namespace {

constexpr double kPi = units::kPiF;

// The order is row by row, so index % 3 is the column and index / 3 the row: 5 is the right column
// of the middle row. The list index goes unchanged into m_points, anchor_to_center and
// barcode_origin, so reordering the texts would attach them to the wrong points.
constexpr const char* kReferencePoints[] = {
    "Top left aligned",     "Top center aligned",  "Right top aligned",     "Center left aligned", "Center",
    "Center right aligned", "Bottom left aligned", "Bottom center aligned", "Bottom right aligned"};
constexpr int kCenter = 4;

// The radians of the angle list's entries.
constexpr double kAngleEntries[] = {0,
                                    0.5235987901687622,
                                    0.7853981852531433,
                                    1.0471975803375244,
                                    1.5707963705062866,
                                    2.094395160675049,
                                    2.35619455575943,
                                    2.617993950843811,
                                    3.1415927410125732,
                                    3.6651915311813354,
                                    3.9269909262657166,
                                    4.188790321350098,
                                    4.71238911151886,
                                    5.235987901687622,
                                    5.497787296772003,
                                    5.759586691856384};
// Runs parallel to kAngleEntries: the list position of a text picks the radians in
// OnSelchangeAngle, as "90" at position 4 picks 1.5707963705062866. An entry added to one table
// needs its partner at the same place in the other.
constexpr const char* kAngleTexts[] = {"0",   "30",  "45",  "60",  "90",  "120", "135", "150",
                                       "180", "210", "225", "240", "270", "300", "315", "330"};

// Kind bits of the target by kind code.
int bit_of(int kind_code) {
    static constexpr int bits[] = {0x200, 0x800, 0x400, 0x1000, 0x100, 0x2000};
    // An unknown kind code gives 0. No table entry is 0, so code_of never matches that value.
    return kind_code >= 0 && kind_code < 6 ? bits[kind_code] : 0;
}

int code_of(int kind_bit) {
    for (int code = 0; code < 6; ++code)
        if (bit_of(code) == kind_bit) return code;
    // Callers must test for -1 before they use the code as an index into m_kinds.
    return -1;
}

// The nine points of a box from its corners top-left, top-right, bottom-left, bottom-right.
std::array<CPoint, 9> box_points(CPoint tl, CPoint tr, CPoint bl, CPoint br) {
    // Corners are expected row by row. Text and image corners run round the box instead, with 2 at
    // the bottom right and 3 at the bottom left, so callers pass those two swapped.
    auto mid = [](CPoint a, CPoint b) { return units::centre_middle(a, b); };
    return {tl, mid(tl, tr), tr, mid(tl, bl), mid(tl, br), mid(tr, br), bl, mid(bl, br), br};
}

// The centre of a box at a zoom, as the controllers keep it: the middle of its diagonal.
void refresh_centre(CDrawBase* o, double zoom) {
    // The corner opposite 0 is number 3 for an ellipse and number 2 for text and images, because
    // their corners are numbered differently. Rectangles come through the CEllipse branch. An
    // object of another kind keeps its middle point.
    if (auto* e = dynamic_cast<CEllipse*>(o))
        o->middle_point() = units::middle(o->scaled(e->corner[0], zoom), o->scaled(e->corner[3], zoom));
    else if (auto* t = dynamic_cast<CText*>(o))
        o->middle_point() = units::middle(o->scaled(t->corners[0], zoom), o->scaled(t->corners[2], zoom));
    else if (auto* i = dynamic_cast<CImage*>(o))
        o->middle_point() = units::middle(o->scaled(i->corners[0], zoom), o->scaled(i->corners[2], zoom));
}

// A typed position in tenths of a millimetre, to the nearest: what is typed reads back.
int typed_tenths(const QLineEdit* edit) { return units::trunc(std::round(pagectl::number_of(edit) * 10)); }

// The nine points of a box object as the page shows them; false for another kind.
bool points_of_box(const CDrawBase* o, std::array<CPoint, 9>* out) {
    if (auto* e = dynamic_cast<const CEllipse*>(o))
        *out = box_points(e->corner[0], e->corner[1], e->corner[2], e->corner[3]);
    else if (auto* t = dynamic_cast<const CText*>(o))
        *out = box_points(t->corners[0], t->corners[1], t->corners[3], t->corners[2]);
    else if (auto* i = dynamic_cast<const CImage*>(o))
        *out = box_points(i->corners[0], i->corners[1], i->corners[3], i->corners[2]);
    else return false;
    // Reached only when one of the casts matched. On false the output array is untouched and must
    // not be read.
    return true;
}

// The ends of a line and their distance at a zoom.
double line_length(const CLine& line, double zoom) {
    // Both ends are scaled first, so the result grows with the zoom. Callers divide by the zoom
    // again to get a length on the label.
    const CPoint a = line.scaled(line.first_corner, zoom), b = line.scaled(line.second_corner, zoom);
    return CLine::distance(a.x, a.y, b.x, b.y);
}

} // namespace

CPositionProperty::CPositionProperty() : CPropertyPage(IDD_POSITION_PROPERTY) {}

void CPositionProperty::set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) {
    // Null controllers and kind codes outside 0 to 5 are skipped. A later controller of the same
    // kind replaces the earlier one, and slots not named in the list keep what they had.
    for (CCtrlDrawBase* c : controllers)
        if (c && c->kind_code >= 0 && c->kind_code < 6) m_kinds[std::size_t(c->kind_code)] = c;
}

CCtrlDrawBase* CPositionProperty::slot_of_target() const {
    // Null means either an unknown target kind or a kind that was given no controller.
    const int code = code_of(m_target_kind);
    return code < 0 ? nullptr : m_kinds[std::size_t(code)];
}

// m_count is the total over every kind and is set in OnInitDialog, so this holds only once the
// page has been initialised.
bool CPositionProperty::single_line() const { return m_target_kind == kLineBit && m_count == 1; }

void CPositionProperty::DoDataExchange() {
    m_angle = pagectl::replace_control<CBitComboBox>(this, IDC_ANGLE);
    // Must come before the connection to m_angle->lineEdit() below, because a combo box that is
    // not editable has no line edit.
    m_angle->setEditable(true);
    m_rotation = pagectl::replace_control<CBitComboBox>(this, IDC_ROTATION);
    m_reference = pagectl::replace_control<CBitComboBox>(this, IDC_REFERENCE);
    m_y = pagectl::replace_control<CLineNumberEdit>(this, IDC_Y);
    m_x = pagectl::replace_control<CLineNumberEdit>(this, IDC_X);
    for (const char* t : {"0", "90", "180", "270"}) m_rotation->addItem(QString::fromUtf8(t));
    for (const char* t : kAngleTexts) m_angle->addItem(QString::fromUtf8(t));
    // Qt makes the first item added to an empty combo box current, so the choice is cleared after
    // filling. An index of -1 on the rotation list later makes apply_single leave a barcode's turn
    // alone.
    m_rotation->setCurrentIndex(-1);
    m_angle->setCurrentIndex(-1);
    m_angle->setEditText(QString());
    // textEdited and activated fire for user input only, so values the page writes itself do not
    // start a new layout. A pick from the angle list changes the edit text without textEdited,
    // which is why activated has a handler of its own. The rotation list has none: it is read when
    // the page is applied.
    QObject::connect(m_x, &QLineEdit::textEdited, this, [this] { OnUpdateXY(); });
    QObject::connect(m_y, &QLineEdit::textEdited, this, [this] { OnUpdateXY(); });
    QObject::connect(m_angle->lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditupdateAngle(); });
    QObject::connect(m_angle, &QComboBox::activated, this, [this](int index) { OnSelchangeAngle(index); });
    QObject::connect(m_reference, &QComboBox::activated, this, [this] { OnSelchangeReferencePoint(); });
}

bool CPositionProperty::OnInitDialog() {
    for (const char* t : kReferencePoints) m_reference->addItem(pagectl::qtr(t));
    m_reference->setCurrentIndex(-1);
    zelfeed::CLanguage::TranslateDialog(this, IDD_POSITION_PROPERTY);
    m_initialised = 0;
    m_count = 0;
    // Counts across all kinds, so a line and a text selected together make two, and neither gets
    // the treatment of a single object.
    for (const CCtrlDrawBase* c : m_kinds)
        if (c) m_count += int(c->selection.size());
    // apply_multiple only shifts objects and never reads the angle or rotation controls, so they
    // are disabled for more than one object.
    if (m_count > 1)
        for (int id : {int(IDC_ANGLE_LABEL), int(IDC_ROTATION), int(IDC_ANGLE), int(IDC_DEGREE_LABEL)})
            if (QWidget* w = platform::resources::find_control(this, id)) w->setEnabled(false);
    // Mode 0 edits the default object, which has no position. Everything is disabled, and the
    // early return keeps show_object from running.
    if (m_apply_mode == 0) {
        for (QWidget* w : {static_cast<QWidget*>(m_x), static_cast<QWidget*>(m_y),
                           platform::resources::find_control(this, IDC_ANGLE_LABEL)})
            if (w) w->setEnabled(false);
        m_rotation->setCurrentIndex(0);
        m_rotation->setEnabled(false);
        m_angle->hide();
        m_reference->setCurrentIndex(m_target_kind == kLineBit ? kCenter : 0);
        m_reference->setEnabled(false);
        return true;
    }
    show_object();
    return true;
}

void CPositionProperty::show_position(double x, double y) {
    pagectl::set_text(m_x, format("%.1f", x));
    pagectl::set_text(m_y, format("%.1f", y));
}

void CPositionProperty::select_reference_point() {
    // Finds the point by exact comparison with the rotation centre. If points coincide, the lowest
    // index wins. Without a match the current choice stays, and when that is -1 show_anchor falls
    // back to the centre.
    const CPoint c = m_target->rotation_center;
    for (int i = 0; i < 9; ++i)
        if (m_points[std::size_t(i)] == c) {
            m_reference->setCurrentIndex(i);
            return;
        }
}

void CPositionProperty::show_angle() {
    CCtrlDrawBase* c = slot_of_target();
    if (!c) return;
    // The controller gives radians; 0.7854 is shown as "45". Exactly 360 is written as 0, since
    // the typing filter accepts 359 at most.
    const double degrees = c->get_angle(m_target) * 180.0 / kPi;
    m_angle->setEditText(degrees == 360.0 ? QStringLiteral("0") : QString::fromStdString(format("%.0f", degrees)));
}

// Converts the chosen point from stored coordinates to millimetres: apply zoom and reference
// scale, take off the margin, undo the zoom, then turn tenths into millimetres. With p.x 600, zoom
// 2, scale 2 and margin 100 this is 600, 500, 250 and finally 25.0. Returns false and leaves x and
// y alone when no point is chosen.
bool CPositionProperty::get_anchor_position(double* x, double* y) const {
    const int i = m_reference->currentIndex();
    if (i < 0 || i > 8) return false;
    const CPoint p = m_points[std::size_t(i)];
    *x = ((p.x * m_zoom / m_scale) - m_margin_x) / m_zoom / 10;
    *y = ((p.y * m_zoom / m_scale) - m_margin_y) / m_zoom / 10;
    return true;
}

void CPositionProperty::show_object() {
    CGlobal::guard(0x348, [&] {
        CCtrlDrawBase* c = slot_of_target();
        auto show_anchor = [&] {
            // Must be set before get_anchor_position, which reads m_zoom.
            m_zoom = c->zoom;
            double x = 0, y = 0;
            if (!get_anchor_position(&x, &y)) {
                // No reference point is the rotation centre: the page shows the centre's position.
                const CPoint p = m_points[kCenter];
                x = ((p.x * m_zoom / m_scale) - m_margin_x) / m_zoom / 10;
                y = ((p.y * m_zoom / m_scale) - m_margin_y) / m_zoom / 10;
            }
            show_position(x, y);
            // Remembered in tenths, the unit of the label positions, so that apply can subtract it
            // from the typed position.
            m_shown = CPoint(units::trunc(x * 10), units::trunc(y * 10));
        };
        switch (m_target_kind) {
        case kBarcodeBit: {
            if (!c) platform::throw_code(0xE4000279u);
            auto* b = dynamic_cast<CBarcodeBase*>(m_target);
            if (!b) platform::throw_code(0xE400027Au);
            m_angle->hide();
            m_scale = b->reference_scale;
            for (int i = 0; i < 9; ++i) m_points[std::size_t(i)] = b->handle_points()[i];
            select_reference_point();
            // A turn other than these four leaves the list as it was.
            switch (b->rotation_degrees) {
            case 0: m_rotation->setCurrentIndex(0); break;
            case 90: m_rotation->setCurrentIndex(1); break;
            case 180: m_rotation->setCurrentIndex(2); break;
            case 270: m_rotation->setCurrentIndex(3); break;
            default: break;
            }
            show_anchor();
            break;
        }
        case kLineBit: {
            m_rotation->hide();
            // A line is always shown by its centre, so m_points is not filled for it and the
            // reference list is locked.
            m_reference->setCurrentIndex(kCenter);
            m_reference->setEnabled(false);
            show_angle();
            m_shown = line_centre(*c);
            show_position(m_shown.x / 10.0, m_shown.y / 10.0);
            break;
        }
        case kEllipseBit:
        case kRectangleBit:
        case kTextBit:
        case kPictureBit: {
            m_rotation->hide();
            // Presets the centre for pictures; select_reference_point still overrides it when the
            // rotation centre matches one of the nine points. The other box kinds stay without a
            // choice if nothing matches.
            if (m_target_kind == kPictureBit) m_reference->setCurrentIndex(kCenter);
            if (m_target_kind == kEllipseBit || m_target_kind == kRectangleBit) {
                auto* e = dynamic_cast<CEllipse*>(m_target);
                if (!e) platform::throw_code(m_target_kind == kEllipseBit ? 0xE400027Bu : 0xE400027Du);
                if (!c) platform::throw_code(0xE400027Cu);
                m_points = box_points(e->corner[0], e->corner[1], e->corner[2], e->corner[3]);
            } else if (m_target_kind == kTextBit) {
                auto* t = dynamic_cast<CText*>(m_target);
                if (!c) platform::throw_code(0xE400027Eu);
                if (!t) platform::throw_code(0xE400027Fu);
                m_points = box_points(t->corners[0], t->corners[1], t->corners[3], t->corners[2]);
            } else {
                auto* p = dynamic_cast<CImage*>(m_target);
                if (!c) platform::throw_code(0xE4000280u);
                if (!p) platform::throw_code(0xE4000281u);
                m_points = box_points(p->corners[0], p->corners[1], p->corners[3], p->corners[2]);
            }
            // The scale and the points have to be in place before select_reference_point and
            // show_anchor, which work from them.
            m_scale = m_target->reference_scale;
            select_reference_point();
            show_anchor();
            show_angle();
            break;
        }
        default: return;
        }
        m_zoom = c->zoom;
    });
}

bool CPositionProperty::OnSetActive() {
    // Still -1 until OnInitDialog has run, when there are no filled controls to refresh.
    if (m_initialised != 0) return true;
    refresh_from_objects();
    return true;
}

void CPositionProperty::refresh_from_objects() {
    // Only a single line is read again. Its ends can move while the sheet is open, for example
    // from the line page, and this brings the fields back in step when the page becomes active.
    if (m_initialised != 0 || m_apply_mode == 0 || !single_line()) return;
    CGlobal::guard(0x34A, [&] {
        CCtrlDrawBase* lines = m_kinds[CDrawBase::kLine];
        if (!lines) platform::throw_code(0xE4000293u);
        m_rotation->hide();
        m_reference->setCurrentIndex(kCenter);
        m_reference->setEnabled(false);
        show_angle();
        // The line's own centre, as it stands: showing it does not move the line.
        m_shown = line_centre(*lines);
        show_position(m_shown.x / 10.0, m_shown.y / 10.0);
    });
}

CPoint CPositionProperty::line_centre(CCtrlDrawBase& lines) const {
    // The controller leaves the centre in the line's reference point; showing it changes no object.
    const CPoint kept = m_target->second_reference_point;
    // calc_center overwrites second_reference_point, so the old value is saved before the call and
    // put back once the result has been read.
    lines.calc_center(m_target, margin());
    const CPoint centre = m_target->second_reference_point;
    m_target->second_reference_point = kept;
    return centre;
}

double CPositionProperty::angle_degrees() const { return pagectl::number_of(m_angle->currentText().toStdString()); }

// Lays the selected line out around the typed centre at angle a in radians, keeping its length.
// Label y grows downwards, so the start gets plus sin and the end minus sin, and a positive angle
// turns counterclockwise. With centre 50, 50 and half length 20, angle 0 gives start (300, 500)
// and end (700, 500) in tenths.
void CPositionProperty::relayout_line(double a) {
    CGlobal::guard(0x34B, [&] {
        CCtrlDrawBase* lines = m_kinds[CDrawBase::kLine];
        if (!lines) platform::throw_code(0xE4000295u);
        const double X = pagectl::number_of(m_x), Y = pagectl::number_of(m_y);
        for (CDrawBase* o : lines->selection) {
            auto* line = dynamic_cast<CLine*>(o);
            if (!line) platform::throw_code(0xE4000296u);
            // Half the length in millimetres: a view length of 800 at zoom 2 gives 80, 40, then
            // 20. It has to be taken before either end is set, because moving the start changes
            // the distance it is measured from.
            const double h = line_length(*line, lines->zoom) / 10 / lines->zoom / 2;
            lines->set_start_from_label(
                line, margin(),
                CPoint(units::trunc((X - h * std::cos(a)) * 10), units::trunc((Y + h * std::sin(a)) * 10)));
            lines->set_end_from_label(
                line, margin(),
                CPoint(units::trunc((X + h * std::cos(a)) * 10), units::trunc((Y - h * std::sin(a)) * 10)));
        }
    });
}

void CPositionProperty::OnUpdateXY() {
    // A new position keeps the angle now in the angle field, so both are applied together.
    if (single_line()) relayout_line(angle_degrees() * kPi / 180);
}

void CPositionProperty::OnEditupdateAngle() {
    const std::string text = m_angle->currentText().toStdString();
    // Keeps only the leading digits: "12a" becomes "12" and "4.5" becomes "4". A value above 359
    // clears the field after a message, so 360 is refused as well.
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    std::string kept = text.substr(0, n);
    if (!kept.empty() && platform::text::to_int(kept) > 359) {
        kept.clear();
        pagectl::show_message(pagectl::tr("Please enter angle's degree among 0-360."), 0);
    }
    // Writing the text back does not emit textEdited, so this handler does not call itself. The
    // cursor is placed at the end explicitly afterwards.
    m_angle->setEditText(QString::fromStdString(kept));
    m_angle->lineEdit()->setCursorPosition(int(kept.size()));
    if (single_line()) relayout_line(pagectl::number_of(kept) * kPi / 180);
}

void CPositionProperty::OnSelchangeAngle(int index) {
    // Uses the radians from the table instead of parsing the text. The bounds check covers an
    // index outside the table.
    if (single_line() && index >= 0 && index < int(std::size(kAngleEntries))) relayout_line(kAngleEntries[index]);
}

void CPositionProperty::OnSelchangeReferencePoint() {
    double x = 0, y = 0;
    // Moves no object: the fields just show another point of the same box. m_shown has to follow,
    // otherwise apply_multiple would take the distance between the two points for a move.
    if (!get_anchor_position(&x, &y)) return;
    show_position(x, y);
    m_shown = CPoint(units::trunc(x * 10), units::trunc(y * 10));
}

// Folds degrees into the stored range from -pi/2 to pi/2, with the sign reversed. 30 gives
// -0.5236, 120 gives 1.0472, and 210 gives -0.5236 just as 30 does. 270 has its own case because
// the last formula would give plus pi/2, the value of 90.
double CPositionProperty::stored_angle(double d) {
    const double a = d * kPi / 180;
    if (d >= 0 && d < 90) return -a;
    if (d >= 90 && d < 270) return kPi - a;
    if (d == 270) return -1.5707963705062866;
    return 6.2831854820251465 - a;
}

// Finds the centre of a turned box from one of its nine points by stepping half a width along the
// box's own x axis and half a height along its y axis. Note that H comes before W. For p (100,
// 100), point 0, H 40, W 60 and angle 0 the result is (130, 120). The centre, or no choice at all,
// returns p unchanged.
CPoint CPositionProperty::anchor_to_center(CPoint p, int point, double H, double W, double a) {
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    double x = p.x, y = p.y;
    auto step = [&](double sign, double half, double dx, double dy) {
        // Each step goes to whole units, so a corner, which takes two steps, is rounded twice. The
        // small error this can leave is taken up by the correction passes in apply_single.
        x = units::trunc(x + sign * half * dx + 0.5);
        y = units::trunc(y + sign * half * dy + 0.5);
    };
    const double w = W / 2, h = H / 2;
    switch (point) {
    case 0: step(1, w, ux, uy), step(1, h, vx, vy); break;
    case 1: step(1, h, vx, vy); break;
    case 2: step(-1, w, ux, uy), step(1, h, vx, vy); break;
    case 3: step(1, w, ux, uy); break;
    case 5: step(-1, w, ux, uy); break;
    case 6: step(1, w, ux, uy), step(-1, h, vx, vy); break;
    case 7: step(-1, h, vx, vy); break;
    case 8: step(-1, w, ux, uy), step(-1, h, vx, vy); break;
    default: break;
    }
    return CPoint(int(x), int(y));
}

// Finds a barcode's top left point from the typed reference point by taking off the point's
// offset, turned with the barcode. For p (500, 300), point 8, w 200, h 100 and no turn the result
// is (300, 200). Point 0 and no choice (-1) need no offset and return p.
CPoint CPositionProperty::barcode_origin(CPoint p, int point, int w, int h, int degrees) {
    if (point <= 0 || point > 8) return p;
    const int ox = point % 3 == 0 ? 0 : point % 3 == 1 ? w / 2 : w;
    const int oy = point / 3 == 0 ? 0 : point / 3 == 1 ? h / 2 : h;
    const double a = degrees * kPi / 180;
    return CPoint(units::trunc(p.x - (std::cos(a) * ox + std::sin(a) * oy)),
                  units::trunc(p.y - (std::cos(a) * oy - std::sin(a) * ox)));
}

int CPositionProperty::apply(CCommand*) {
    if (m_initialised == -1 || !has_window()) return 1;
    // The default object has no position: the page writes nothing in apply mode 0. A single object
    // is laid out again only when the page was changed.
    if (m_apply_mode == 0) return 0;
    // Several objects go on without this check, because apply_multiple does its own test for a
    // zero offset.
    if (m_count <= 1 && !controls_changed()) return 0;
    // The guard's success becomes 0 and its failure 1, the page's result codes.
    return CGlobal::guard(0x349,
                          [&] {
                              // A typed 25.3 becomes 253. The offset is used for several objects
                              // only; apply_single reads the fields again and places the object
                              // absolutely.
                              const CPoint p(typed_tenths(m_x), typed_tenths(m_y));
                              const CPoint offset(p.x - m_shown.x, p.y - m_shown.y);
                              if (m_count <= 1) apply_single();
                              else apply_multiple(offset);
                          })
               ? 0
               : 1;
}

void CPositionProperty::apply_single() {
    CCtrlDrawBase* c = slot_of_target();
    if (!c) {
        // Indexed by kind code in the order of bit_of, so each kind reports its missing controller
        // with its own code.
        static constexpr std::uint32_t missing[] = {0xE4000289u, 0xE400028Du, 0xE400028Bu,
                                                    0xE400028Fu, 0xE4000288u, 0xE4000291u};
        const int code = code_of(m_target_kind);
        if (code >= 0) platform::throw_code(missing[code]);
        return;
    }
    const int k = m_reference->currentIndex();
    const double d = angle_degrees();
    const double a = d * kPi / 180;
    const CPoint p(typed_tenths(m_x), typed_tenths(m_y));
    auto rotation_centre = [&](CDrawBase* o) {
        // Without a chosen point the object keeps its rotation centre.
        if (k >= 0) o->set_rotation_center(k + 1, 0, 0);
        else o->set_rotation_center(0, o->rotation_center.x, o->rotation_center.y);
    };
    for (CDrawBase* o : c->selection) {
        switch (m_target_kind) {
        case kBarcodeBit: {
            auto* b = dynamic_cast<CBarcodeBase*>(o);
            if (!b) platform::throw_code(0xE4000288u);
            rotation_centre(b);
            static constexpr int turns[] = {0, 90, 180, 270};
            // The turn is set before barcode_origin below, which needs the new degrees to find the
            // top left point.
            if (const int r = m_rotation->currentIndex(); r >= 0 && r < 4)
                b->rotation_degrees = b->saved_rotation = turns[r];
            // The measures are in view units at the controller's zoom; dividing by it brings them
            // to the units of the typed position.
            const int w = units::trunc(b->layout.measures.symbol_width / c->zoom),
                      h = units::trunc(b->layout.measures.bar_height / c->zoom);
            c->set_center(b, margin(), barcode_origin(p, k, w, h, b->rotation_degrees));
            break;
        }
        case kLineBit: {
            auto* line = dynamic_cast<CLine*>(o);
            if (!line) platform::throw_code(0xE400028Au);
            line->angle = stored_angle(d);
            // Laid out at the entered position, as while typing.
            const double X = p.x / 10.0, Y = p.y / 10.0;
            // Read from the present ends before they are replaced, as in relayout_line, so the
            // length survives the new angle.
            const double h = line_length(*line, c->zoom) / 10 / c->zoom / 2;
            c->set_start_from_label(
                line, margin(),
                CPoint(units::trunc((X - h * std::cos(a)) * 10), units::trunc((Y + h * std::sin(a)) * 10)));
            c->set_end_from_label(
                line, margin(),
                CPoint(units::trunc((X + h * std::cos(a)) * 10), units::trunc((Y - h * std::sin(a)) * 10)));
            break;
        }
        default: {
            // W and H are view sizes. anchor_to_center gets them divided by the zoom, while
            // track_rotation takes them as they are.
            double W = 0, H = 0;
            if (auto* e = dynamic_cast<CEllipse*>(o))
                W = e->get_scaled_width(c->zoom), H = e->get_scaled_height(c->zoom);
            else if (auto* t = dynamic_cast<CText*>(o))
                W = t->get_scaled_width(c->zoom), H = t->get_scaled_height(c->zoom);
            else if (auto* i = dynamic_cast<CImage*>(o))
                W = i->get_scaled_width(c->zoom), H = i->get_scaled_height(c->zoom);
            else platform::throw_code(0xE400028Cu);
            rotation_centre(o);
            o->angle = stored_angle(d);
            CPoint m = anchor_to_center(p, k, H / c->zoom, W / c->zoom, a);
            c->set_center(o, margin(), m);
            c->track_rotation(o, H, W, a);
            // The box is laid out in whole view units from its centre: where the chosen point
            // landed is moved onto the typed tenth.
            for (int pass = 0; pass < 2; ++pass) {
                // Reads back where the reference point landed, converts it to tenths and shifts
                // the centre by what is missing: typed 253 but landed at 252 moves the centre by
                // 1. The loop stops as soon as both coordinates agree and makes at most two
                // corrections. With no point chosen, the box centre is compared.
                std::array<CPoint, 9> points;
                if (!points_of_box(o, &points)) break;
                const CPoint at = points[std::size_t(k >= 0 && k < 9 ? k : kCenter)];
                const double z = c->zoom, scale = o->reference_scale;
                const int x = units::trunc(std::round(((at.x * z / scale) - m_margin_x) / z));
                const int y = units::trunc(std::round(((at.y * z / scale) - m_margin_y) / z));
                if (x == p.x && y == p.y) break;
                m = CPoint(m.x + p.x - x, m.y + p.y - y);
                c->set_center(o, margin(), m);
                c->track_rotation(o, H, W, a);
            }
            // Runs after the last layout pass, so the effects are applied to the image's final
            // box.
            if (auto* i = dynamic_cast<CImage*>(o)) i->apply_effects();
            break;
        }
        }
    }
}

void CPositionProperty::apply_multiple(CPoint offset) {
    // Nothing moved: nothing is laid out again.
    if (offset.x == 0 && offset.y == 0) return;
    const int k = m_reference->currentIndex();
    auto rotation_centre = [&](CDrawBase* o) {
        if (k >= 0) o->set_rotation_center(k + 1, 0, 0);
        else o->set_rotation_center(0, o->rotation_center.x, o->rotation_center.y);
    };
    // Reads second_reference_point, so the matching calc call has to run just before it. A
    // position of (400, 300) with offset (15, -5) gives (415, 295).
    auto moved = [&](CDrawBase* o) {
        return CPoint(o->second_reference_point.x + offset.x, o->second_reference_point.y + offset.y);
    };
    for (int code : {CDrawBase::kBarcode, CDrawBase::kLine, CDrawBase::kEllipse, CDrawBase::kRectangle,
                     CDrawBase::kText, CDrawBase::kImage}) {
        CCtrlDrawBase* c = m_kinds[std::size_t(code)];
        if (!c) continue;
        for (CDrawBase* o : c->selection) {
            switch (code) {
            case CDrawBase::kBarcode:
                if (!dynamic_cast<CBarcodeBase*>(o)) platform::throw_code(0xE4000282u);
                rotation_centre(o);
                c->calc_label_position(o, margin());
                c->set_center(o, margin(), moved(o));
                break;
            case CDrawBase::kLine: {
                auto* line = dynamic_cast<CLine*>(o);
                if (!line) platform::throw_code(0xE4000283u);
                // Both ends move by the offset: the line keeps its length and direction exactly.
                c->calc_label_position(line, margin());
                // second_reference_point serves both ends in turn, so the start must be written
                // before calc_label_position_end replaces it with the end's position. The closing
                // calc_center leaves the line's centre there.
                c->set_start_from_label(line, margin(), moved(line));
                c->calc_label_position_end(line, margin());
                c->set_end_from_label(line, margin(), moved(line));
                c->calc_center(line, margin());
                break;
            }
            default: {
                double W = 0, H = 0;
                if (auto* e = dynamic_cast<CEllipse*>(o))
                    W = e->get_scaled_width(c->zoom), H = e->get_scaled_height(c->zoom);
                else if (auto* t = dynamic_cast<CText*>(o))
                    W = t->get_scaled_width(c->zoom), H = t->get_scaled_height(c->zoom);
                else if (auto* i = dynamic_cast<CImage*>(o))
                    W = i->get_scaled_width(c->zoom), H = i->get_scaled_height(c->zoom);
                else platform::throw_code(0xE4000284u + std::uint32_t(code == CDrawBase::kRectangle ? 1 : 0));
                // The box keeps its turn: it is laid out at the angle the page reads from it.
                const double a = c->get_angle(o);
                // The angle and size are read before this point, while the object still has its
                // old layout. The middle is then refreshed from the corners, calc_center turns it
                // into a label position, and only then can moved() add the offset.
                rotation_centre(o);
                refresh_centre(o, c->zoom);
                c->calc_center(o, margin());
                c->set_center(o, margin(), moved(o));
                c->track_rotation(o, H, W, a);
                if (auto* i = dynamic_cast<CImage*>(o)) i->apply_effects();
                break;
            }
            }
        }
    }
    // A second OK of the same sheet moves by what was entered since.
    m_shown = CPoint(m_shown.x + offset.x, m_shown.y + offset.y);
}

void CPositionProperty::on_sheet_opening() {
    // Only lines are recorded, because they are the kind this page changes before OK. The line
    // pointers are kept until the sheet closes, so the lines must live at least that long.
    if (m_apply_mode == 0 || m_target_kind != kLineBit) return;
    if (CCtrlDrawBase* lines = m_kinds[CDrawBase::kLine])
        for (CDrawBase* o : lines->selection)
            if (auto* l = dynamic_cast<CLine*>(o)) m_recorded.push_back({l, {l->first_corner, l->second_corner}});
}

void CPositionProperty::on_sheet_closing(bool ok_ran) {
    // After OK the applied layout stands. Otherwise every recorded line gets back both ends,
    // undoing what relayout_line did to them while the user was typing.
    if (ok_ran) return;
    for (auto& [line, ends] : m_recorded) {
        line->first_corner = ends.first;
        line->second_corner = ends.second;
    }
}

} // namespace zelmark
