#pragma once
// The text object of a label: one line of text in one font at any angle, composed from its data
// sources. Corners 0 to 3 run clockwise from the top-left corner (the text's origin).
#include "platform/gdi/CSize.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CFontInfo.h"
#include "zelmark/model/CObjectArray.h"

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CText : public CDrawBase {
    DECLARE_SERIAL(CText)
public:
    // The face of a new text; the font layer draws it with an installed substitute.
    static constexpr const char* kDefaultFace = "Zadorev CG Triumvirate";

    CText();
    ~CText() override;

    void Serialize(platform::CArchive& ar) override;
    using CDrawBase::draw_marks;
    // The text's anchor, extent and escapement in the view are kept as the working values of the
    // last screen drawing.
    void draw(const CDrawContext& ctx) const override;
    void draw_at(const CDrawContext& ctx) const override;
    void draw_marks(const CDrawContext& ctx) const override;
    void draw_marks_at(const CDrawContext& ctx) const override;
    int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view) override;
    void copy_from(const CDrawBase* source) override;
    void take_device_fonts(const FontList& fonts) override;
    std::unique_ptr<platform::CRgn> create_region(double zoom) override;
    void set_rotation_center(int mode, int x, int y) override;
    void get_bounds(platform::CRect* out, double zoom, int unused) override;
    // Printing of one label, its text composed for the context's label (its print position and
    // record). Device drawings leave the working values alone.
    virtual void draw_print(const CDrawContext& ctx) const;
    // Drawing at the context's resolution with the anchor at (x_mm, y_mm).
    virtual void draw_print_at_point(const CDrawContext& ctx, double x_mm, double y_mm) const;
    // Drawing on a device at the context's resolution with the display text.
    virtual void draw_on_device(const CDrawContext& ctx) const;

    // Replaces the data sources by copies of the source object's (a barcode gives one screen
    // data source holding its readable text).
    void copy_data_sources(const CDrawBase* source);
    platform::LOGFONT get_logfont() const { return font; }
    void set_logfont(platform::LOGFONT lf) { font = lf; }
    void set_text(const std::string& t) { text = t; }
    void get_corners(platform::CPoint (&out)[4]) const { std::copy(std::begin(corners), std::end(corners), out); }
    void set_corners(const platform::CPoint (&in)[4]) { std::copy(std::begin(in), std::end(in), corners); }
    void get_extent(platform::CSize* out) const { *out = extent(); }

    // The text the data sources compose for the label as edited.
    std::string display_text() const { return data_sources.get_text(); }
    // Measures the display text (or `shown`) in the object's font at `zoom` into the extent.
    void measure_extent(platform::CDC* dc, double zoom) { measure_extent(dc, zoom, display_text()); }
    void measure_extent(platform::CDC* dc, double zoom, const std::string& shown);
    // Rebuilds the corners from the anchor, the extent and the angle at `zoom`.
    void update_corners(double zoom);
    // The angle from corners 0 and 1, stored and returned.
    double update_angle();
    // The display text measured in the fixed face at a resolution.
    void measure_text(platform::CDC* dc, int dpi, platform::CSize* out) const;
    double get_scaled_width(double zoom) const;
    double get_scaled_height(double zoom) const;

    // The escapement of a drawing in tenths of a degree from the angle, corrected by the corners;
    // `strict_flat` takes y0 != y3 in place of |y0 - y3| > 2 in the upside-down rule.
    int corrected_escapement(bool strict_flat) const;
    // Font height and width at a zoom: size in points -> tenths of a millimetre x zoom.
    int zoom_height(double zoom) const;
    int zoom_width(double zoom) const;
    // The width of the font that draws or measures the text, for a character width `width` in
    // device units: 0, the face's own widths, while the width scale is 100 % (no width set for
    // the characters), else `width`.
    int font_width(int width) const { return width_scale == 100.0 ? 0 : width; }

    // A label-object-string source writes its value as the composed text.
    bool set_followed_text(const std::string& value) override {
        text = value;
        return true;
    }

    std::uint32_t text_version = 1;
    platform::COLORREF second_background = 0xFFFFFF;
    CFontInfo font_info;
    std::string text; // the composed text as last saved, loaded or edited
    platform::LOGFONT font;
    platform::CPoint corners[4];
    // The extent, anchor and escapement of the last drawing in the view, a cache of its layout that
    // the editing operations and the printer-command export read: not saved.
    platform::CSize& extent() const { return work_as<Work>().extent; }
    platform::CPoint& anchor() const { return work_as<Work>().anchor; }
    int& escapement() const { return work_as<Work>().escapement; }
    // The second background colour that marks a stored text as white on black.
    static constexpr platform::COLORREF kReverseBackground = 0x000000;
    // What a text that is not white on black stores as its second background colour: its own, or
    // white when its own would read back as the mark.
    static platform::COLORREF stored_background(platform::COLORREF c) { return c == kReverseBackground ? 0xFFFFFF : c; }
    double width_scale = 100.0;

protected:
    struct Work : CDrawBase::Work {
        platform::CSize extent;
        platform::CPoint anchor;
        int escapement = 0;
    };
    std::unique_ptr<CDrawBase::Work> make_work() const override { return std::make_unique<Work>(); }

private:
    // Sets colours and mode by the fill, outline and white-on-black flags and writes the text;
    // `opaque_white_on_black` sets the opaque mode for white on black.
    void paint_text(platform::CDC* dc, platform::CPoint pos, const std::string& shown,
                    bool opaque_white_on_black) const;
    // The four corners at `zoom` minus `offset`.
    void corners_at(platform::CPoint (&out)[4], double zoom, platform::CPoint offset) const;
    // Print and device drawing of `shown` at the context's resolution.
    void draw_at_resolution(const CDrawContext& ctx, const std::string& shown) const;
};

class CTextArray : public CObjectArray<CText> {
public:
    CText* create_text() { return create<CText>(0xE800055Bu); }
};

} // namespace zelmark
