#pragma once
// The base of the barcode label objects: the settings (bar and module sizes in millimetres, the
// readable text's font and place), the laid-out state of the view's last drawing as one value
// (CBarcodeLayout: the data and encodable texts, the place, the measures in view units), the nine
// handle points and the stored record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/barcode/CBarcodeLayout.h"
#include "zelmark/model/CBarcodeAccess.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CFontInfo.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/Symbologies.h"

namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

// The three points a layout gives for one handle: the point of the bar area, the readable
// text's reference point, and the selection mark.
struct CHandleLayout {
    platform::CPoint bar;
    platform::CPoint text;
    platform::CPoint mark;
};

class CBarcodeBase : public CDrawBase, public CBarcodeAccess {
    DECLARE_SERIAL(CBarcodeBase)
public:
    static constexpr const char* kDefaultFace = "Zadorev CG Triumvirate";
    // Readable positions and alignments.
    enum { kBelow = 0, kAbove = 1 };
    enum { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };
    // Start and stop characters taken from the data (Code 39).
    static constexpr char kFromData = 1;

    CBarcodeBase();
    ~CBarcodeBase() override;

    // The CDrawBase record, then the barcode record.
    void Serialize(platform::CArchive& ar) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;
    // Copies the barcode fields of another barcode object (0xE4000072 for any other object).
    void copy_from(const CDrawBase* source) override;
    void take_device_fonts(const FontList& fonts) override;
    void set_rotation_center(int handle, int x, int y) override;
    platform::CPoint stored_rotation_center() const override;
    const CMark* handle_marks() const override { return &marks(); }
    // The rectangle spanned by marks 1 and 9 after the handles are laid out at `zoom`.
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;

    // The symbol width in narrow modules for the current text.
    virtual int get_module_count() { return 0; }
    // Lays out the nine handles, the marks and the rotation centre at `zoom`; the origin is left
    // as it was.
    virtual int update_handles(double zoom, int scale_flag);
    // The points of handle 1-9 at `zoom`: 1 when the rotation is not 0, 90, 180 or 270 (the
    // outputs are then left as they were), else 0. A class that lays out its handles otherwise
    // lays them out in update_handles with update_each_handle.
    virtual int layout_at_handle(int handle, double zoom, CHandleLayout* out, int scale_flag);
    int layout_at_handle7(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle8(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle9(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle1(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle2(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle3(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle4(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    int layout_at_handle6(double zoom, int* px, int* py, int* tx, int* ty, int* mx, int* my, int scale_flag);
    // Draws the readable text with its reference point at (x, y) on `dc`; the EAN/UPC classes
    // place their digits themselves, a module `narrow` view units wide, and report the width they
    // drew.
    virtual int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots,
                                   double zoom, int dpi, int* extra_width, double narrow) const;
    // Derives the encodable text from the data text of the object's layout by the symbology's
    // rules.
    virtual int filter_data() {
        layout.encodable_text = filtered_text(layout.data_text);
        return 0;
    }
    // A linear symbology that lays out into values: the encodable text of `data` (the object's
    // own for another).
    virtual std::string filtered_text(const std::string& data) const {
        (void)data;
        return layout.encodable_text;
    }
    // The same: the measures in `layout` at `zoom` for the texts it holds.
    virtual void lay_out_metrics(double zoom, CBarcodeLayout* layout) const { (void)zoom, (void)layout; }
    // The millimetre sizes the object keeps derived from its others, settled before the object
    // lays itself out (a layout value derives them anew).
    virtual void settle_sizes() {}
    // Stores the length of the data (in symbol bytes) through `out`.
    virtual int get_data_length(int* out);
    // Runs the filter and turns the encodable text into the readable line.
    void make_readable_text();
    std::string get_readable_text() const { return layout.encodable_text; }
    // The readable line of the data text, the object left as it is.
    std::string readable_line() const override { return readable_line_of(filtered_text(layout.data_text)); }
    // The readable line of the encodable text `encodable` (a symbology's start and stop shown or
    // not).
    virtual std::string readable_line_of(std::string encodable) const { return encodable; }
    // Converts the millimetre sizes into view units at `zoom` (lay_out_metrics for the object's
    // own texts and measures).
    virtual int update_metrics(double zoom);
    bool set_followed_data_text(const std::string& value) override {
        layout.data_text = value;
        return true;
    }

    // The measures the file holds: those of the last layout at the object's reference scale (the
    // zoom of its last placing edit), those read, or those an edit gave.
    CBarcodeMeasures stored_measures() const;
    // Called before the object's layout is laid out anew at `zoom`: a layout at another zoom than
    // the reference scale keeps the stored measures and rotation centre as they are.
    void begin_layout(double zoom);
    // For a member its owner lays out (an add-on) instead, whose place follows the owner's too:
    // called by the owner before each layout, with whether it lays out at its own scale. The
    // file then holds the member's measures and place of the owner's last layout at that scale.
    void begin_member_layout(bool at_owner_scale);

    // The text of the data sources for `label` (its print position and record), or the display
    // text for the label as edited (null).
    std::string compose_data_text(const CLabelContext* label) const;
    // The layout a drawing apart from the view starts from: the object's own less what a copy of
    // the object does not carry (keep_uncarried).
    CBarcodeLayout layout_to_draw() const;
    // What a copy of an object does not carry, taken into `l` from `own`: the encodable text, the
    // symbology's own measures, the results of encoding other than its modules, the box and the
    // error text.
    static void keep_uncarried(CBarcodeLayout& l, CBarcodeLayout&& own);
    // The handle point 1-9.
    platform::CPoint handle_point(int handle) const { return handle_points()[handle - 1]; }
    // The selection mark of handle 1-9 (the marks are kept column by column).
    platform::CPoint& mark(int handle) const { return marks().points[mark_index(handle)]; }
    static int mark_index(int handle) { return (handle - 1) % 3 * 3 + (handle - 1) / 3; }

    // The bytes the symbology's byte rules see: the code-page-936 ("ANSI") bytes of a text.
    static std::string symbol_text(std::string_view text);
    // The common metrics of the linear classes: bar height, narrow width and readable offsets.
    void update_common_metrics(double zoom) { common_metrics(zoom, &layout.measures); }
    void common_metrics(double zoom, CBarcodeMeasures* m) const { common_metrics(zoom, m, narrow_width_mm); }
    // The same for a narrow width of `narrow_mm`.
    void common_metrics(double zoom, CBarcodeMeasures* m, double narrow_mm) const;
    // The readable text's point (`out->text`) and the rest of handle 1-9 for a layout at `zoom`,
    // as base_layout gives them: 1 when the rotation is not a right angle.
    virtual int layout_handle(const CBarcodeLayout& layout, int handle, double zoom, CHandleLayout* out) const;
    // v truncated to thousandths.
    static double thousandths(double v);

    // The laid-out state of the view's last drawing, or what the file or an edit gave: the value
    // the view's drawing lays out in place. Its origin is the object's place.
    CBarcodeLayout layout;

    std::uint32_t record_version = 1;
    int readable_hidden = 0;
    CFontInfo readable_font;
    std::string readable_template;
    double bar_height_mm = 0.0;
    double narrow_width_mm = 0.0;
    double ratio = 1.0;
    double readable_h_offset_mm = 0.0;
    double readable_v_offset_mm = 0.0;
    double dot_size_mm = 0.0;
    double guard_extension_mm = 0.0;
    double min_module_width_mm = 0.0;
    int type_index = 0;
    int readable_position = 0;
    int readable_align = 0;
    platform::CRect mark_offsets;
    int template_on = 0;
    platform::CPoint saved_origin;
    int saved_rotation = 0;
    int readable_option1 = 0;
    int readable_option2 = 0;
    int variable_flag = 0;
    int max_module_multiple = 50;
    char start_char = 0;
    char stop_char = 0;

private:
    // A member: laid out by its owner, off the owner's scale since the last layout (beside the
    // characters above, where they take no room of their own).
    bool member_ = false;
    bool member_off_scale_ = false;

public:
    // The handle points and the selection marks (column by column) of the last layout: working
    // values, neither saved nor copied.
    using HandlePoints = platform::CPoint[9];
    HandlePoints& handle_points() const { return work_as<Work>().handle_points; }
    CMark& marks() const { return work_as<Work>().marks; }

protected:
    struct Work : CDrawBase::Work {
        platform::CPoint handle_points[9];
        CMark marks;
    };
    std::unique_ptr<CDrawBase::Work> make_work() const override { return std::make_unique<Work>(); }

    // Replaces the data sources by one screen-data source holding `value` (the 2-D records
    // read with `valid` 0); `code` is thrown when it cannot be allocated.
    void reset_to_screen_data(const std::string& value, std::uint32_t code);
    // The layout shared by the linear classes.
    int base_layout(int handle, double zoom, CHandleLayout* out, int scale_flag);
    // The terms of base_layout that depend on the handle's column or row alone, worked out once
    // for all the handles: along the reading direction by column (left, middle, right), across
    // it by row (top edge, middle, bottom edge), and handle 7's own.
    struct LayoutTerms {
        int rotation = 0;
        double x0 = 0, y0 = 0;
        double bar_a[3] = {}, text_a[3] = {}, mark_a[3] = {};
        double bar_b[3] = {}, text_b[3] = {}, mark_b[3] = {};
        double text_b7 = 0, mark_b7 = 0;
        // The point (a along, b across) at the rotation.
        platform::CPoint turn(double a, double b) const {
            switch (rotation) {
            case 90: return {units::trunc(x0 + b), units::trunc(y0 - a)};
            case 180: return {units::trunc(x0 - a), units::trunc(y0 - b)};
            case 270: return {units::trunc(x0 - b), units::trunc(y0 + a)};
            default: return {units::trunc(x0 + a), units::trunc(y0 + b)};
            }
        }
        // turn's point in two steps: each of its coordinates comes from one of a and b, so a
        // grid of points needs each a and each b turned once.
        int turn_along(double a) const {
            switch (rotation) {
            case 90: return units::trunc(y0 - a);
            case 180: return units::trunc(x0 - a);
            case 270: return units::trunc(y0 + a);
            default: return units::trunc(x0 + a);
            }
        }
        int turn_across(double b) const {
            switch (rotation) {
            case 90: return units::trunc(x0 + b);
            case 180: return units::trunc(y0 - b);
            case 270: return units::trunc(x0 - b);
            default: return units::trunc(y0 + b);
            }
        }
        platform::CPoint point(int along, int across) const {
            return rotation == 90 || rotation == 270 ? platform::CPoint(across, along)
                                                     : platform::CPoint(along, across);
        }
    };
    // False when the rotation is not 0, 90, 180 or 270.
    bool layout_terms(double zoom, int scale_flag, LayoutTerms* out) const;
    // The same for the object placed at `origin` with the measures `m`.
    bool layout_terms(platform::CPoint origin, const CBarcodeMeasures& m, double zoom, int scale_flag,
                      LayoutTerms* out) const;
    // base_layout's points of handle 1-9 from the terms.
    static void layout_from(const LayoutTerms& t, int handle, CHandleLayout* out);
    // Lays out the handles as update_handles does, `layout(handle, &bar, &mark)` setting each
    // handle's point and mark (or leaving them as they were).
    template <class Layout> void place_handles(double zoom, Layout&& layout);
    // What place_handles lays out for handles on a grid of coordinates turned by `t`: handle h's
    // point (bar_a[column], bar_b[row]) and mark (mark_a[column], mark_b[row]; handle 7's across
    // mark_b7), handle 5 the centre of 1 and 9; written at once.
    void place_grid(double zoom, const LayoutTerms& t, const int (&bar_a)[3], const int (&bar_b)[3],
                    const int (&mark_a)[3], const int (&mark_b)[3], int mark_b7);
    // update_handles through the virtual layout_at_handle, for a class whose handles are laid out
    // otherwise than base_layout lays them.
    int update_each_handle(double zoom, int scale_flag);
    // Refuses a stored value outside [low, high] as a damaged file.
    static void check_range(platform::CArchive& ar, long long value, long long low, long long high);
    // Loading: the barcode part's places, lengths and angles in their ranges (LoadLimits.h), else
    // the archive's bad-index error.
    void check_loaded_barcode(const platform::CArchive& ar) const;

private:
    bool own_measures() const { return layout_zoom_ == 0.0 || layout_zoom_ == reference_scale; }
    // The measures and rotation centre at the object's reference scale.
    struct Kept {
        CBarcodeMeasures measures;
        platform::CPoint rotation_center;
    };
    // The zoom the measures were last laid out at, 0 while they are those read or given; when it
    // is not the reference scale, `stored_` holds the object's own (made by the first layout that
    // needs it). Not saved; copied with the object.
    double layout_zoom_ = 0.0;
    std::unique_ptr<Kept> stored_;
    Kept stored() const { return stored_ ? *stored_ : Kept{}; }
    // The object's measures and rotation centre as they are now, kept.
    void keep_stored() {
        if (stored_) *stored_ = {layout.measures, rotation_center};
        else stored_ = std::make_unique<Kept>(Kept{layout.measures, rotation_center});
    }
    platform::CPoint stored_origin_;
};

template <class Layout> void CBarcodeBase::place_handles(double zoom, Layout&& lay_out) {
    begin_layout(zoom);
    const platform::CPoint keep = layout.origin;
    for (int handle : {1, 7, 4, 3, 9, 6, 8, 2}) {
        platform::CPoint& bar = handle_points()[handle - 1];
        lay_out(handle, &bar, &mark(handle));
        if (rotation_center_mode == handle) rotation_center = bar;
    }
    HandlePoints& points = handle_points();
    const platform::CPoint centre = units::centre_middle(points[0], points[8]);
    mark(5) = centre;
    points[4] = centre;
    if (rotation_center_mode == 5) rotation_center = centre;
    layout.origin = keep;
}

} // namespace zelmark
