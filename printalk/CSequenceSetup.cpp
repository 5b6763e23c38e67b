/*
 * Splits a bracketed option text into counter settings and steps a counted text by them. The
 * stepping itself is done by the rules object, which is given the settings anew at each call.
 */
#include "printalk/CSequenceSetup.h"

#include <vector>

#include "platform/text/Text.h"

namespace printalk {

CSequenceSetup::~CSequenceSetup() = default;

void CSequenceSetup::parse(const std::string& text) {
    std::vector<std::string> fields;
    std::string gathered;
    for (char c : text) {
        // An opening bracket drops what was gathered, so characters between two fields are lost.
        if (c == '[') gathered.clear();
        else if (c == ']') fields.push_back(gathered), gathered.clear();
        else gathered += c;
    }
    // Makes the fixed indexes below valid: "[1][1][0][5]" sets enabled, type, direction and step
    // 5, and the other nine fields are empty and replace the defaults.
    fields.resize(13);
    auto flag = [](const std::string& f) { return f == "1" ? 1 : 0; };
    auto number = [](const std::string& f) { return platform::text::to_int(f); };
    enabled = flag(fields[0]);
    type = number(fields[1]);
    direction = number(fields[2]);
    step = number(fields[3]);
    every = number(fields[4]);
    every_unit = number(fields[5]);
    rollover = flag(fields[6]);
    limit = fields[7];
    reset_value = fields[8];
    keep_length = flag(fields[9]);
    count_copies = flag(fields[10]);
    update_after_print = flag(fields[11]);
    custom_alphabet = fields[12];
}

std::string CSequenceSetup::next_value(int direction_flag, const std::string& text) {
    zelmark::CSequenceRules& r = rules_;
    r.alphabet_type = type;
    r.custom_chars = custom_alphabet;
    r.direction = direction;
    r.step = step;
    r.rollover = rollover == 1 ? 1 : 0;
    r.limit = limit;
    r.reset_value = reset_value;
    r.preserve_length = keep_length == 1 ? 1 : 0;
    r.zero_rule = false;
    return r.next_value(text, direction_flag);
}

} // namespace printalk
