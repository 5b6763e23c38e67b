#pragma once
// The Layout page of the label setup sheet: rows, columns, margins, label size and gaps, computing
// whichever of label size and gaps is not entered by hand. The page holds single-precision values.
#include "zelmark/label_setup/CLabelSettingBase.h"

class QLineEdit;
class QSpinBox;

namespace zelmark {

class CLabelSettingLayout : public CLabelSettingBase {
public:
    enum Control {
        IDC_ROWS = 1712,
        IDC_COLUMNS = 1713,
        IDC_ROWS_SPIN = 1714,
        IDC_COLUMNS_SPIN = 1715,
        IDC_TOP = 1710,
        IDC_BOTTOM = 1711,
        IDC_LEFT = 1116,
        IDC_RIGHT = 1069,
        IDC_WIDTH = 1720,
        IDC_HEIGHT = 1721,
        IDC_GAP_H = 1726,
        IDC_GAP_V = 1727,
        IDC_GAP_H_CAPTION = 1724,
        IDC_GAP_V_CAPTION = 1725,
        IDC_GAP_GROUP = 1728,
        IDC_SIZE_BY_HAND = 1718,
        IDC_GAPS_BY_HAND = 1719
    };
    CLabelSettingLayout();
    bool OnInitDialog() override;

    int load_from_paper();
    // Writes rows, columns, label size and margins; shows or hides the gap group. 1 before the
    // page is loaded, else 0.
    int store_and_refresh();
    int compute_layout();
    // Paper width and height, left, right, top, bottom margins, gaps, rows and columns, label
    // width and height of the working format.
    int get_layout_values(double out[12]) const;

    void on_count_or_margin_changed();
    void on_size_changed();
    void on_gap_changed(bool horizontal);
    void on_size_by_hand();
    void on_gaps_by_hand();

    void read_page();
    void show_page();

    int initialised = 0;
    int columns = 1, rows = 1;
    float bottom = 0, right = 0, left = 0, top = 0;
    float label_height = 0, label_width = 0;
    float gap_h = 0, gap_v = 0;
    int size_by_hand = 0, gaps_by_hand = 0;

private:
    QLineEdit* edit(int id) const;
    QSpinBox* m_rows_spin = nullptr;
    QSpinBox* m_columns_spin = nullptr;
};

} // namespace zelmark
