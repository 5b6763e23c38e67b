#pragma once
// The Shape page of the label setup sheet: rounded rectangle or rectangle (the ellipse and round
// buttons of its template are hidden).
#include "zelmark/label_setup/CLabelSettingBase.h"

namespace zelmark {

class CLabelSettingShape : public CLabelSettingBase {
public:
    enum Control { IDC_ROUNDED = 1430, IDC_SQUARE = 1431, IDC_ELLIPSE = 1435, IDC_ROUND = 1437 };
    CLabelSettingShape();
    bool OnInitDialog() override;
    void on_shape(int code);
    int shape = 0;

private:
    void show_page();
};

} // namespace zelmark
