#pragma once
// The Page page of the label setup sheet: the printer's paper, its orientation, and a paper size
// typed for a user-defined paper.
#include <utility>
#include <vector>

#include "zelmark/label_setup/CLabelSettingBase.h"

class QComboBox;
class QLineEdit;

namespace zelmark {

class CLabelSettingPage : public CLabelSettingBase {
public:
    enum Control { IDC_PAPERS = 1440, IDC_PORTRAIT = 1081, IDC_LANDSCAPE = 1082, IDC_WIDTH = 1068, IDC_HEIGHT = 1070 };
    CLabelSettingPage();
    bool OnInitDialog() override;

    int fill_paper_list();
    void select_paper();
    void enter_paper_size(bool width_text);
    void show_paper_size();
    void enable_size_edits(bool on);
    void on_orientation(int value);

    QComboBox* paper_list = nullptr;
    int orientation = 0; // 0 portrait, 1 landscape
    // The printer's paper sizes in tenths of a millimetre, in the order of the list.
    std::vector<std::pair<int, int>> paper_sizes;

private:
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};

} // namespace zelmark
