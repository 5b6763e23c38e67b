#include "zelmark/rules/CSequenceRules.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zelmark/rules/Utf32.h"

namespace zelmark {

const char* const CSequenceRules::kDigits = "0123456789";
const char* const CSequenceRules::kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

const std::u32string kDigits32 = U"0123456789";
const std::u32string kLetters32 = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const char* alphabet_of_type(int type) {
    switch (type) {
    case 0:
    case 3: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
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
        if (p + 1 == n) {
            carry = 1;
            return a[0];
        }
        return a[static_cast<std::size_t>(p + 1)];
    }
    if (pending == -1) {
        pending = 0;
        if (p == 0) {
            carry = -1;
            return a[static_cast<std::size_t>(n - 1)];
        }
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

// An alphabet prepared for many steps at once. A character stands for the position of its first
// occurrence; one step up from position p gives the character after it (the first one, with a
// carry, from the last position), one step down the character before it (the last one, with a
// borrow, from position 0). A custom alphabet may hold a character twice, so positions can jump.
struct Wheel {
    std::u32string chars;
    bool distinct = true;
    std::vector<int> up, down;        // next position (only when not distinct)
    std::vector<std::uint64_t> depth; // steps down from a position to 0 (only when not distinct)

    explicit Wheel(std::u32string a) : chars(std::move(a)) {
        const int n = size();
        std::vector<int> first(static_cast<std::size_t>(n));
        std::unordered_map<char32_t, int> seen;
        for (int i = 0; i < n; ++i) {
            auto [it, added] = seen.emplace(chars[static_cast<std::size_t>(i)], i);
            first[static_cast<std::size_t>(i)] = it->second;
            if (!added) distinct = false;
        }
        if (distinct) return;
        up.resize(static_cast<std::size_t>(n));
        down.resize(static_cast<std::size_t>(n));
        depth.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            up[static_cast<std::size_t>(i)] = i + 1 < n ? first[static_cast<std::size_t>(i + 1)] : 0;
            down[static_cast<std::size_t>(i)] =
                i > 0 ? first[static_cast<std::size_t>(i - 1)] : first[static_cast<std::size_t>(n - 1)];
            if (i > 0)
                depth[static_cast<std::size_t>(i)] =
                    depth[static_cast<std::size_t>(down[static_cast<std::size_t>(i)])] + 1;
        }
    }
    int size() const { return static_cast<int>(chars.size()); }
    int position_of(char32_t c) const { return position(chars, c); }
    // Steps down from p to position 0.
    std::uint64_t depth_of(int p) const {
        return distinct ? static_cast<std::uint64_t>(p) : depth[static_cast<std::size_t>(p)];
    }
    // Steps between two borrows once a digit wraps: from 0 to the last character and down again.
    std::uint64_t borrow_cycle() const {
        return distinct ? static_cast<std::uint64_t>(size()) : depth[static_cast<std::size_t>(down[0])] + 1;
    }
    int wrapped_down() const { return distinct ? size() - 1 : down[0]; }

    // `count` single steps of one digit at position p: its new position, and how many carries
    // (up) or borrows (down) it passed on.
    std::pair<int, std::uint64_t> turn(int p, int sign, std::uint64_t count) const {
        const std::uint64_t n = chars.size();
        if (distinct) {
            if (sign > 0) {
                const std::uint64_t s = static_cast<std::uint64_t>(p) + count;
                return {static_cast<int>(s % n), s / n};
            }
            if (count <= static_cast<std::uint64_t>(p)) return {p - static_cast<int>(count), 0};
            const std::uint64_t r = count - static_cast<std::uint64_t>(p);
            return {static_cast<int>((n - r % n) % n), (r - 1) / n + 1};
        }
        const std::vector<int>& next = sign > 0 ? up : down;
        const int wraps_at = sign > 0 ? size() - 1 : 0;
        std::uint64_t wraps = 0, done = 0;
        auto step = [&](std::uint64_t& w) {
            if (p == wraps_at) ++w;
            p = next[static_cast<std::size_t>(p)];
        };
        // After n steps the digit is on its cycle; whole cycles are counted, not walked.
        for (; done < count && done < n; ++done) step(wraps);
        if (done == count) return {p, wraps};
        const int start = p;
        std::uint64_t length = 0, cycle_wraps = 0;
        do {
            step(cycle_wraps);
            ++length;
        } while (p != start);
        const std::uint64_t left = count - done;
        wraps += (left / length) * cycle_wraps;
        for (std::uint64_t i = 0; i < left % length; ++i) step(wraps);
        return {p, wraps};
    }
};

// a * b + c, at most kSaturated.
constexpr std::uint64_t kSaturated = std::uint64_t(1) << 62;
std::uint64_t mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    if (a != 0 && b > (kSaturated - c) / a) return kSaturated;
    return std::min(a * b + c, kSaturated);
}

// `count` single steps of `run` at once, with the result of that many step_run calls; only a
// growing run stops gaining places at kMaxCountedRun characters. `fill` is the one-character fill
// of a non-empty run.
std::u32string step_run_n(int type, const std::u32string& alpha, const std::u32string& fill, int sign,
                          const std::u32string& run, std::uint64_t count) {
    if (run.empty() || count == 0) return run;
    if (count == 1) {
        // The common single step, as step_char takes it.
        std::u32string out = step_run(type, alpha, fill, sign, run);
        if (out.size() > run.size() && run.size() >= CSequenceRules::kMaxCountedRun) out.erase(out.begin());
        return out;
    }
    static const Wheel kDigitWheel(kDigits32), kLetterWheel(kLetters32);
    const Wheel own(type == 0 ? std::u32string() : alpha);
    auto wheel_of = [&](char32_t c) -> const Wheel& {
        if (type != 0) return own;
        return is_digit(c) ? kDigitWheel : kLetterWheel;
    };
    const std::size_t m = run.size();
    std::vector<const Wheel*> wheels(m);
    std::vector<int> pos(m);
    for (std::size_t j = 0; j < m; ++j) {
        wheels[j] = &wheel_of(run[j]);
        pos[j] = wheels[j]->position_of(run[j]);
    }
    auto text = [&](std::size_t from) {
        std::u32string out(m - from, U'\0');
        for (std::size_t j = from; j < m; ++j) out[j - from] = wheels[j]->chars[static_cast<std::size_t>(pos[j])];
        return out;
    };
    // Steps from the right; the carries or borrows of a digit are the steps of the one before it.
    auto propagate = [&](std::size_t from, std::uint64_t k) {
        for (std::size_t j = m; j-- > from && k > 0;) {
            auto [p, w] = wheels[j]->turn(pos[j], sign, k);
            pos[j] = p;
            k = w;
        }
        return k;
    };

    if (sign > 0) {
        std::uint64_t carries = propagate(0, count);
        // Each carry out of the leftmost place adds a place (its lead character); the carries
        // after it step that place.
        const Wheel& lead_wheel = *wheels[0];
        const std::u32string& a = lead_wheel.chars;
        const char32_t lead = (a[0] == U'0' && a.size() > 1) ? a[1] : a[0];
        const int lead_pos = lead_wheel.position_of(lead);
        std::u32string added; // right to left
        while (carries > 0 && m + added.size() < CSequenceRules::kMaxCountedRun) {
            auto [p, w] = lead_wheel.turn(lead_pos, 1, carries - 1);
            added.push_back(a[static_cast<std::size_t>(p)]);
            carries = w;
        }
        std::reverse(added.begin(), added.end());
        return added + text(0);
    }

    // Down: the leftmost place goes when a borrow leaves it; a single place stops at the fill.
    std::uint64_t k = count;
    std::size_t top = 0;
    if (m >= 2) {
        // Steps until the first borrow leaves the leftmost place.
        std::uint64_t need = 1;
        for (std::size_t j = 0; j < m; ++j)
            need = mul_add(need - 1, wheels[j]->borrow_cycle(), wheels[j]->depth_of(pos[j]) + 1);
        if (k < need) {
            propagate(0, k);
            return text(0);
        }
        k -= need;
        // Every place has just wrapped; the leftmost is gone.
        for (std::size_t j = 1; j < m; ++j) pos[j] = wheels[j]->wrapped_down();
        top = 1;
        // From there a run of wrapped places loses its leftmost place after the product of the
        // places' cycles.
        std::vector<std::uint64_t> product(m + 1, 1);
        for (std::size_t j = m; j-- > 1;) product[j] = mul_add(product[j + 1], wheels[j]->borrow_cycle(), 0);
        while (m - top >= 2) {
            if (k < product[top]) {
                propagate(top, k);
                return text(top);
            }
            k -= product[top];
            ++top;
        }
    }
    // One place: down to the fill, or past position 0, where the place goes.
    const Wheel& w = *wheels[m - 1];
    int p = pos[m - 1];
    for (;;) {
        const char32_t c = w.chars[static_cast<std::size_t>(p)];
        if (k == 0 || (fill.size() == 1 && fill[0] == c)) return std::u32string(1, c);
        if (p == 0) return std::u32string();
        p = w.turn(p, -1, 1).first;
        --k;
    }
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

const std::u32string& CSequenceRules::alphabet_() const {
    if (alphabet_of_ != working_alphabet) {
        alphabet32_ = utf32::from_utf8(working_alphabet);
        alphabet_of_ = working_alphabet;
    }
    return alphabet32_;
}

int CSequenceRules::select_alphabet(const std::string& text) {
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

std::string CSequenceRules::next_value(const std::string& text, int direction_arg) {
    select_alphabet(text);
    const int sign = ((direction_arg == 0 && direction == 0) || (direction_arg == 1 && direction == 1)) ? 1 : -1;
    const std::u32string t = utf32::from_utf8(text);
    const std::u32string& alpha = alphabet_();
    const std::u32string fill = utf32::from_utf8(fill_char);

    std::size_t k = t.size();
    while (k > 0 && position(alpha, t[k - 1]) >= 0) --k;
    const std::u32string prefix = t.substr(0, k);
    std::u32string run = t.substr(k);

    if (zero_rule && alphabet_type == 0 && direction == 1) {
        bool all_fill = true;
        for (char32_t c : t) {
            if (fill.size() != 1 || c != fill[0]) {
                all_fill = false;
                break;
            }
        }
        if (all_fill) return "0";
    }

    const std::size_t before = run.size();
    if (step > 0) run = step_run_n(alphabet_type, alpha, fill, sign, run, static_cast<std::uint64_t>(step));
    if (rollover && compare_in(alpha, run, utf32::from_utf8(limit)) >= 0) run = utf32::from_utf8(reset_value);
    if (preserve_length) {
        if (run.size() > before) run = run.substr(run.size() - before);
        else if (!fill.empty())
            while (run.size() < before) run.insert(run.begin(), fill[0]);
    }
    return utf32::to_utf8(prefix + run);
}

std::string CSequenceRules::step_char(int sign, const std::string& run) {
    return utf32::to_utf8(
        step_run(alphabet_type, alphabet_(), utf32::from_utf8(fill_char), sign, utf32::from_utf8(run)));
}

char32_t CSequenceRules::step_digit(char32_t x, int& carry, int& pending) {
    return step_in(alphabet_(), x, carry, pending);
}

int CSequenceRules::compare_values(const std::string& a, const std::string& b) const {
    return compare_in(alphabet_(), utf32::from_utf8(a), utf32::from_utf8(b));
}

int CSequenceRules::compare_chars(char32_t a, char32_t b) const {
    const std::u32string& alpha = alphabet_();
    const int pa = position(alpha, a);
    const int pb = position(alpha, b);
    return pa == pb ? 0 : (pa > pb ? 1 : -1);
}

} // namespace zelmark
