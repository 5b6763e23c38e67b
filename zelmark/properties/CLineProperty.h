#pragma once
// The "Line" page: the two ends of the selected lines as label positions in millimetres, their
// length, thickness and colour, or length, thickness and colour of the default line. A single
// line follows its typed ends at once and gets its ends back when the sheet is cancelled; several
// lines follow a typed length, and get their ends back on Cancel too.
#include <utility>
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/properties/CPropertyPage.h"

namespace zelmark {

class CColorButton;
class CLine;
class CLineNumberEdit;

class CLineProperty : public CPropertyPage {
public:
    enum Control {
        IDC_X1 = 1136,
        IDC_Y1 = 1137,
        IDC_THICKNESS = 1010,
        IDC_LENGTH = 1140,
        IDC_Y2 = 1139,
        IDC_X2 = 1138,
        IDC_COLOR = 1628,
    };

    CLineProperty();

    int page_kind() const override { return kLine; }
    int controller_kind() const override { return 0; }
    int apply(CCommand* step) override;
    bool OnSetActive() override;
    void refresh_from_objects() override;
    void on_sheet_opening() override;
    void on_sheet_closing(bool ok_ran) override;

    // Exactly one line is selected (and the page was shown).
    bool single_line() const { return m_initialised == 0 && m_apply_mode != 0 && m_count == 1; }
    int restore_recorded_ends();
    int selection_count() const { return m_count; }

    void show_single_line();
    void show_multiple_lines();
    void show_default_line();
    void preview_ends();
    void update_length_from_ends();
    void on_end_update(int id);
    void on_length_update();

    CLineNumberEdit* edit(int id) const;
    CColorButton* colour() const { return m_colour; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    double zoom() const;
    platform::CPoint margin() const { return platform::CPoint(m_margin_x, m_margin_y); }
    double& working(int id);
    static bool check_range(CLineNumberEdit* field, bool end);
    void write_colour(CLine& line);

    int m_initialised = -1;
    int m_count = 0;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0, m_length = 0, m_angle = 0;
    double m_rx1 = 0, m_ry1 = 0, m_rx2 = 0, m_ry2 = 0;
    platform::CPoint m_centre;
    // The selected lines' ends as the sheet opened, put back when it is cancelled.
    std::vector<std::pair<CLine*, std::pair<platform::CPoint, platform::CPoint>>> m_opening_ends;
    CLineNumberEdit* m_edits[6] = {};
    CColorButton* m_colour = nullptr;
};

} // namespace zelmark
