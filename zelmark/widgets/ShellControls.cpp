#include "zelmark/widgets/ShellControls.h"

#include "zelmark/widgets/CBitComboBox.h"
#include "zelmark/widgets/CBitEdit.h"
#include "zelmark/widgets/CBitList.h"
#include "zelmark/widgets/CBitSpin.h"
#include "zelmark/widgets/CMultiControls.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

void register_shell_controls() {
    using K = MultiControlKind;
    CMultiControls::set_maker(
        K::MyButton, [](const platform::resources::DialogItem&, QWidget* p) -> QWidget* { return new CMyButton(p); });
    CMultiControls::set_maker(
        K::BitEdit, [](const platform::resources::DialogItem&, QWidget* p) -> QWidget* { return new CBitEdit(p); });
    CMultiControls::set_maker(
        K::BitList, [](const platform::resources::DialogItem&, QWidget* p) -> QWidget* { return new CBitList(p); });
    CMultiControls::set_maker(K::BitComboBox, [](const platform::resources::DialogItem&, QWidget* p) -> QWidget* {
        return new CBitComboBox(p);
    });
    CMultiControls::set_maker(
        K::BitSpin, [](const platform::resources::DialogItem&, QWidget* p) -> QWidget* { return new CBitSpin(p); });
}

} // namespace zelmark
