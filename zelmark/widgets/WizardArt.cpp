#include "zelmark/widgets/WizardArt.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSize>

namespace zelmark {

QImage wizard_bitmap(int id, const QSize& size) {
    switch (id) {
    case IDB_WIZARD_BACKGROUND:
    case IDB_WIZARD_BACKGROUND_DB: {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient field(0, 0, 0, image.height());
        field.setColorAt(0.0, id == IDB_WIZARD_BACKGROUND ? QColor(215, 232, 252) : QColor(225, 236, 250));
        field.setColorAt(1.0, QColor(245, 249, 255));
        p.fillRect(image.rect(), field);
        // A blue band behind the title, and one behind the buttons.
        QLinearGradient band(0, 0, 0, 24);
        band.setColorAt(0.0, QColor(90, 130, 200));
        band.setColorAt(1.0, QColor(65, 100, 170));
        p.fillRect(QRect(0, 0, image.width(), 24), band);
        p.fillRect(QRect(0, image.height() - 44, image.width(), 44), QColor(200, 220, 245));
        return image;
    }
    case IDB_WIZARD_CLOSE_UP:
    case IDB_WIZARD_CLOSE_DOWN: {
        QImage image(24, 18, QImage::Format_ARGB32);
        image.fill(id == IDB_WIZARD_CLOSE_UP ? QColor(65, 100, 170) : QColor(40, 70, 130));
        QPainter p(&image);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(8, 5, 16, 13);
        p.drawLine(16, 5, 8, 13);
        return image;
    }
    default: return QImage();
    }
}

} // namespace zelmark
