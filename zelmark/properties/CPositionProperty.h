#pragma once
// The "Position" page: where the selected objects stand, as the position in millimetres of one of
// nine reference points of an object's box, which point is its rotation centre, and its angle (a
// barcode turns by quarter turns). A single object is placed and turned on OK; several are moved
// together by the change of position and not turned. A single line follows X, Y and the angle as
// the user types, and gets its ends back when the sheet is cancelled.
#include <array>
#include <utility>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/properties/CPropertyPage.h"

class QComboBox;

namespace zelmark {

class CLineNumberEdit;
class CLine;

class CPositionProperty : public CPropertyPage {
public:
    enum Control {
        IDC_REFERENCE = 1064,
        IDC_X = 1062,
        IDC_Y = 1063,
        IDC_ANGLE_LABEL = 1184,
        IDC_ROTATION = 1365,
        IDC_DEGREE_LABEL = 1185,
        IDC_ANGLE = 1369,
    };

    CPositionProperty();

    int page_kind() const override { return kPosition; }
    void set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) override;
    int apply(CCommand* step) override;
    bool OnSetActive() override;
    void refresh_from_objects() override;
    void on_sheet_opening() override;
    void on_sheet_closing(bool ok_ran) override;

    void show_object();
    // The label position (millimetres) of the chosen reference point; false without one.
    bool get_anchor_position(double* x, double* y) const;
    // Lays the single line out from X and Y at `angle` (radians).
    void relayout_line(double angle);
    void OnUpdateXY();
    void OnEditupdateAngle();
    void OnSelchangeAngle(int index);
    void OnSelchangeReferencePoint();

    // The stored angle of an object turned to `degrees` on the page.
    static double stored_angle(double degrees);
    // The centre of a box W x H (tenths of a millimetre) turned by `a` whose reference point
    // `point` (0-8, -1 for none) lies at P.
    static platform::CPoint anchor_to_center(platform::CPoint p, int point, double height, double width, double a);
    // The origin of a barcode w x h turned by `degrees` whose reference point `point` lies at P.
    static platform::CPoint barcode_origin(platform::CPoint p, int point, int width, int height, int degrees);

    int selection_count() const { return m_count; }
    platform::CPoint shown_position() const { return m_shown; }
    CLineNumberEdit* x_edit() const { return m_x; }
    CLineNumberEdit* y_edit() const { return m_y; }
    QComboBox* reference_list() const { return m_reference; }
    QComboBox* rotation_list() const { return m_rotation; }
    QComboBox* angle_box() const { return m_angle; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    CCtrlDrawBase* slot_of_target() const;
    platform::CPoint margin() const { return platform::CPoint(m_margin_x, m_margin_y); }
    void show_angle();
    void select_reference_point();
    void show_position(double x, double y);
    double angle_degrees() const;
    // The label position (tenths of a millimetre) of the single line's centre.
    platform::CPoint line_centre(CCtrlDrawBase& lines) const;
    bool single_line() const;
    void apply_single();
    void apply_multiple(platform::CPoint offset);

    int m_initialised = -1;
    std::array<CCtrlDrawBase*, 6> m_kinds{};
    int m_count = 0;
    platform::CPoint m_shown;
    std::array<platform::CPoint, 9> m_points{};
    double m_zoom = 1.0;
    double m_scale = 1.0;
    // The single line's ends as the page found them, put back when the sheet is cancelled.
    std::vector<std::pair<CLine*, std::pair<platform::CPoint, platform::CPoint>>> m_recorded;
    CLineNumberEdit* m_x = nullptr;
    CLineNumberEdit* m_y = nullptr;
    QComboBox* m_reference = nullptr;
    QComboBox* m_rotation = nullptr;
    QComboBox* m_angle = nullptr;
};

} // namespace zelmark
