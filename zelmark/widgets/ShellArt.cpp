/*
 * Paints the program's skin bitmaps and command pictures with QPainter instead of loading image
 * files. Skin bitmaps go through shell_bitmap, which takes the logical size from kSizes and picks
 * a painter by id. Command pictures go through command_icon, which checks kCommandPictures and
 * returns an icon whose engine calls command_pixmap, and through it draw_command, when a size is
 * first asked for, and then caches the result. Command pictures are drawn in a 24-unit grid, most
 * skin parts in the logical pixels of their bitmap. kCommandPictures has to agree with the cases
 * of draw_command, and kSizes with those of shell_bitmap.
 */
#include "zelmark/widgets/ShellArt.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSize>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

namespace zelmark {

namespace {

// Palette of the pictures.
const QColor kInk(40, 62, 102);
const QColor kBlue(52, 110, 200);
const QColor kLightBlue(170, 200, 240);
const QColor kPaper(252, 252, 250);
const QColor kGreen(46, 150, 80);
const QColor kRed(200, 60, 50);
const QColor kYellow(240, 196, 70);

// The width is in painter units, so it grows with the picture: 1.5 in the 24-unit grid becomes 3
// pixels on a 48-pixel picture.
QPen ink(double w = 1.5, QColor c = kInk) {
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A sheet with its top right corner folded. The outline cuts the corner and the two lines at the
// end draw the flap: for QRectF(5, 2.5, 14, 19) the cut runs from (14, 2.5) to (19, 7.5) and the
// flap lines meet at (14, 7.5). The pen and brush stay changed, so callers set their own
// afterwards.
void page(QPainter& p, QRectF r) {
    QPainterPath path;
    const double f = 5;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(ink(1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - f, r.top()), QPointF(r.right() - f, r.top() + f));
    p.drawLine(QPointF(r.right() - f, r.top() + f), QPointF(r.right(), r.top() + f));
}

// The head points along `angle_deg`, counted counter-clockwise from the right; the sines are
// negated because y grows downwards. The two back corners lie `len` behind the tip, 0.5 radian to
// either side: at angle 0 and length 4.5 they are about (-3.9, -2.2) and (-3.9, 2.2) from the tip.
// The fill takes the current pen's colour, so the pen must be set first.
void arrow_head(QPainter& p, QPointF tip, double angle_deg, double len = 4.5) {
    const double a = angle_deg * M_PI / 180.0;
    QPointF b1 = tip - QPointF(std::cos(a - 0.5) * len, -std::sin(a - 0.5) * len);
    QPointF b2 = tip - QPointF(std::cos(a + 0.5) * len, -std::sin(a + 0.5) * len);
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({tip, b1, b2}));
}

// A curved arrow around (cx, cy): from `start` degrees sweeping `span` (counter-clockwise positive).
void turn_arrow(QPainter& p, QPointF c, double rad, double start, double span, QColor col) {
    p.setPen(ink(2.0, col));
    p.setBrush(Qt::NoBrush);
    QRectF box(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad);
    // drawArc counts in sixteenths of a degree, from three o'clock.
    p.drawArc(box, int(start * 16), int(span * 16));
    const double end = (start + span) * M_PI / 180.0;
    QPointF tip(c.x() + rad * std::cos(end), c.y() - rad * std::sin(end));
    // The arrow head follows the tangent at the arc's end, a quarter turn ahead of the radius in
    // the direction of travel. Undo starts at 0 and sweeps 200, so its tip is at 200 degrees and
    // the head points to 290, nearly straight down.
    const double dir = start + span + (span > 0 ? 90 : -90);
    // A thinner pen than the arc's, so that the outline of the small head does not blunt it.
    p.setPen(ink(1.0, col));
    arrow_head(p, tip, dir, 5);
}

void magnifier(QPainter& p, bool plus) {
    p.setPen(ink(2.0));
    p.setBrush(QColor(230, 240, 252));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(ink(3.0));
    // The handle starts just outside the lens, whose edge crosses the diagonal at about (14.1,
    // 14.1); the round cap of the 3-unit pen closes the gap.
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(ink(1.8, kBlue));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// The bold capitals of the text-format pictures, as outlines in the 24-unit grid (cap height 12.4
// on a base line at 16.9; "U" sits 2 units higher to leave room for its underline). Drawn as paths,
// they need no font and look the same on every machine.
enum class Capital { A, B, I, U };

// The holes of A and B are subpaths of their own. They stay empty because a QPainterPath fills by
// the odd-even rule by default; they run the same way round as the outer outline, so a winding
// fill would close them.
QPainterPath capital_outline(Capital c) {
    QPainterPath path;
    switch (c) {
    case Capital::A: // flat apex, a triangular counter above the bar
        path.moveTo(5.5, 16.9);
        path.lineTo(10, 4.5);
        path.lineTo(14, 4.5);
        path.lineTo(18.5, 16.9);
        path.lineTo(15.43, 16.9);
        path.lineTo(14.6, 14.6);
        path.lineTo(9.4, 14.6);
        path.lineTo(8.57, 16.9);
        path.closeSubpath();
        path.moveTo(12, 7.45);
        path.lineTo(13.76, 12.3);
        path.lineTo(10.24, 12.3);
        path.closeSubpath();
        break;
    case Capital::B:
        path.moveTo(7.1, 4.5);
        path.lineTo(12.9, 4.5);
        path.cubicTo(15.3, 4.5, 16.8, 5.5, 16.8, 7.6);
        path.cubicTo(16.8, 9.0, 16.0, 9.9, 14.9, 10.3);
        path.cubicTo(16.4, 10.7, 17.3, 11.8, 17.3, 13.4);
        path.cubicTo(17.3, 15.6, 15.8, 16.9, 13.2, 16.9);
        path.lineTo(7.1, 16.9);
        path.closeSubpath();
        path.moveTo(10.3, 6.7);
        path.lineTo(12.6, 6.7);
        path.cubicTo(13.3, 6.7, 13.6, 7.2, 13.6, 8.0);
        path.cubicTo(13.6, 8.8, 13.3, 9.3, 12.6, 9.3);
        path.lineTo(10.3, 9.3);
        path.closeSubpath();
        path.moveTo(10.3, 11.5);
        path.lineTo(12.8, 11.5);
        path.cubicTo(13.7, 11.5, 14.1, 12.2, 14.1, 13.1);
        path.cubicTo(14.1, 14.0, 13.7, 14.7, 12.8, 14.7);
        path.lineTo(10.3, 14.7);
        path.closeSubpath();
        break;
    case Capital::I: // slanted as an italic
        // The top edge sits 2.4 units to the right of the bottom one over a height of 12.4, a lean
        // of about 11 degrees.
        path.moveTo(9.2, 16.9);
        path.lineTo(11.6, 4.5);
        path.lineTo(14.8, 4.5);
        path.lineTo(12.4, 16.9);
        path.closeSubpath();
        break;
    case Capital::U:
        path.moveTo(6.7, 2.5);
        path.lineTo(9.8, 2.5);
        path.lineTo(9.8, 10.6);
        path.cubicTo(9.8, 12.0, 10.5, 12.8, 12.0, 12.8);
        path.cubicTo(13.5, 12.8, 14.1, 12.0, 14.1, 10.6);
        path.lineTo(14.1, 2.5);
        path.lineTo(17.3, 2.5);
        path.lineTo(17.3, 10.6);
        path.cubicTo(17.3, 13.6, 15.6, 15.1, 12.0, 15.1);
        path.cubicTo(8.4, 15.1, 6.7, 13.6, 6.7, 10.6);
        path.closeSubpath();
        break;
    }
    return path;
}

void letter(QPainter& p, Capital c, QColor col) {
    // No pen: a stroke would thicken the letter and narrow its holes.
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPath(capital_outline(c));
}

// Alignment pictures: a guide line and two blocks.
void align(QPainter& p, int kind) {
    p.setPen(Qt::NoPen);
    auto block = [&](QRectF r, QColor c) {
        p.setBrush(c);
        p.drawRect(r);
    };
    p.setPen(Qt::NoPen);
    // In kinds 0 to 3 both blocks share the edge next to the red guide: for kind 1 they end at x =
    // 19 (5 + 14 and 10 + 9), and the guide runs at 20.5. The guide is drawn last because the
    // blocks need the painter without a pen.
    switch (kind) {
    case 0: // left
        block(QRectF(5, 5, 14, 5), kBlue);
        block(QRectF(5, 13, 9, 5), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(3.5, 2), QPointF(3.5, 22));
        break;
    case 1: // right
        block(QRectF(5, 5, 14, 5), kBlue);
        block(QRectF(10, 13, 9, 5), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(20.5, 2), QPointF(20.5, 22));
        break;
    case 2: // top
        block(QRectF(5, 5, 5, 14), kBlue);
        block(QRectF(13, 5, 5, 9), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(2, 3.5), QPointF(22, 3.5));
        break;
    case 3: // bottom
        block(QRectF(5, 5, 5, 14), kBlue);
        block(QRectF(13, 10, 5, 9), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(2, 20.5), QPointF(22, 20.5));
        break;
    case 4: // centred on a vertical line
        // Both blocks have their middle on the guide: 4 + 16 / 2 and 7 + 10 / 2 are both 12.
        block(QRectF(4, 5, 16, 5), kBlue);
        block(QRectF(7, 13, 10, 5), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    case 5: // centred on a horizontal line
        block(QRectF(5, 4, 5, 16), kBlue);
        block(QRectF(13, 7, 5, 10), kLightBlue.darker(115));
        p.setPen(ink(1.6, kRed));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        break;
    case 6:   // vertically centred in the area
    case 7: { // horizontally centred in the area
        // One block in the middle of a framed area, with the guide through it. The frame needs a
        // pen, which is taken off again so that the block is drawn without an outline.
        p.setPen(ink(1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 2.5, 19, 19));
        p.setPen(Qt::NoPen);
        block(kind == 6 ? QRectF(6, 9, 12, 6) : QRectF(9, 6, 6, 12), kBlue);
        p.setPen(ink(1.0, kRed));
        if (kind == 6) p.drawLine(QPointF(4, 12), QPointF(20, 12));
        else p.drawLine(QPointF(12, 4), QPointF(12, 20));
        break;
    }
    default: break;
    }
}

// The commands draw_command has a picture for, in order.
constexpr std::uint32_t kCommandPictures[] = {
    32771, 32772, 32773, 32776, 32782, 32783, 32784, 32785, 32786, 32787, 32788, 32789, 32790, 32791,
    32830, 32836, 32837, 32838, 32839, 32841, 32869, 32870, 32871, 32872, 32873, 32874, 32875, 32876,
    32969, 32970, 32971, 32973, 57600, 57601, 57603, 57607, 57634, 57635, 57637, 57643, 57644, 57664};

// Draws the picture of a command in a 24 x 24 grid; false for a command without one.
bool draw_command(QPainter& p, std::uint32_t id) {
    // Each case sets the pen and brush it needs, since the helpers leave theirs behind. An unknown
    // id draws nothing. A case added here also needs its id in kCommandPictures, or
    // has_command_icon denies the picture.
    switch (id) {
    case 57600: // New
        page(p, QRectF(5, 2.5, 14, 19));
        p.setPen(ink(1.5, kYellow.darker(120)));
        p.drawLine(QPointF(17, 14), QPointF(17, 22));
        p.drawLine(QPointF(13, 18), QPointF(21, 18));
        return true;
    case 57601: { // Open
        p.setPen(ink(1.2));
        p.setBrush(kYellow.darker(110));
        p.drawPolygon(QPolygonF({QPointF(2.5, 5.5), QPointF(9, 5.5), QPointF(11, 7.5), QPointF(19.5, 7.5),
                                 QPointF(19.5, 19.5), QPointF(2.5, 19.5)}));
        // The front flap is drawn over the back of the folder in a lighter yellow and shares its
        // bottom edge, from 2.5 to 19.5.
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({QPointF(5.5, 11.5), QPointF(22.5, 11.5), QPointF(19.5, 19.5), QPointF(2.5, 19.5)}));
        return true;
    }
    case 57603: // Save
        p.setPen(ink(1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(210, 215, 225));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
        return true;
    case 57635: // Cut
        p.setPen(ink(1.6));
        p.drawLine(QPointF(8, 3), QPointF(15.5, 15));
        p.drawLine(QPointF(16, 3), QPointF(8.5, 15));
        // Without a brush the finger holes stay open rings.
        p.setBrush(Qt::NoBrush);
        p.setPen(ink(1.8, kRed));
        p.drawEllipse(QRectF(3.5, 14.5, 6, 6));
        p.drawEllipse(QRectF(14.5, 14.5, 6, 6));
        return true;
    case 57634: // Copy
        page(p, QRectF(3.5, 2.5, 11, 14));
        // The second sheet is drawn later, so its paper fill hides the part of the first one that
        // it overlaps.
        page(p, QRectF(9.5, 7.5, 11, 14));
        return true;
    case 32776:
    case 57637: // Paste
        p.setPen(ink(1.2));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(QRectF(7.5, 2.5, 6, 4));
        page(p, QRectF(10.5, 9.5, 10, 12));
        return true;
    case 32771:
    case 32783: magnifier(p, true); return true; // Zoom In
    case 32772:
    case 32782: magnifier(p, false); return true; // Zoom Out
    case 32773:
    case 32784: { // Full (zoom to fit)
        p.setPen(ink(1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 6.5, 11, 11));
        p.setPen(ink(1.6, kBlue));
        for (QPointF c : {QPointF(3, 3), QPointF(21, 3), QPointF(3, 21), QPointF(21, 21)}) {
            // The signs turn both strokes of a corner inwards: from (21, 3) they are -1 and 1,
            // giving lines to (16, 3) and (21, 8).
            const double sx = c.x() < 12 ? 1 : -1, sy = c.y() < 12 ? 1 : -1;
            p.drawLine(c, c + QPointF(5 * sx, 0));
            p.drawLine(c, c + QPointF(0, 5 * sy));
        }
        return true;
    }
    case 57607: // Print
        p.setPen(ink(1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 2.5, 11, 7));
        // The body covers the lower end of the sheet above it, and the sheet coming out is then
        // drawn over the body.
        p.setBrush(QColor(120, 130, 150));
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.setPen(ink(1.0, kGreen));
        p.drawPoint(QPointF(18.5, 11));
        return true;
    case 57643: turn_arrow(p, QPointF(12, 13), 7, 0, 200, kBlue); return true;    // Undo
    // The mirror image of Undo about x = 12: the tips lie near x = 5.4 and x = 18.6 at the same
    // height.
    case 57644: turn_arrow(p, QPointF(12, 13), 7, 180, -200, kBlue); return true; // Redo
    case 32839: {                                                                 // Select
        p.setPen(ink(1.2));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(6, 2.5), QPointF(6, 19), QPointF(10, 15), QPointF(13, 21.5),
                                 QPointF(15.5, 20.5), QPointF(12.5, 14), QPointF(18, 14)}));
        return true;
    }
    case 32830: // Rotate
        // The sweep from 120 by 270 ends at 390, that is 30 degrees, which leaves a quarter of the
        // circle open at the top.
        turn_arrow(p, QPointF(12, 12), 8, 120, 270, kGreen);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(10, 10, 4, 4));
        return true;
    case 32841: { // Data Edit
        p.setPen(ink(1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 3.5, 15, 15));
        for (double y : {8.5, 13.5}) p.drawLine(QPointF(2.5, y), QPointF(17.5, y));
        p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 18.5));
        // The pencil is one thick yellow stroke; the thin ink stroke below carries on from its
        // lower end as the point.
        p.setPen(ink(3.0, kYellow.darker(130)));
        p.drawLine(QPointF(12, 20), QPointF(21, 11));
        p.setPen(ink(1.0, kInk));
        p.drawLine(QPointF(10.5, 21.5), QPointF(12, 20));
        return true;
    }
    case 32837: // Rotate Right
        page(p, QRectF(8.5, 8.5, 11, 13));
        turn_arrow(p, QPointF(9, 10), 6, 180, -120, kGreen);
        return true;
    case 32836: // Rotate Left
        // Mirrors the placing of Rotate Right: the sheet spans 4.5 to 15.5 instead of 8.5 to 19.5,
        // the arc's centre is at 15 instead of 9, and both arrows end above the middle at x = 12.
        page(p, QRectF(4.5, 8.5, 11, 13));
        turn_arrow(p, QPointF(15, 10), 6, 0, 120, kGreen);
        return true;
    case 32838: // Rotate 180 Degrees
        // Two clockwise arcs that start half a turn apart, at 200 and at 20 degrees. Each sweeps
        // 160, so a gap of 20 degrees stays between the tip of one and the start of the other.
        turn_arrow(p, QPointF(12, 12), 8, 200, -160, kGreen);
        turn_arrow(p, QPointF(12, 12), 8, 20, -160, kBlue);
        return true;
    case 57664: // About
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
        p.drawRect(QRectF(10.5, 10, 3, 8.5));
        return true;
    case 32869: align(p, 0); return true;
    case 32870: align(p, 1); return true;
    case 32871: align(p, 2); return true;
    case 32872: align(p, 3); return true;
    // These two ids run against the order of the kinds: 32874 takes kind 4, the vertical guide,
    // and 32873 kind 5, the horizontal one.
    case 32874: align(p, 4); return true;
    case 32873: align(p, 5); return true;
    case 32875: align(p, 6); return true;
    case 32876: align(p, 7); return true;
    case 32785: // Page Setup
        page(p, QRectF(4.5, 2.5, 14, 19));
        p.setPen(ink(1.0, kBlue));
        // Gives four text lines, at 7.5, 10.5, 13.5 and 16.5; the next one, 19.5, is past the
        // limit.
        for (double y = 7.5; y < 19; y += 3) p.drawLine(QPointF(7, y), QPointF(16, y));
        return true;
    case 32786: // Barcode
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        {
            // Left edges and widths of the bars, matched by index. The loop's count of 9 has to
            // follow the length of both arrays.
            const double xs[] = {3, 5.5, 7, 10, 11.5, 14.5, 16, 18, 20};
            const double ws[] = {1.5, 0.8, 2, 0.8, 2, 0.8, 1.2, 1, 1.5};
            for (int i = 0; i < 9; ++i) p.drawRect(QRectF(xs[i], 4, ws[i], 16));
        }
        return true;
    case 32787: letter(p, Capital::A, kInk); return true; // Text
    case 32788:                                           // Line
        p.setPen(ink(2.2));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        return true;
    case 32789: // Rectangle
        p.setPen(ink(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
        return true;
    case 32790: // Ellipse
        p.setPen(ink(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 5.5, 18, 13));
        return true;
    case 32791: // Picture
        p.setPen(ink(1.2));
        p.setBrush(QColor(215, 235, 252));
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(14, 7, 4, 4));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(9, 10), QPointF(13, 15), QPointF(15, 13), QPointF(21, 19)}));
        return true;
    case 32969: letter(p, Capital::B, kInk); return true;
    case 32973: letter(p, Capital::I, kInk); return true;
    case 32971:
        letter(p, Capital::U, kInk);
        // The underline at 20.5 clears the bowl of the U, which ends at 15.1.
        p.setPen(ink(1.6));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
        return true;
    case 32970: // reverse printing: white letter on black
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(3, 3, 18, 18));
        letter(p, Capital::A, Qt::white);
        return true;
    default: return false;
    }
}

QPixmap command_pixmap(std::uint32_t id, const QSize& size, double dpr, bool hot) {
    // The pixmap is made in device pixels, 16 x 16 at a ratio of 1.25 becoming 20 x 20. Once the
    // ratio is set, the painter works in logical units, so the code below uses `size` unscaled.
    QPixmap pm(QSize(int(std::lround(size.width() * dpr)), int(std::lround(size.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content; the fill clears it and gives it an alpha channel.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight is drawn before the grid is set up, so it covers the whole icon and not just
    // the centred square. Insetting by half a unit puts the one-unit frame on whole pixels at
    // ratio 1.
    if (hot) {
        p.setPen(QPen(QColor(60, 120, 210), 1));
        p.setBrush(QColor(255, 226, 150));
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    }
    // A square grid of 24 units, centred.
    const double side = std::min(size.width(), size.height());
    // For a size of 32 x 24 the side is 24, the shift (4, 0) and the scale 1. The shift is in
    // logical pixels, so it has to come before the scaling.
    p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
    p.scale(side / 24.0, side / 24.0);
    draw_command(p, id);
    return pm;
}

// The gradient is fixed to painter coordinates, not to the shape filled, so `top` and `bottom`
// must be the y range of that shape.
QLinearGradient vertical(double top, double bottom, QColor a, QColor b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void draw_button(QPainter& p, QSize s, int id) {
    QColor top, bottom, frame;
    if (id == IDB_BUTTON_NORMAL) {
        top = QColor(250, 252, 255);
        bottom = QColor(196, 214, 240);
        frame = QColor(100, 130, 175);
    } else if (id == IDB_BUTTON_HOVER) {
        top = QColor(255, 246, 215);
        bottom = QColor(252, 205, 110);
        frame = QColor(200, 140, 40);
    } else {
        top = QColor(236, 190, 100);
        bottom = QColor(255, 236, 190);
        frame = QColor(170, 110, 30);
    }
    p.setPen(QPen(frame, 1));
    p.setBrush(vertical(0, s.height(), top, bottom));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 4, 4);
}

void draw_combo(QPainter& p, QSize s, int id) {
    // Rests on the numbering of the ids: the disabled combo parts must lie at or above
    // IDB_COMBO_CAP_DISABLED and the enabled ones below it, and each disabled id must be its
    // enabled one plus 11, as the switch subtracts.
    const bool off = id >= IDB_COMBO_CAP_DISABLED;
    const QColor frame = off ? QColor(201, 199, 186) : QColor(128, 160, 192);
    const QColor face = off ? QColor(242, 238, 226) : Qt::white;
    switch (off ? id - 11 : id) {
    case IDB_COMBO_CAP: p.fillRect(QRectF(0, 0, s.width(), s.height()), frame); break;
    case IDB_COMBO_MIDDLE:
        // Has an edge only at the top and bottom, so pieces set side by side join without a seam.
        p.fillRect(QRectF(0, 0, s.width(), s.height()), face);
        p.fillRect(QRectF(0, 0, s.width(), 1), frame);
        p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), frame);
        break;
    case IDB_COMBO_BUTTON: {
        p.setPen(QPen(frame, 1));
        // Both branches are wrapped in QBrush because a plain colour and a gradient have no common
        // type for the conditional.
        p.setBrush(off ? QBrush(face) : QBrush(vertical(0, s.height(), QColor(236, 244, 255), QColor(170, 198, 236))));
        p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(off ? QColor(172, 168, 153) : kInk);
        const double cx = s.width() / 2.0, cy = s.height() / 2.0;
        p.drawPolygon(QPolygonF({QPointF(cx - 4, cy - 2), QPointF(cx + 4, cy - 2), QPointF(cx, cy + 2.5)}));
        break;
    }
    default: break;
    }
}

// Draws one half at the painter's origin; for a lower half in the same picture the caller moves
// the origin first.
void draw_spin_half(QPainter& p, QSize s, bool up, bool off) {
    p.setPen(QPen(off ? QColor(201, 199, 186) : QColor(128, 160, 192), 1));
    p.setBrush(off ? QBrush(QColor(242, 238, 226))
                   : QBrush(vertical(0, s.height(), QColor(240, 246, 255), QColor(180, 204, 238))));
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(off ? QColor(172, 168, 153) : kInk);
    const double cx = s.width() / 2.0, cy = s.height() / 2.0;
    // As y grows downwards, the up arrow has its tip at cy - 2 and its base at cy + 1.8.
    if (up) p.drawPolygon(QPolygonF({QPointF(cx - 3.5, cy + 1.8), QPointF(cx + 3.5, cy + 1.8), QPointF(cx, cy - 2)}));
    else p.drawPolygon(QPolygonF({QPointF(cx - 3.5, cy - 1.8), QPointF(cx + 3.5, cy - 1.8), QPointF(cx, cy + 2)}));
}

void draw_pin(QPainter& p, QSize s, bool pinned) {
    // The pin is laid out in 16 x 15 units, the small size. The 20 x 19 picture stretches it by
    // 1.25 across and about 1.27 down.
    p.scale(s.width() / 16.0, s.height() / 15.0);
    p.setPen(QPen(kInk, 1));
    if (pinned) { // seen from above: head and needle pointing down
        p.setBrush(kRed);
        p.drawRect(QRectF(4.5, 1.5, 7, 6));
        p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
        p.drawLine(QPointF(8, 7.5), QPointF(8, 14));
    } else { // lying: needle to the left
        p.setBrush(kRed);
        p.drawRect(QRectF(8.5, 4.5, 6, 6));
        p.drawLine(QPointF(8.5, 2.5), QPointF(8.5, 12.5));
        p.drawLine(QPointF(1, 7.5), QPointF(8.5, 7.5));
    }
}

void draw_logo(QPainter& p, QSize s) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), 5, 5);
    p.setBrush(Qt::white);
    const double w = s.width(), h = s.height();
    // Left edges and widths of the bars as fractions of the width, matched by index. They run from
    // 0.2 to 0.8, and the height of 0.56 from 0.22 leaves equal margins above and below, at 26
    // pixels as at 72.
    const double xs[] = {0.2, 0.32, 0.4, 0.55, 0.63, 0.75};
    const double ws[] = {0.07, 0.03, 0.09, 0.03, 0.07, 0.05};
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(xs[i] * w, 0.22 * h, ws[i] * w, 0.56 * h));
}

struct SkinSize {
    int id, w, h;
};
// Logical size of each skin bitmap. This table also decides which ids exist: shell_bitmap gives a
// null image for an id without a row, and a fully transparent one for a row without a case in its
// switch.
constexpr SkinSize kSizes[] = {
    {IDB_PIN_SMALL_PINNED, 16, 15},
    {IDB_PIN_LARGE_PINNED, 20, 19},
    {IDB_PIN_SMALL_UNPINNED, 16, 15},
    {IDB_PIN_LARGE_UNPINNED, 21, 20},
    {IDB_QUICKMENU_CAPTION, 8, 8},
    {IDB_TOOLBAR_BACKGROUND, 8, 8},
    {IDB_ABOUT_BACKGROUND, 609, 354},
    {IDB_CAPTION_BACKGROUND, 64, 30},
    {IDB_BUTTON_NORMAL, 62, 23},
    {IDB_BUTTON_HOVER, 62, 24},
    {IDB_BUTTON_PRESSED, 62, 24},
    {IDB_COMBO_CAP, 2, 21},
    {IDB_COMBO_BUTTON, 19, 20},
    {IDB_COMBO_MIDDLE, 15, 21},
    {IDB_COMBO_CAP_DISABLED, 2, 21},
    {IDB_COMBO_BUTTON_DISABLED, 19, 20},
    {IDB_COMBO_MIDDLE_DISABLED, 15, 21},
    {IDB_SPIN_UP, 18, 12},
    {IDB_SPIN_DOWN, 18, 11},
    {IDB_SPIN_DOWN_DISABLED, 18, 11},
    {IDB_SPIN_UP_DISABLED, 18, 12},
    {IDB_LOGO, 26, 26},
    {IDB_BITSPIN_DISABLED, 19, 20},
    {IDB_BITSPIN, 19, 20},
};

} // namespace

// An unknown id gives 0 x 0, which shell_bitmap takes as "no such picture".
QSize shell_bitmap_size(int id) {
    for (const SkinSize& s : kSizes)
        if (s.id == id) return QSize(s.w, s.h);
    return QSize(0, 0);
}

QImage shell_bitmap(int id, double dpr) {
    const QSize s = shell_bitmap_size(id);
    if (s.isEmpty()) return QImage();
    // Rounded to whole device pixels: 62 x 23 at a ratio of 1.5 gives 93 x 35, since lround takes
    // 34.5 up.
    QImage img(QSize(int(std::lround(s.width() * dpr)), int(std::lround(s.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // QImage leaves its memory uninitialised, and several painters do not cover every pixel, such
    // as the corners of a button.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case IDB_BUTTON_NORMAL:
    case IDB_BUTTON_HOVER:
    case IDB_BUTTON_PRESSED: draw_button(p, s, id); break;
    case IDB_COMBO_CAP:
    case IDB_COMBO_BUTTON:
    case IDB_COMBO_MIDDLE:
    case IDB_COMBO_CAP_DISABLED:
    case IDB_COMBO_BUTTON_DISABLED:
    case IDB_COMBO_MIDDLE_DISABLED:
        // Without antialiasing the one-pixel edges stay hard when the pixel ratio is a fraction.
        p.setRenderHint(QPainter::Antialiasing, false);
        draw_combo(p, s, id);
        break;
    case IDB_SPIN_UP: draw_spin_half(p, s, true, false); break;
    case IDB_SPIN_DOWN: draw_spin_half(p, s, false, false); break;
    case IDB_SPIN_UP_DISABLED: draw_spin_half(p, s, true, true); break;
    case IDB_SPIN_DOWN_DISABLED: draw_spin_half(p, s, false, true); break;
    case IDB_BITSPIN:
    case IDB_BITSPIN_DISABLED: {
        const bool off = id == IDB_BITSPIN_DISABLED;
        // Both halves in one picture: the height of 20 gives two of 10, and the origin moves down
        // by 10 for the lower one. The height must stay even, or the whole-number half and the
        // shift would differ.
        const QSize half(s.width(), s.height() / 2);
        draw_spin_half(p, half, true, off);
        p.translate(0, s.height() / 2.0);
        draw_spin_half(p, half, false, off);
        break;
    }
    case IDB_PIN_SMALL_PINNED:
    case IDB_PIN_LARGE_PINNED: draw_pin(p, s, true); break;
    case IDB_PIN_SMALL_UNPINNED:
    case IDB_PIN_LARGE_UNPINNED: draw_pin(p, s, false); break;
    case IDB_TOOLBAR_BACKGROUND:
        p.setRenderHint(QPainter::Antialiasing, false);
        // A flat tile with two slightly darker dots, at (0, 0) and (4, 4); repeated, they form a
        // staggered pattern.
        p.fillRect(QRectF(0, 0, 8, 8), QColor(222, 234, 250));
        p.fillRect(QRectF(0, 0, 1, 1), QColor(205, 220, 242));
        p.fillRect(QRectF(4, 4, 1, 1), QColor(205, 220, 242));
        break;
    case IDB_QUICKMENU_CAPTION:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(0, 0, 8, 8), QColor(42, 82, 150));
        p.fillRect(QRectF(0, 0, 1, 1), QColor(58, 100, 170));
        p.fillRect(QRectF(4, 4, 1, 1), QColor(58, 100, 170));
        break;
    case IDB_CAPTION_BACKGROUND:
        p.fillRect(QRectF(0, 0, s.width(), s.height()),
                   vertical(0, s.height(), QColor(90, 130, 200), QColor(40, 80, 150)));
        break;
    case IDB_LOGO: draw_logo(p, s); break;
    case IDB_ABOUT_BACKGROUND: {
        p.fillRect(QRectF(0, 0, s.width(), s.height()),
                   vertical(0, s.height(), QColor(235, 243, 253), QColor(190, 212, 244)));
        // The saved state confines the shift to the logo. The logo is centred at 64 + 36 = 100, as
        // is the text box (20 + 80), which starts at 110, below the logo's end at 102.
        p.save();
        p.translate(64, 30);
        draw_logo(p, QSize(72, 72));
        p.restore();
        QFont f("DejaVu Sans");
        // A size in pixels keeps the text in proportion to the picture whatever the screen's font
        // resolution is.
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRectF(20, 110, 160, 40), Qt::AlignHCenter | Qt::AlignVCenter, "Zelmark");
        break;
    }
    default: break;
    }
    return img;
}

// The binary search needs kCommandPictures in ascending order; an id added out of order may not be
// found.
bool has_command_icon(std::uint32_t command_id) {
    // Known without drawing: a bar asks it of every command at start.
    return std::binary_search(std::begin(kCommandPictures), std::end(kCommandPictures), command_id);
}

// Draws at the painter's current origin and scale, so the caller maps the 24-unit grid to the
// place wanted. The painter's pen and brush are left changed.
bool draw_command_picture(QPainter& painter, std::uint32_t command_id) { return draw_command(painter, command_id); }

namespace {

// A command's picture, drawn when a bar or menu first asks for it at a size and pixel ratio (most
// are never shown lit or at a second ratio), then kept. It answers as an icon of pixmaps at its own size
// does: a smaller request gets the picture scaled down to fit, a larger one the own size; the
// disabled and selected forms are the style's, made from the normal picture.
class CommandIconEngine : public QIconEngine {
public:
    CommandIconEngine(std::uint32_t id, const QSize& size) : id_(id), size_(size) {}

    // The copy starts with an empty cache and draws its pictures again when asked; the caller owns
    // it.
    QIconEngine* clone() const override { return new CommandIconEngine(id_, size_); }
    QString key() const override { return QStringLiteral("zelmark-command"); }
    // command_icon makes an engine only for a command with a picture.
    bool isNull() override { return false; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_}; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Only ever shrinks, keeping the proportions: an own size of 24 x 24 gives 16 x 16 for a
        // request of 16 x 20, and stays 24 x 24 for one of 48 x 48.
        QSize actual = size_;
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels; the picture is drawn at `scale` device pixels per logical one.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Ratios below 1 count as 1. A request of 48 x 48 device pixels at ratio 2 is then 24 x 24
        // logical, and the pixmap made for it has 48 x 48 pixels again.
        const double dpr = scale > 1.0 ? double(scale) : 1.0;
        const QSize logical = actualSize(size / dpr, mode, state);
        if (logical.isEmpty()) return QPixmap();
        // The state is left out of the key because On and Off look the same. The key holds the
        // size after shrinking, so every larger request at one ratio shares one entry.
        const auto key = std::make_tuple(logical.width(), logical.height(), dpr, int(mode));
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        QPixmap pm;
        if (mode == QIcon::Normal || mode == QIcon::Active) {
            pm = command_pixmap(id_, logical, dpr, mode == QIcon::Active);
        } else {
            // Calls itself once, for the Normal mode, which takes the branch above; this also puts
            // the normal picture in the cache.
            pm = scaledPixmap(size, QIcon::Normal, state, scale);
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            // Styles exist only under a QApplication. Under another application object, or when
            // the style returns a null pixmap, the normal picture stands in.
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
                if (!generated.isNull()) pm = generated;
            }
        }
        cache_.emplace(key, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // scaledPixmap expects device pixels, so the logical rectangle is multiplied by the ratio
        // of the device painted on, or by 1 without a device.
        const double dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap pm = scaledPixmap(rect.size() * dpr, mode, state, dpr);
        const QSize shown = pm.deviceIndependentSize().toSize();
        // Centres the picture in logical units, as it may be smaller than the rectangle: 24 x 24
        // in a 32 x 32 one is moved in by 4 on each side.
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2),
                  shown),
            pm);
    }

private:
    std::uint32_t id_;
    QSize size_;
    // Keyed by logical width, logical height, pixel ratio and mode; entries stay as long as the
    // engine does.
    std::map<std::tuple<int, int, double, int>, QPixmap> cache_;
};

} // namespace

// Nothing is drawn here, so making icons for a whole bar is cheap. A command without a picture
// gives a null icon; otherwise the QIcon takes ownership of the engine.
QIcon command_icon(std::uint32_t command_id, const QSize& size) {
    if (!has_command_icon(command_id)) return QIcon();
    return QIcon(new CommandIconEngine(command_id, size));
}

} // namespace zelmark
