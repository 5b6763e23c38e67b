#pragma once
// Readers of the template texts of the command XML (Content, join and search records).
#include <string>
#include <vector>

namespace zelfeed::templ {

// "Fail to connect to datadase: \nExternal table is not expected format." (a backslash and the
// letter n), translated, in a box captioned "Error".
void show_format_message();

// A Content text: parts separated by "," and ended by ";" into the targets in order.
void read_content(const std::string& text, const std::vector<std::string*>& targets);

// Records of `parts` parts ("," between parts, ";" after each record). A "," that opens a part
// beyond `parts` shows the format message (and with `message_on_end` so does a ";" after it);
// surplus parts are dropped.
std::vector<std::vector<std::string>> read_records(const std::string& text, std::size_t parts, bool message_on_end);

// The operator word of a join or search record as SQL: "less" " < ", "lessequal" " <= ", "equal"
// " = ", "large" " > ", "largeequal" " >= ", "notequal" " <> "; 1 and `out` unchanged for another.
int convert_operator(const std::string& word, std::string& out);

} // namespace zelfeed::templ
