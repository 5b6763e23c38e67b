#pragma once
// A page that the page loop places labels on. Its device units are the printer's dots; the
// viewport origin is where the next label goes. A print page draws into the printer's document,
// a preview page into a picture of the page on screen, and tests record what is placed.
#include <memory>

#include "platform/gdi/CPoint.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace zelmark {

class CPrintPage {
public:
    virtual ~CPrintPage() = default;
    // Dots per inch of the page's device units.
    virtual int dpi() const = 0;
    // Copies the label picture stretched into (w, h) dots at the viewport origin. Turned, it goes
    // a quarter turn clockwise into (h, w) dots there instead.
    virtual bool draw_label(int w, int h, const QImage& label, bool turned) = 0;
    // The painter that draws straight on the page in its dots, for a label drawn as vectors (a
    // printer's document); null where labels go as pictures (the screen).
    virtual QPainter* label_painter() { return nullptr; }

    platform::CPoint SetViewportOrg(int x, int y) {
        const platform::CPoint old = origin_;
        origin_ = platform::CPoint(x, y);
        return old;
    }
    platform::CPoint GetViewportOrg() const { return origin_; }

protected:
    platform::CPoint origin_;
};

// A page of a printer's document: a painter on a paged device whose resolution is the printer's.
class CDevicePage : public CPrintPage {
public:
    // `painter` draws on the device; both outlive the page.
    CDevicePage(QPainter* painter, int dpi) : painter_(painter), dpi_(dpi) {}
    int dpi() const override { return dpi_; }
    bool draw_label(int w, int h, const QImage& label, bool turned) override;
    QPainter* label_painter() override;

private:
    QPainter* painter_;
    int dpi_;
};

// A page shown on screen: the page at `scale` screen pixels per printer dot, drawn into an image
// whose point (0, 0) is the paper's corner.
class CScreenPage : public CPrintPage {
public:
    CScreenPage(QImage* image, int dpi, double scale) : image_(image), dpi_(dpi), scale_(scale) {}
    int dpi() const override { return dpi_; }
    bool draw_label(int w, int h, const QImage& label, bool turned) override;

private:
    QImage* image_;
    int dpi_;
    double scale_;
};

} // namespace zelmark
