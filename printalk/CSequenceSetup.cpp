#include "printalk/CSequenceSetup.h"

#include <vector>

#include "platform/text/Text.h"
#include "zelmark/model/Utf32.h"

namespace printalk {

namespace {

const std::u32string kDigits = U"0123456789";
const std::u32string kLetters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::u32string kBase36 = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::u32string kHex = U"0123456789ABCDEF";
const std::u32string kBase34 = U"0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

int position(const std::u32string& alphabet, char32_t c) {
    std::size_t p = alphabet.find(c);
    return p == std::u32string::npos ? -1 : static_cast<int>(p);
}

} // namespace

CSequenceSetup::~CSequenceSetup() = default;

void CSequenceSetup::parse(const std::string& text) {
    std::vector<std::string> fields;
    std::string gathered;
    for (char c : text) {
        if (c == '[') gathered.clear();
        else if (c == ']') fields.push_back(gathered), gathered.clear();
        else gathered += c;
    }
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

void CSequenceSetup::select_alphabet(const std::u32string& text) {
    if (text.empty()) return;
    switch (type) {
    case 0:
        alphabet = kBase36;
        if (is_digit(text.back())) fill = U"0";
        else if (text.back() >= U'A' && text.back() <= U'Z') fill = U"A";
        break;
    case 1: alphabet = kDigits, fill = U"0"; break;
    case 2: alphabet = kLetters, fill = U"A"; break;
    case 3: alphabet = kBase36, fill = U"0"; break;
    case 4: alphabet = kHex, fill = U"0"; break;
    case 5: alphabet = kBase34, fill = U"0"; break;
    case 6: {
        alphabet = zelmark::utf32::from_utf8(custom_alphabet);
        fill = alphabet.substr(0, 1);
        break;
    }
    default: break;
    }
}

const std::u32string& CSequenceSetup::working_alphabet_for(char32_t c) const {
    if (type == 0) return is_digit(c) ? kDigits : kLetters;
    return alphabet;
}

char32_t CSequenceSetup::step_digit(char32_t c, int& carry, int& pending) {
    const std::u32string& a = working_alphabet_for(c);
    const int n = static_cast<int>(a.size());
    const int p = position(a, c);
    char32_t out = c;
    if (p >= 0) {
        const int move = carry != 0 ? carry : pending;
        if (move > 0) {
            const bool wrap = p + 1 >= n;
            out = wrap ? a[0] : a[static_cast<std::size_t>(p + 1)];
            carry = wrap ? 1 : 0;
        } else if (move < 0) {
            const bool wrap = p == 0;
            out = wrap ? a[static_cast<std::size_t>(n - 1)] : a[static_cast<std::size_t>(p - 1)];
            carry = wrap ? -1 : 0;
        }
    }
    pending = 0;
    return out;
}

std::u32string CSequenceSetup::step_char(const std::u32string& run, int d) {
    if (run == fill && d == -1) return run;
    std::u32string out = run;
    int carry = 0, pending = d;
    for (std::size_t i = out.size(); i-- > 0;) out[i] = step_digit(out[i], carry, pending);
    if (carry > 0) {
        const std::u32string& a = out.empty() ? alphabet : working_alphabet_for(out[0]);
        if (!a.empty()) out.insert(out.begin(), a[0] == U'0' && a.size() > 1 ? a[1] : a[0]);
    } else if (carry < 0 && !out.empty()) {
        out.erase(out.begin());
    }
    return out;
}

int CSequenceSetup::compare_chars(char32_t a, char32_t b) const {
    const int pa = position(alphabet, a), pb = position(alphabet, b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

int CSequenceSetup::compare_values(const std::u32string& a, const std::u32string& b) const {
    if (a == b) return 0;
    if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (int c = compare_chars(a[i], b[i]); c != 0) return c;
    return 0;
}

std::string CSequenceSetup::next_value(int direction_flag, const std::string& text) {
    const std::u32string t = zelmark::utf32::from_utf8(text);
    select_alphabet(t);
    const int d = (direction_flag == 0 && direction == 0) || (direction_flag == 1 && direction == 1) ? 1 : -1;
    std::size_t start = t.size();
    while (start > 0 && alphabet.find(t[start - 1]) != std::u32string::npos) --start;
    const std::u32string prefix = t.substr(0, start);
    std::u32string run = t.substr(start);
    const std::size_t length = run.size();
    for (int i = 0; i < step; ++i) run = step_char(run, d);
    if (rollover == 1 && compare_values(run, zelmark::utf32::from_utf8(limit)) >= 0)
        run = zelmark::utf32::from_utf8(reset_value);
    if (keep_length == 1) {
        if (run.size() > length) run = run.substr(run.size() - length);
        else if (run.size() < length && !fill.empty()) run.insert(0, length - run.size(), fill[0]);
    }
    return zelmark::utf32::to_utf8(prefix + run);
}

} // namespace printalk
