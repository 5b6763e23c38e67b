#pragma once
// The base of every object that can stand on a label: kind, box corners, rotation, colours, pen,
// name, flags, selection handles and the data sources that compose a text or barcode content.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/GdiDefs.h"
#include "zelmark/model/CDataSource_Manager.h"
#include "zelmark/model/CDrawContext.h"
#include "zelmark/model/CFollowedObject.h"
#include "zelmark/model/CFontPropertyData.h"
#include "zelmark/model/CMark.h"

namespace platform {
class CDC;
class CRgn;
} // namespace platform

namespace zelmark {

class CDrawBase : public platform::CObject, public CFollowedObject {
    DECLARE_SERIAL(CDrawBase)
public:
    // Object kinds.
    enum Kind { kLine = 0, kRectangle = 1, kEllipse = 2, kText = 3, kBarcode = 4, kImage = 5 };
    static constexpr int kPenStyle = 0x12200; // geometric pen, mitred joins, flat ends
    // Hit-test answers of the handle protocol.
    enum HitResult { kNoHandle = -1, kRotationCentre = 3, kRotateCorner = 4, kResizeHandle = 20 };

    CDrawBase();
    ~CDrawBase() override;
    CDrawBase(const CDrawBase&) = delete;
    CDrawBase& operator=(const CDrawBase&) = delete;

    // The base record, then the data-source list; subclasses call it first.
    void Serialize(platform::CArchive& ar) override;
    virtual void reset_defaults();
    // Drawing reads the object and writes the context's device only (working points of the last
    // drawing aside, which are neither saved nor copied).
    // Drawing in the view: the context's origin (the scroll position) is taken off every position;
    // a selected object draws its handles.
    virtual void draw(const CDrawContext& ctx) const;
    // Drawing at the context's zoom without scrolling (previews, label pictures, drags).
    virtual void draw_at(const CDrawContext& ctx) const;
    virtual void draw_marks(const CDrawContext& ctx) const;
    virtual void draw_marks_at(const CDrawContext& ctx) const;
    // The handles of a barcode object, drawn by its controller.
    virtual void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view);
    virtual void draw_extra() {}
    // The pen's width in view units at `zoom`.
    int pen_width_at(double zoom) const { return units::trunc(line_width * 10.0 * zoom); }
    virtual double get_angle() { return angle; }
    virtual void on_idle() {}
    // The handle under `point` (view units at `zoom`) in `view`'s edit mode: kResizeHandle (its
    // position through `position` when given), kRotateCorner, kRotationCentre or kNoHandle; the
    // handle's cursor goes to the view.
    virtual int hit_test_handle(platform::CPoint point, double zoom, int* position, CViewServices& view);
    // Copies the shared fields, the printable and preview flags included (not the marks nor the
    // data sources).
    virtual void copy_from(const CDrawBase* source);
    // A copy entering a document takes the printer-font flags of its faces (a text's font, a
    // barcode's readable text) from the document's font list.
    virtual void take_device_fonts(const FontList& fonts) { (void)fonts; }
    // A new region of the object at `zoom`, owned by the caller; null after a failure.
    virtual std::unique_ptr<platform::CRgn> create_region(double zoom);
    virtual void set_rotation_center(int mode, int x, int y) { (void)mode, (void)x, (void)y; }
    // The rotation centre the file holds.
    virtual platform::CPoint stored_rotation_center() const { return rotation_center; }
    // The selection marks a barcode's layout keeps; null for the other objects, which work their
    // handles out when they draw them.
    virtual const CMark* handle_marks() const { return nullptr; }
    // Deletes an object that no list owns (a copy made through the factory).
    virtual void delete_self() { delete this; }
    virtual void get_bounds(platform::CRect* out, double zoom, int unused) { (void)out, (void)zoom, (void)unused; }
    // 1 when the content changes from label to label: a database field, a counter, or a followed
    // object whose content changes.
    virtual int is_variable(int* out);

    int set_reference_scale(double scale) {
        reference_scale = scale;
        return 0;
    }
    int get_reference_scale(double* out) const {
        *out = reference_scale;
        return 0;
    }
    // (x, y) at `zoom`: each coordinate times zoom / reference scale, truncated toward zero.
    void scale_point(platform::CPoint* out, int x, int y, double zoom) const;
    platform::CPoint scaled(platform::CPoint p, double zoom) const;
    // (x, y) turned about the centre by `angle` radians (clockwise on the screen when positive).
    static void rotate_point(platform::CPoint* out, int cx, int cy, int x, int y, double angle);

    int get_id() const { return id; }
    void set_id(int v) { id = v; }
    int get_type() const { return kind; }
    int IsSelected() const { return selected; }
    void set_deleted(int v) { deleted = v; }

    // CFollowedObject.
    std::string followed_name() const override { return name; }
    int followed_kind() const override { return kind; }
    bool followed_deleted() const override { return deleted != 0; }
    bool followed_controller_hidden() const override { return controller_hidden != 0; }
    CDataSource_Manager& followed_sources() override { return data_sources; }
    std::string followed_text() const override { return data_sources.get_text(); }
    std::string followed_record_text(zelfeed::CAllDataBase_SQLite* db) const override {
        return data_sources.get_record_text(db);
    }

    std::uint32_t record_version = 1;
    int rotation_center_mode = 1; // 0 a free point, 1-9 a point of the box
    platform::CPoint first_corner;
    platform::CPoint second_corner;
    platform::CPoint rotation_center;
    platform::CPoint second_reference_point;
    int rotation_handle_flag = 1;
    platform::COLORREF color = 0;
    platform::COLORREF background_color = 0xFFFFFF;
    int device_pen_width = 0; // stored as read; drawing takes the pen from `line_width`
    double angle = 0.0;       // radians
    double line_width = 0.2;  // millimetres
    int pen_style = kPenStyle;
    int id = 0;
    int deleted = 0;
    int rotation_degrees = 0;
    // Selected, the reference object of a multiple selection (handle colour flag 0) and hidden
    // while a barcode controller works on it: flags of the view, not saved (only the first is
    // copied), packed in one word.
    int selected : 16 = 0;
    int handle_color_flag : 8 = 1;
    int controller_hidden : 8 = 0;
    int kind = kLine;
    double reference_scale = 0.0;
    int fill = 0;
    int outline = 1;
    // The brush of the pen: solid, in the object's colour (not saved).
    platform::LOGBRUSH pen_brush() const { return platform::LOGBRUSH{platform::BS_SOLID, color, 0}; }
    int printable = 1;
    int preview = 1;
    std::string name;
    std::string property_text;
    // The sources that compose a text or barcode content.
    CDataSource_Manager data_sources;

    // The middle of the object in the view at the zoom of its last screen drawing or hit test: a
    // cache of the view's layout, not saved, not copied.
    platform::CPoint& middle_point() const { return work().middle_point; }

protected:
    // Loading: the base record's values in their ranges (LoadLimits.h), else the archive's
    // bad-index error: the file is damaged.
    void check_loaded(const platform::CArchive& ar) const;
    // The same for further points of a subclass, stored at the reference scale.
    void check_loaded_points(const platform::CArchive& ar, const platform::CPoint* points, int count) const;

    // Sets the cursor of a handle id through the view.
    static void set_handle_cursor(CViewServices& view, int handle_id);

    // The working values of the object's own drawing and editing in the view: neither saved nor
    // copied, and made when first used, so an object only opened and printed holds none. A class
    // with more of them derives its own and makes it in make_work.
    struct Work {
        virtual ~Work() = default;
        platform::CPoint middle_point;
    };
    Work& work() const {
        if (!work_) work_ = make_work();
        return *work_;
    }
    // The working values of a class whose make_work makes a `W`.
    template <class W> W& work_as() const { return static_cast<W&>(work()); }
    virtual std::unique_ptr<Work> make_work() const { return std::make_unique<Work>(); }
    bool has_work() const { return work_ != nullptr; }

private:
    mutable std::unique_ptr<Work> work_;
};

} // namespace zelmark
