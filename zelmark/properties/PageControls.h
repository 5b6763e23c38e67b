#pragma once
// What the property pages do with their controls: put a control of their own class in place of
// a template's, read and write texts and numbers, three-state check boxes, list selections, and
// the messages they show.
#include <QWidget>
#include <initializer_list>
#include <string>

#include "platform/resources/DialogBuilder.h"

class QAbstractButton;
class QComboBox;

namespace zelmark::pagectl {

// Makes a T in place of the control `id` of `page` (same place, id, text, style, enabled and
// visible state) and deletes the template's control; null without that control.
template <class T> T* replace_control(QWidget* page, int id) {
    QWidget* old = platform::resources::find_control(page, id);
    if (!old) return nullptr;
    if (T* same = dynamic_cast<T*>(old)) return same;
    T* w = new T(old->parentWidget());
    w->setGeometry(old->geometry());
    w->setFont(old->font());
    w->setProperty("zmStyle", old->property("zmStyle"));
    platform::resources::set_control_id(w, id);
    platform::resources::set_window_text(w, platform::resources::window_text(old));
    w->setEnabled(old->isEnabled());
    w->stackUnder(old);
    w->setVisible(!old->isHidden());
    platform::resources::hand_over(old, w);
    delete old;
    return w;
}

// The translated text (a key of the language file's section "00000").
std::string tr(const char* text);
QString qtr(const char* text);

std::string text_of(const QWidget* w);
// Sets a control's text; a text set by the program starts none of the pages' typing handlers. A
// numeric edit the user is typing in keeps its text until the typing ends.
void set_text(QWidget* w, const std::string& text);
// The number at the start of the text (the C library's conversion, C locale: 0 without one).
double number_of(const std::string& text);
double number_of(const QWidget* w);

// Check boxes: 0 clear, 1 checked, 2 indeterminate (the box is made three-state first).
void set_check(QAbstractButton* box, int state);
int get_check(const QAbstractButton* box);
// Makes the box a plain two-state box again.
void make_two_state(QAbstractButton* box);

// Selects `index` in a list (-1 for none); the index is ignored when the list has no such entry
// (nothing is then selected).
void select_entry(QComboBox* list, int index);
// The first entry that begins with `prefix`, ignoring case; -1.
int find_prefix(const QComboBox* list, const std::string& prefix);
int find_exact(const QComboBox* list, const std::string& text);

// "Height range exceeded, re-enter the numbers among 0.1-1524!" with the stop icon.
void show_range_message();
// A message box with the program's name as caption.
void show_message(const std::string& text, unsigned flags);
// The captions of the page's group boxes in the pages' blue, RGB(0, 70, 213).
void colour_group_captions(QWidget* page, std::initializer_list<int> ids);
// What the user can change of a page's controls, as one text: the texts of its edits, the
// choices of its lists, the states of its check boxes and radio buttons, its colours. Two equal
// texts mean nothing was changed.
std::string controls_state(const QWidget* page);
// Replaces an edit's text at once and selects it all (a refused text after its message).
void set_and_select(QWidget* edit, const std::string& text);

} // namespace zelmark::pagectl
