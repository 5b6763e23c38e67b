/*
 * Lets the user choose between the rounded and the square label with radio buttons. A click stores
 * the code in the page and in the bound format, then show_page sets the buttons again and update()
 * asks for a repaint.
 */
#include "zelmark/label_setup/CLabelSettingShape.h"

#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;

CLabelSettingShape::CLabelSettingShape() : CLabelSettingBase(IDD_LS_SHAPE) {}

bool CLabelSettingShape::OnInitDialog() {
    shape = paper_format->label_setting.shape;
    CLabelSettingBase::OnInitDialog();
    for (int code : {0, 1})
        if (auto* b = res::control<QRadioButton>(this, code == 0 ? IDC_ROUNDED : IDC_SQUARE))
            QObject::connect(b, &QRadioButton::clicked, this,
                             [this, code] { CGlobal::guard(0x720, [&] { on_shape(code); }); });
    show_page();
    return true;
}

void CLabelSettingShape::show_page() {
    const int ids[] = {IDC_ROUNDED, IDC_SQUARE, IDC_ELLIPSE, IDC_ROUND};
    for (int i = 0; i < 4; ++i)
        if (auto* b = res::control<QRadioButton>(this, ids[i])) {
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
            // lifted while the state is set. A shape code outside 0 to 3 leaves the buttons
            // unchecked.
            b->setAutoExclusive(false);
            b->setChecked(i == shape);
            b->setAutoExclusive(true);
        }
}

void CLabelSettingShape::on_shape(int code) {
    if (shape > 1) shape = 0;
    shape = code;
    paper_format->label_setting.shape = std::int8_t(code);
    show_page();
    update();
}

} // namespace zelmark
