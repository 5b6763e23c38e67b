#pragma once
// Checks of a dialog as a person meets it, for any dialog or page a test builds.
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// What keeps a person from working a dialog, one line each: a widget lying over a button (the
// widget under a visible button's centre is not the button), a static text showing a literal "&"
// (a text with "&" and no buddy to make it a mnemonic) and a combo box whose closed face lies
// over another control. Empty when there is none. `dialog` need not be shown.
std::vector<std::string> layout_faults(const QWidget* dialog);

// Every text a dialog shows: its caption and the texts of its visible widgets (labels, buttons,
// group boxes, edits, combo box and list items, tab and tree texts), each prefixed with the
// widget's class and control id; with `hidden_too` those of the hidden widgets as well.
std::vector<std::string> shown_texts(const QWidget* dialog, bool hidden_too = false);

// True when the text holds a Chinese, Japanese or Korean character or CJK punctuation.
bool has_cjk(const std::string& text);

} // namespace testsupport
