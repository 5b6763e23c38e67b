/*
 * Draws the sheets' pictures on request: property_bitmap picks colours and size by id, and two
 * local painters make the gradient faces and the close button. Nothing is cached here, so each
 * call for a drawn picture paints it anew.
 */
#include "zelmark/properties/PropertyArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "zelmark/widgets/ShellArt.h"

namespace zelmark {

namespace {

QImage vertical_face(int w, int h, QColor top, QColor bottom, QColor edge) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // Covers every pixel, which matters because a new QImage starts with undefined contents.
    p.fillRect(img.rect(), g);
    p.setPen(edge);
    // Top, left and right edges only; the bottom stays open.
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    return img;
}

QImage close_button(bool hover) {
    QImage img(28, 20, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 20);
    g.setColorAt(0, hover ? QColor(240, 120, 100) : QColor(110, 150, 220));
    g.setColorAt(1, hover ? QColor(200, 40, 30) : QColor(50, 90, 180));
    // Fills the corners the rounded box leaves free, which would otherwise be undefined.
    img.fill(QColor(59, 110, 227));
    QPainterPath box;
    // The box ends at 26.5 and 18.5, leaving a margin of 1.5 on all sides of the 28 x 20 picture.
    box.addRoundedRect(QRectF(1.5, 1.5, 25, 17), 3, 3);
    p.fillPath(box, g);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawLine(QPointF(10, 6), QPointF(18, 14));
    p.drawLine(QPointF(18, 6), QPointF(10, 14));
    return img;
}

} // namespace

QImage property_bitmap(int id) {
    switch (id) {
    case IDB_SHEET_CAPTION: {
        QImage shell = shell_bitmap(IDB_CAPTION_BACKGROUND);
        // The shell's caption picture goes first; the gradient is drawn only when there is none.
        if (!shell.isNull()) return shell;
        return vertical_face(1024, 29, QColor(90, 140, 230), QColor(40, 80, 180), QColor(30, 60, 150));
    }
    case IDB_TAB_FACE: return vertical_face(60, 23, QColor(250, 252, 255), QColor(196, 218, 248), QColor(59, 110, 227));
    case IDB_TAB_SELECTED: return vertical_face(60, 23, QColor(96, 150, 240), QColor(40, 90, 200), QColor(30, 70, 170));
    case IDB_TAB_HIDDEN:
        return vertical_face(60, 23, QColor(236, 236, 236), QColor(206, 206, 206), QColor(160, 160, 160));
    case IDB_SHEET_BAND:
        return vertical_face(502, 42, QColor(226, 238, 254), QColor(180, 206, 244), QColor(150, 180, 230));
    case IDB_SHEET_CLOSE: return close_button(false);
    case IDB_SHEET_CLOSE_HOVER: return close_button(true);
    default: return QImage();
    }
}

} // namespace zelmark
