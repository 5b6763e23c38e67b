/*
 * Cuts template texts into parts at commas and semicolons in a single pass, with no escape for
 * either character, and maps operator words to SQL. Both readers report a surplus comma through
 * the same message box and read on, returning no error to the caller.
 */
#include "zelfeed/database/TemplateText.h"

#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed::templ {

void show_format_message() {
    show_message(translate("Fail to connect to datadase: \\nExternal table is not expected format."), "Error");
}

void read_content(const std::string& text, const std::vector<std::string*>& targets) {
    std::string part;
    std::size_t next = 0;
    for (char c : text) {
        if (c == ',') {
            // The last target is filled only at ";": with two targets, "a,b,c;" stores a, drops b
            // with a message at the second comma, then stores c.
            if (next + 1 < targets.size()) {
                *targets[next++] = part;
            } else {
                show_format_message();
            }
            part.clear();
        } else if (c == ';') {
            if (next < targets.size()) *targets[next] = part;
            return;
        } else {
            part += c;
        }
    }
}

std::vector<std::vector<std::string>> read_records(const std::string& text, std::size_t parts, bool message_on_end) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string part;
    bool surplus_shown = false;
    for (char c : text) {
        if (c == ',') {
            if (record.size() < parts) record.push_back(part);
            // Tested after the push, so with `parts` 2 the second comma of "a,b,c;" already shows
            // the message; a and b are kept.
            if (record.size() >= parts && !surplus_shown) {
                show_format_message();
                surplus_shown = true;
            }
            part.clear();
        } else if (c == ';') {
            if (record.size() < parts) {
                record.push_back(part);
            } else if (message_on_end && !surplus_shown) {
                show_format_message();
            }
            // Pads a short record with empty strings, so each record has exactly `parts` entries.
            record.resize(parts);
            records.push_back(std::move(record));
            // A moved-from vector has unspecified contents, so it is emptied before reuse.
            record.clear();
            part.clear();
            surplus_shown = false;
        } else {
            part += c;
        }
    }
    return records;
}

int convert_operator(const std::string& word, std::string& out) {
    static const char* const table[][2] = {{"less", " < "},  {"lessequal", " <= "},  {"equal", " = "},
                                           {"large", " > "}, {"largeequal", " >= "}, {"notequal", " <> "}};
    for (const auto& row : table) {
        if (word == row[0]) {
            out = row[1];
            return 0;
        }
    }
    return 1;
}

} // namespace zelfeed::templ
