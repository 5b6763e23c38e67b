#include "zelmark/model/CSequenceSetup.h"

#include "zelmark/model/Utf32.h"

namespace zelmark {

using platform::CObject;

IMPLEMENT_SERIAL(CSequenceSetup, CObject, 0x80000001u)

const char* const CSequenceSetup::kDigits = "0123456789";
const char* const CSequenceSetup::kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

const std::u32string kDigits32 = U"0123456789";
const std::u32string kLetters32 = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const char* alphabet_of_type(int type) {
    switch (type) {
    case 0: case 3: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case 1: return "0123456789";
    case 2: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case 4: return "0123456789ABCDEF";
    case 5: return "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    default: return nullptr;
    }
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }

int position(const std::u32string& alpha, char32_t c) {
    auto p = alpha.find(c);
    return p == std::u32string::npos ? -1 : static_cast<int>(p);
}

char32_t step_in(const std::u32string& a, char32_t x, int& carry, int& pending) {
    const int n = static_cast<int>(a.size());
    const int p = position(a, x);
    if (p < 0) return x;
    if (carry == 1) {
        if (p == n - 1) return a[0];
        carry = 0;
        return a[static_cast<std::size_t>(p + 1)];
    }
    if (carry == -1) {
        if (p == 0) return a[static_cast<std::size_t>(n - 1)];
        carry = 0;
        return a[static_cast<std::size_t>(p - 1)];
    }
    if (pending == 1) {
        pending = 0;
        if (p + 1 == n) { carry = 1; return a[0]; }
        return a[static_cast<std::size_t>(p + 1)];
    }
    if (pending == -1) {
        pending = 0;
        if (p == 0) { carry = -1; return a[static_cast<std::size_t>(n - 1)]; }
        return a[static_cast<std::size_t>(p - 1)];
    }
    return x;
}

// One single step of `run` in alphabet `alpha` (per character digits or letters for type 0).
std::u32string step_run(int type, const std::u32string& alpha, const std::u32string& fill, int sign,
                        const std::u32string& run) {
    if (sign == -1 && run == fill) return run;
    int carry = 0;
    int pending = sign;
    const std::u32string* in_use = &alpha;
    std::u32string out(run.size(), U'\0');
    for (std::size_t j = run.size(); j-- > 0;) {
        if (type == 0) in_use = is_digit(run[j]) ? &kDigits32 : &kLetters32;
        out[j] = step_in(*in_use, run[j], carry, pending);
    }
    if (carry == 1 && !in_use->empty()) {
        // A one-character alphabet has no second character: the new place takes its only one.
        const char32_t lead = ((*in_use)[0] == U'0' && in_use->size() > 1) ? (*in_use)[1] : (*in_use)[0];
        out.insert(out.begin(), lead);
    } else if (carry == -1 && !out.empty()) {
        out.erase(out.begin());
    }
    return out;
}

int compare_in(const std::u32string& alpha, const std::u32string& a, const std::u32string& b) {
    if (a == b) return 0;
    if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int pa = position(alpha, a[i]);
        const int pb = position(alpha, b[i]);
        if (pa != pb) return pa > pb ? 1 : -1;
    }
    return 0;
}

} // namespace

std::u32string CSequenceSetup::alphabet_() const { return utf32::from_utf8(working_alphabet); }

int CSequenceSetup::select_alphabet(const std::string& text) {
    if (text.empty()) return 0;
    if (alphabet_type == 6) {
        working_alphabet = custom_chars;
        const std::u32string c = utf32::from_utf8(custom_chars);
        fill_char = c.empty() ? std::string() : utf32::to_utf8(c.substr(0, 1));
        return 0;
    }
    const char* a = alphabet_of_type(alphabet_type);
    working_alphabet.assign(a ? a : "");
    // Digits and upper-case letters are ASCII: the last byte tells.
    const char32_t last = static_cast<unsigned char>(text.back());
    if (alphabet_type == 0) {
        if (is_digit(last)) fill_char.assign(1, '0');
        else if (is_upper(last)) fill_char.assign(1, 'A');
    } else if (alphabet_type == 2) {
        fill_char.assign(1, 'A');
    } else if (a) {
        fill_char.assign(1, '0');
    }
    return 0;
}

std::string CSequenceSetup::next_value(const std::string& text, int direction_arg) {
    select_alphabet(text);
    const int sign = ((direction_arg == 0 && direction == 0) || (direction_arg == 1 && direction == 1)) ? 1 : -1;
    const std::u32string t = utf32::from_utf8(text);
    const std::u32string alpha = alphabet_();
    const std::u32string fill = utf32::from_utf8(fill_char);

    std::size_t k = t.size();
    while (k > 0 && position(alpha, t[k - 1]) >= 0) --k;
    const std::u32string prefix = t.substr(0, k);
    std::u32string run = t.substr(k);

    if (alphabet_type == 0 && direction == 1) {
        bool all_fill = true;
        for (char32_t c : t) {
            if (fill.size() != 1 || c != fill[0]) { all_fill = false; break; }
        }
        if (all_fill) return "0";
    }

    const std::size_t before = run.size();
    for (int i = 0; i < step; ++i) run = step_run(alphabet_type, alpha, fill, sign, run);
    if (rollover && compare_in(alpha, run, utf32::from_utf8(limit)) >= 0) run = utf32::from_utf8(reset_value);
    if (preserve_length) {
        if (run.size() > before) run = run.substr(run.size() - before);
        else if (!fill.empty()) while (run.size() < before) run.insert(run.begin(), fill[0]);
    }
    return utf32::to_utf8(prefix + run);
}

std::string CSequenceSetup::step_char(int sign, const std::string& run) {
    return utf32::to_utf8(step_run(alphabet_type, alphabet_(), utf32::from_utf8(fill_char), sign,
                                   utf32::from_utf8(run)));
}

char32_t CSequenceSetup::step_digit(char32_t x, int& carry, int& pending) {
    return step_in(alphabet_(), x, carry, pending);
}

int CSequenceSetup::compare_values(const std::string& a, const std::string& b) const {
    return compare_in(alphabet_(), utf32::from_utf8(a), utf32::from_utf8(b));
}

int CSequenceSetup::compare_chars(char32_t a, char32_t b) const {
    const std::u32string alpha = alphabet_();
    const int pa = position(alpha, a);
    const int pb = position(alpha, b);
    return pa == pb ? 0 : (pa > pb ? 1 : -1);
}

int CSequenceSetup::copy_from(const CSequenceSetup& other) {
    const std::uint32_t version = record_version;
    *this = other;
    record_version = version;
    return 0;
}

void CSequenceSetup::Serialize(platform::CArchive& ar) {
    ar.fields(platform::record_head(RUNTIME_CLASS(CSequenceSetup), record_version), direction, step, every,
              every_unit, alphabet_type, preserve_length, rollover, counter_on, identical_copies, update_after_print,
              fill_char, reset_value, working_alphabet, limit, custom_chars);
}

} // namespace zelmark
