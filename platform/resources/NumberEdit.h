#pragma once
// Numeric edits take values typed one key at a time. While the user types in an edit, the program
// never writes into it. The text a page shows there in answer to a key (the value it read back,
// formatted, which would drop a trailing "." or a "0" after it) waits until the typing ends (Return
// or Enter, or the edit loses the focus) and is shown then unless the user changed the text since;
// a text shown meanwhile for another reason (a drawing, a refresh) is left out. Every write of a
// number into an edit goes through here.
#include <QString>

#include "zmplatform_export.h"

class QLineEdit;

namespace platform::resources::numedit {

// Makes `edit` a numeric edit (once). The user types in it while a key of theirs is handled
// there, and between keys while it has the focus and holds a text they changed. set_window_text
// on such an edit goes through show(). Attach after the edit's other event filters, so Return is
// seen before they act on it.
ZMPLATFORM_EXPORT void attach(QLineEdit* edit);
ZMPLATFORM_EXPORT bool attached(const QLineEdit* edit);
// Whether the user is typing in `edit`.
ZMPLATFORM_EXPORT bool being_typed(const QLineEdit* edit);

// Puts `text` in the edit (attaching it); while the user types in it, the text waits for the end
// of the typing instead.
ZMPLATFORM_EXPORT void show(QLineEdit* edit, const QString& text);
// Shows a value as `text` and remembers both, so reading the edit gives the value itself while
// the edit holds that text (a value keeps its precision while the edit shows it rounded).
ZMPLATFORM_EXPORT void show_value(QLineEdit* edit, double value, const QString& text);
// The edit's value: the value shown with its current text, else the number the text starts with
// (C locale). False when the text does not start with a number (`value` is then untouched).
ZMPLATFORM_EXPORT bool read_value(const QLineEdit* edit, double& value);

} // namespace platform::resources::numedit
