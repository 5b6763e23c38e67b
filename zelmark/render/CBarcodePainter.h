#pragma once
// What one drawing of a barcode paints with, made for that drawing alone: the device and the units
// the symbol is drawn in (view units at the drawing's zoom, or the dots of a device), the
// resolution at which the readable font's points become units, the label whose data the symbol
// carries, the pen where the painters put the next bar, the bars gathered to be filled at once,
// and the length the bars were painted in, which the readable text centres on. The symbology
// controllers keep their operations and do the drawing's work through the painter they are given;
// they keep no state of a drawing between drawings.
#include <vector>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"

namespace platform {
class CDC;
}

namespace zelmark {

struct CLabelContext;

class CBarcodePainter {
public:
    // A drawing on `dc` (null: nothing is painted, the layout is worked out all the same) in view
    // units when `dots_dpi` is 0, else in the dots of a device of that resolution. `font_dpi` (not
    // 0) is the resolution whose dots the view units stand for, at which the readable font's point
    // size becomes units (Glyphcast). `label`: the label the data is composed for, null for the
    // label as edited.
    explicit CBarcodePainter(platform::CDC* dc, int dots_dpi = 0, int font_dpi = 0,
                             const CLabelContext* label = nullptr);
    ~CBarcodePainter();
    CBarcodePainter(const CBarcodePainter&) = delete;
    CBarcodePainter& operator=(const CBarcodePainter&) = delete;

    platform::CDC* device() const { return device_; }
    // The device of a painter that outlasts its drawings (a controller's for drawing by hand).
    void set_device(platform::CDC* dc) { device_ = dc; }
    // 1 while the drawing counts in device dots, else 0.
    int in_dots() const { return dots_dpi_ > 0 ? 1 : 0; }
    int dots_dpi() const { return dots_dpi_; }
    int font_dpi() const { return font_dpi_; }
    const CLabelContext* label() const { return label_; }

    // A drawing of the picture alone (Glyphcast's): the object keeps no measures of what it
    // drew, and a readable text none of whose pixels land on the device is not worked out.
    bool picture_only() const { return picture_only_; }
    void set_picture_only(bool on) { picture_only_ = on; }

    // Gathers into `storage` (its contents dropped) until the painter goes, then gives it back:
    // a caller that draws again and again keeps one storage for its painters.
    void borrow_storage(std::vector<platform::CRect>* storage);

    // Where the painters put the next bar, in device units; painting moves it.
    platform::CPoint pen;
    // The length the bars were last painted in along the reading direction (device units), which
    // the next readable text takes; 0 when none was noted, as for a symbol painted another way.
    int painted_extent = 0;

    // Runs `paint`, the bars it adds gathered and filled in black on the device at once when it
    // ends (at the end of the outermost gathering when they nest).
    template <class Paint> void gather(Paint&& paint);
    // A black rectangle on the device: gathered while gathering, else filled.
    void add_bar(const platform::CRect& r) {
        if (gathering_) bars_.push_back(r);
        else fill(r);
    }
    // The same from its edges, each stored on its own (a rectangle put together in memory edge
    // by edge and then copied whole waits for the edges to reach memory).
    void add_bar(int left, int top, int right, int bottom) {
        if (gathering_) bars_.emplace_back(left, top, right, bottom);
        else fill(platform::CRect(left, top, right, bottom));
    }
    bool gathering() const { return gathering_; }
    // The bars gathered so far, for a painter that writes them in place.
    std::vector<platform::CRect>& gathered() { return bars_; }

private:
    void fill(const platform::CRect& r);
    void fill_gathered();

    platform::CDC* device_;
    int dots_dpi_;
    int font_dpi_;
    const CLabelContext* label_;
    std::vector<platform::CRect> bars_;
    bool gathering_ = false;
    bool picture_only_ = false;
    std::vector<platform::CRect>* lent_ = nullptr;
};

template <class Paint> void CBarcodePainter::gather(Paint&& paint) {
    if (gathering_) {
        paint();
        return;
    }
    bars_.clear();
    gathering_ = true;
    try {
        paint();
    } catch (...) {
        gathering_ = false;
        bars_.clear();
        throw;
    }
    gathering_ = false;
    fill_gathered();
}

} // namespace zelmark
