#pragma once
// The Sequence page of the label setup sheet: the corner where numbering starts and its
// direction; the preview numbers the labels.
#include "zelmark/label_setup/CLabelSettingBase.h"

class QComboBox;

namespace zelmark {

class CLabelSettingOrder : public CLabelSettingBase {
public:
    enum Control { IDC_START = 1018, IDC_DIRECTION = 1019 };
    CLabelSettingOrder();
    bool OnInitDialog() override;
    // Empty and disabled lists for a single label; the stored codes selected otherwise.
    int refresh_from_layout() override;
    void on_start_changed();
    void on_direction_changed();

    QComboBox* start_list = nullptr;
    QComboBox* direction_list = nullptr;
};

} // namespace zelmark
