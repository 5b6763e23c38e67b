/*
 * Gives CMultiControls one maker function for each of five control kinds, tying the kind to the
 * shell's own widget class. No widget is built at registration; each is created only when its
 * maker is called.
 */
#include "zelmark/shell/ShellControls.h"

#include "zelmark/shell/CBitComboBox.h"
#include "zelmark/shell/CBitEdit.h"
#include "zelmark/shell/CBitList.h"
#include "zelmark/shell/CBitSpin.h"
#include "zelmark/shell/CMultiControls.h"
#include "zelmark/shell/CMyButton.h"

namespace zelmark {

void register_shell_controls() {
    using K = MultiControlKind;
    // The maker leaves its dialog item unnamed and unused, so nothing from the resource reaches
    // the widget here; only the parent is passed on, as in the makers below.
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
