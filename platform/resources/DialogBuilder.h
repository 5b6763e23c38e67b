#pragma once
// Builds Qt dialogs from binary dialog templates. Every control widget carries its control id and
// the dialog its dialog id, so code finds controls by id and the translation service walks them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/DialogTemplate.h"
#include "platform/resources/ResourceModule.h"
#include "zmplatform_export.h"

class QFont;
class QRect;
class QWidget;

namespace platform::resources {

// The control id a widget carries; nullopt for widgets not made from a template item.
ZMPLATFORM_EXPORT std::optional<int> control_id(const QWidget* w);
ZMPLATFORM_EXPORT void set_control_id(QWidget* w, int id);
// Gives `made`, which takes the place of the template's control `old`, the static texts whose
// mnemonic led to `old`. Call before `old` goes.
ZMPLATFORM_EXPORT void hand_over(const QWidget* old, QWidget* made);
// The dialog id of a dialog built from a template, or its name (for a named template).
ZMPLATFORM_EXPORT std::optional<unsigned> dialog_id(const QWidget* w);
// The first descendant of `dialog` carrying control id `id` (ids compare as 16-bit values).
ZMPLATFORM_EXPORT QWidget* find_control(const QWidget* dialog, int id);
template <class T> T* control(const QWidget* dialog, int id) { return dynamic_cast<T*>(find_control(dialog, id)); }

// A window's text: the caption of a top-level window, else the text of the control.
ZMPLATFORM_EXPORT std::string window_text(const QWidget* w);
ZMPLATFORM_EXPORT void set_window_text(QWidget* w, const std::string& text);

// Dialog units of a font: 4 horizontal units per average character width, 8 vertical units per
// character height.
struct ZMPLATFORM_EXPORT DialogUnits {
    int base_x = 6, base_y = 13;
    static DialogUnits of_font(const QFont& font);
    int x(int du) const;
    int y(int du) const;
    // left, top, right, bottom in dialog units -> a pixel rectangle.
    QRect rect(int left, int top, int right, int bottom) const;
};

class ZMPLATFORM_EXPORT DialogBuilder {
public:
    // Makes `dialog` the dialog of template `id`: caption, font, client size and controls.
    // Push buttons 1 (OK) and 2 (Cancel) accept and reject a QDialog; a static text's "&" is a
    // mnemonic for the next control that takes the focus. False when the template is missing or
    // malformed.
    static bool build(QWidget* dialog, const ResourceModule& module, const ResId& id);
    static void build(QWidget* dialog, const DialogTemplate& t, std::optional<unsigned> id);
    // The widget for one template item, a child of `parent` at `rect` (pixels; a drop-down combo
    // box only as high as its closed face), with its id, text and style; nullptr for an unknown
    // class.
    static QWidget* create_control(const DialogItem& item, QWidget* parent, const QRect& rect);
    // Puts a template control at `rect` (pixels): a drop-down combo box (style without
    // CBS_SIMPLE) only as high as its closed face, as the rectangle includes its dropped list.
    static void place_control(QWidget* w, const QRect& rect, std::uint32_t style);
    // The controls of one template, in template order: each static text without SS_NOPREFIX gets
    // as its buddy the next control that takes the focus (round to the first), so that its "&"
    // is a mnemonic, underlined and never shown.
    static void link_mnemonics(const std::vector<QWidget*>& controls);
    // The same for a page laid out in code: each static text under `root` with an "&" and no
    // buddy gets the next widget under `root` (in the order they were made) that takes the focus.
    static void link_mnemonics(QWidget* root);
    // The font a template declares (point size and face), or nullopt without DS_SETFONT.
    static std::optional<QFont> template_font(const DialogTemplate& t);
};

} // namespace platform::resources
